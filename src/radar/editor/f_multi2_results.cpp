// F_multi2: the result list and its buttons 儲存, 開啟, 存成自選股, 匯出,
// 清除 and 自動驗算, the row clicks, and the variable area's toggle.

#include "app/f_save_stock.h"
#include "app/shell_state.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "radar/editor/f_multi2.h"
#include "radar/editor/result_files.h"
#include "ui/dialogs.h"
#include "common/errors.h"

namespace radar {

namespace {

void tell_warning(const std::string& text, const char* title) {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, title);
}

std::vector<std::string> list_rows(const ui::ListBox& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.list_count(); ++i) rows.push_back(list.list(i));
    return rows;
}

}  // namespace

std::string F_multi2::data_file(const char* name) const { return (db::folders().native_data / name).string(); }

bool F_multi2::refuse_during_run() {
    if (editor.run_flag != -1) return false;
    P_prg.set_focus();
    return true;
}

std::optional<std::vector<std::string>> F_multi2::read_hits(bool all) {
    try {
        std::vector<std::string> records = read_records(data_file("rda_ans.dat"));
        if (!all && records.size() > static_cast<std::size_t>(std::max(0, hit_count())))
            records.resize(static_cast<std::size_t>(std::max(0, hit_count())));
        return records;
    } catch (const std::exception& e) {
        ui::message_box("無法讀取 rda_ans.dat：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::none, "錯誤");
        return std::nullopt;
    }
}

void F_multi2::C_savetxt_Click() {
    if (refuse_during_run()) return;
    if (List1.list_count() == 0) {
        tell_warning("無任何資料!!", "注意");
        return;
    }
    const std::string path = ask_program_path(kTextSaveDialog, common::dialog_vars().prg_dlg_mode);
    if (path.empty()) return;
    const auto hits = read_hits();
    if (!hits) return;
    try {
        write_records(platform::native_path(path).string(), result_file_records(list_rows(List1), *hits));
        ui::message_box("存檔完畢!!");
    } catch (const std::exception& e) {
        ui::message_box("存檔失敗!!\n" + common::save_error_text(e, path), ui::Buttons::ok, ui::Icon::none, "錯誤");
    }
}

void F_multi2::C_loadtxt_Click() {
    if (refuse_during_run()) return;
    if (ui::message_box("是否放棄目前結果區資料?", ui::Buttons::yes_no, ui::Icon::question, "注意") != ui::Button::yes)
        return;
    common::DialogVars& d = common::dialog_vars();
    d.prg_dlg_path.clear();
    if (ui::is_form_registered(kTextOpenDialog)) ui::show_form_modal(kTextOpenDialog);
    if (d.prg_dlg_path.empty()) return;
    std::optional<ResultFile> file;
    try {
        file = read_result_records(read_records(platform::native_path(d.prg_dlg_path).string()));
    } catch (const std::exception& e) {
        ui::message_box("檔案無法讀取!!\n" + db::logged_message(e), ui::Buttons::ok, ui::Icon::none, "錯誤");
        return;
    }
    if (!file) {
        ui::message_box("非正確檔案格式!!");
        return;
    }
    try {
        write_records(data_file("rda_ans.dat"), file->hits);
    } catch (const std::exception& e) {
        ui::message_box("無法寫入 rda_ans.dat：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::none, "錯誤");
        return;
    }
    List1.clear();
    for (const std::string& row : file->rows) List1.add_item(row);
    run.state().hit_count = static_cast<int>(file->hits.size());
}

void F_multi2::C_save_Click() {
    if (refuse_during_run()) return;
    if (hit_count() == 0) {
        tell_warning("無任何股票!!", "注意");
        return;
    }
    const std::string proposal = common::right_chars(C_date.caption(), 4) + "_zadu";
    if (!ui::is_form_registered("F_save_stock")) return;
    const auto path = app::ask_list_file_to_save("*.sel", proposal);
    if (!path || !path->ends_with("sel")) return;
    const auto hits = read_hits();
    if (!hits) return;
    if (app::save_list_file(*path, hit_stocks(*hits))) tell_warning("存檔完畢", "訊息");
}

void F_multi2::C_exp_Click() {
    if (refuse_during_run()) return;
    if (hit_count() == 0) {
        tell_warning("無任何股票!!", "注意");
        return;
    }
    const auto hits = read_hits(true);
    if (!hits) return;
    const std::vector<std::string> stocks = hit_stocks(*hits);
    auto& slots = common::stock_list().stk_list;
    for (int i = 1; i <= kMaxExported; ++i)
        slots[i] = i <= static_cast<int>(stocks.size()) ? stocks[i - 1] : std::string();
    slots[0] = common::trim(common::left_chars(slots[1], 10));
    tell_warning("匯出完成!", "訊息");
}

void F_multi2::C_cls_Click() {
    List1.clear();
    run.state().hit_count = 0;
    P_prg.set_focus();
}

void F_multi2::C_cucl_Click() {
    if (refuse_during_run()) return;
    P_prg.set_focus();
    if (hit_count() == 0) {
        tell_warning("無任何股票!!", "注意");
        return;
    }
    const auto hits = read_hits();
    if (!hits) return;
    std::vector<std::string> records;
    for (const std::string& row : *hits)
        if (const auto h = parse_hit_row(row)) records.push_back(check_record(*h));
    try {
        write_records(data_file("check.inf"), records);
    } catch (const std::exception& e) {
        ui::message_box("無法寫入 check.inf：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::none, "錯誤");
        return;
    }
    // A back-tester already open reads the new file only when loaded again.
    if (ui::Form* open = ui::find_form(kBackTester)) open->unload();
    if (ui::is_form_registered(kBackTester)) ui::show_form(kBackTester);
}

void F_multi2::List1_Click() {
    common::DialogVars& d = common::dialog_vars();
    const std::string row = List1.text();
    if (d.quick_view_on && common::char_count(common::trim(common::left_chars(row, 5))) == 4) {
        d.quick_view_stk = row;
        d.quick_view_date = common::picked_to_date_key(C_date.caption()).value_or(C_date.caption());
        if (ui::is_form_registered(kQuickView)) ui::show_form(kQuickView);
        return;
    }
    P_prg.set_focus();
}

void F_multi2::List1_DblClick() {
    const std::string row = List1.text();
    if (!common::is_numeric(common::left_chars(row, 4))) return;
    common::stock_list().stk_list[0] = row;
    app::shell().pan_command = "rep_dbclick";
    if (ui::Form* pan = ui::find_form(kChartWindow)) pan->activate();
}

void F_multi2::C_var_Click() {
    const bool shown = P_var.visible();
    P_var.set_visible(!shown);
    C_var.set_caption(shown ? "變數定義區 ▼" : "變數定義區 ▲");
    P_prg.set_focus();
}

}  // namespace radar
