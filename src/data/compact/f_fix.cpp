#include "data/compact/f_fix.h"

#include <exception>
#include <string>
#include <vector>

#include "ui/dialogs.h"
#include "ui/timer.h"
#include "data/db/user_errors.h"

namespace data {

const std::array<const char*, 40> fix_closed_windows = {
    "F_signal",      "F_minuate",   "F_sel_paper", "F_desk_setup", "F_check_after", "F_cross_filter", "F_daily_pan",
    "F_detail",      "F_dir_save",  "F_f_chip",    "F_fex_detail", "F_fu_tsai",     "F_hist_result",  "F_info_setup",
    "F_mhold",       "F_multi_sel", "F_predic",    "F_profile",    "F_re_count",    "F_report1",      "F_soon_ii",
    "F_yellow_tape", "F_day_mio",   "F_mio_sn",    "F_big_mio",    "F_class_trade", "F_day_sugest",   "F_sugest",
    "F_download",    "F_cept_arg",  "F_cut_line",  "F_mio10buy",   "F_anno",        "F_board",        "F_download_opt",
    "F_stocks",      "F_agiotage",  "F_program",   "F_000_ana",    "f_pan",
};

namespace {

const char* const notice_lines[8] = {
    "資料庫重整注意事項:",
    "1.本功能主要用於資料庫最佳化，可提高資料庫效率，",
    "   並且減少硬碟佔用空間。",
    "2.本功能啟動後將會關閉Tovek系統之所有開啟視窗。",
    "3.本功能一旦開始，請勿中途關機，或使用系統功能，",
    "   以免造成資料庫毀損。",
    "4.資料庫重整時間視電腦速度而定，約需10~40分鐘。",
    "5.建議每1,2星期執行一次，可有效提升執行速度。",
};

}  // namespace

F_fix::F_fix() : ui::Form("F_fix") {
    set_caption("資料庫最佳化重整");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(6000, 5940);
    for (int i = 0; i < 8; ++i)
        notice[i] = std::make_unique<ui::Label>(*this, "Label" + std::to_string(i + 1), notice_lines[i],
                                                ui::Rect{240, 120.0 + 300 * i, 5520, 255});
    for (int i = 0; i < 6; ++i) {
        const std::string idx = "(" + std::to_string(i) + ")";
        chk[i] = std::make_unique<ui::CheckBox>(*this, "chk" + idx, fix_entries[i].caption,
                                                ui::Rect{480, 2640.0 + 360 * i, 2400, 300});
        chk[i]->set_value(1);
        chk[i]->on_click = [this, i] { chk_Click(i); };
        L_chk[i] =
            std::make_unique<ui::Label>(*this, "L_chk" + idx, "排程中...", ui::Rect{3000, 2670.0 + 360 * i, 1800, 255});
        L_chk[i]->set_fore_color(ui::colors::violet);
    }
    C_start.on_click = [this] { C_start_Click(); };
}

void F_fix::Form_Load() { fix_done.fill(false); }

void F_fix::chk_Click(int index) {
    if (fix_done[index]) return;
    if (chk[index]->checked()) {
        L_chk[index]->set_caption("排程中...");
        L_chk[index]->set_fore_color(ui::colors::magenta);
    } else {
        L_chk[index]->set_caption("不處理...");
        L_chk[index]->set_fore_color(ui::colors::gray);
    }
}

void F_fix::C_start_Click() {
    C_start.set_enabled(false);
    ui::unload_forms(std::vector<std::string>(fix_closed_windows.begin(), fix_closed_windows.end()));
    Label9.set_back_color(ui::colors::red);
    Label9.set_caption("資料庫重整中，請勿中途關機，或使用系統功能");
    ui::do_events();
    try {
        for (int i = 0; i < 6; ++i) {
            remove_work_file();
            if (fix_done[i] || !chk[i]->checked()) continue;
            L_chk[i]->set_fore_color(ui::colors::black);
            L_chk[i]->set_caption("處理中...");
            ui::do_events();
            compact_database(fix_entries[i].database);
            L_chk[i]->set_fore_color(ui::colors::dark_green);
            L_chk[i]->set_caption("處理完成!!");
            fix_done[i] = true;
            ui::do_events();
            if (!loaded()) return;  // closed during the run: the rest waits for the next one
        }
    } catch (const std::exception& e) {
        C_start.set_enabled(true);
        ui::message_box("資料庫重整失敗！\n" + db::logged_message(e), ui::Buttons::ok);
        return;
    }
    C_start.set_enabled(true);
    ui::message_box("資料庫重整完成!!", ui::Buttons::ok);
    unload();
}

void register_fix_form() {
    if (!ui::is_form_registered("F_fix")) ui::register_form<F_fix>("F_fix");
}

}  // namespace data
