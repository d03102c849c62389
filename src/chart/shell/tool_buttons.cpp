// The tool buttons of the chart window and the sub-pane count box.

#include "chart/shell/tool_buttons.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/startup_files.h"
#include "chart/shell/tec_list.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace chart {

namespace {

constexpr double kTwipsPerPixel = 15;

// Tabs of the indicator-settings dialog.
constexpr int kTabMa = 0;
constexpr int kTabInstitutions = 3;
constexpr int kTabMargin = 4;
constexpr int kTabDesk = 21;

}  // namespace

int tec_tab_of_pane(const ChartState& s, int scroll, int n) {
    const int p = scroll + n - 1;
    if (p < 1 || p > 50) return kTabMa;
    const int no = s.tec_list_no[static_cast<std::size_t>(p)];
    if (no < 0 || no > 50) return kTabMa;
    int tab = s.tec_page_map[static_cast<std::size_t>(no)];
    const int seq = s.tec_list_seq[static_cast<std::size_t>(p)];
    if ((seq == 4 || seq == 5 || seq == 7) && tab == kTabInstitutions) tab = kTabMargin;
    return tab;
}

int typed_pane_count(const std::string& text) {
    const std::string t = common::trim(text);
    if (t.size() != 1 || t[0] < '1' || t[0] > '4') return 0;
    return t[0] - '0';
}

const ListButton& list_button(const std::string& button) {
    static const std::map<std::string, ListButton> buttons{
        {"C_sig", {{"F_program", "F_tovek4", "F_t5", "F_t6"}, "F_signal", 118, 490}},
        {"C_program", {{"F_signal", "F_tovek4", "F_t5", "F_t6", "F_ai2"}, "F_ai", 115, 490}},
        {"C_program2", {{"F_signal", "F_tovek4", "F_t5", "F_t6", "F_ai"}, "F_ai2", 115, 490}},
        {"C_tovek4", {{"F_program", "F_signal", "F_t5", "F_t6"}, "F_tovek4", 115, 490}},
        {"C_t5", {{"F_program", "F_signal", "F_tovek4", "F_t6"}, "F_t5", 115, 490}},
    };
    return buttons.at(button);
}

void f_pan::wire_tool_buttons() {
    Timer3.on_tick = [this] { Timer3_Timer(); };
    Timer4.on_tick = [this] { Timer4_Timer(); };
    C_online.on_click = [this] { C_online_Click(); };
    C_loop.on_click = [this] { C_loop_Click(); };
    C_tec_sub.on_click = [this] { C_tec_sub_Click(); };
    C_tec_add.on_click = [this] { C_tec_add_Click(); };
    C_color.on_click = [this] { C_color_Click(); };
    C_tec_setup.on_click = [this] { C_tec_setup_Click(); };
    C_wall.set_tool_tip_text("桌面設定");
    C_wall.on_click = [this] { C_wall_Click(); };
    C_main.on_click = [this] { C_main_Click(); };
    C_d1.on_click = [this] { C_d_Click(1); };
    C_d2.on_click = [this] { C_d_Click(2); };
    C_d3.on_click = [this] { C_d_Click(3); };
    C_d4.on_click = [this] { C_d_Click(4); };
    C_sig.on_click = [this] { C_sig_Click(); };
    C_program.on_click = [this] { C_program_Click(); };
    C_program2.on_click = [this] { C_program2_Click(); };
    C_tovek4.on_click = [this] { C_tovek4_Click(); };
    C_t5.on_click = [this] { C_t5_Click(); };
}

// ---- sub-pane count

namespace {

void pane_count_changed(f_pan& w, ChartState& s) {
    w.T_tec_num.set_text(std::to_string(s.tec_pane_count));
    if (s.tec_pane_count == 0) {
        w.VScroll1.set_visible(false);
    } else {
        w.VScroll1.set_visible(true);
        w.VScroll1.set_large_change(s.tec_pane_count);
        w.VScroll1.set_max(std::max(1, s.tec_count - s.tec_pane_count + 1));
    }
    app::shell().pan_command = "chg_tec";
    s.cross_x = -80;
    s.cross_y.fill(-80);
}

}  // namespace

void f_pan::C_tec_sub_Click() {
    ChartState& s = chart_state();
    if (s.tec_pane_count <= 0) return;
    s.tec_pane_count -= 1;
    pane_count_changed(*this, s);
}

void f_pan::C_tec_add_Click() {
    ChartState& s = chart_state();
    if (s.tec_pane_count >= 4) return;
    s.tec_pane_count += 1;
    pane_count_changed(*this, s);
}

void f_pan::T_tec_num_Change() {
    ChartState& s = chart_state();
    const int n = typed_pane_count(T_tec_num.text());
    if (n == 0 || n == s.tec_pane_count) return;
    s.tec_pane_count = n;
    app::shell().pan_command = "chg_tec";
}

// ---- line colour

void f_pan::C_color_Click() {
    const auto c = ui::choose_color(C_color.back_color());
    if (c) C_color.set_back_color(*c);
}

// ---- indicator settings

namespace {

void show_tec_setup(f_pan& w, int tab, bool reread_list) {
    ChartState& s = chart_state();
    s.tec_setup_item = tab;
    s.key_poll_on = 0;
    if (ui::is_form_registered("F_tec_setup")) ui::show_form_modal("F_tec_setup");
    s.key_poll_on = -1;
    if (reread_list) {
        try {
            Problems problems;
            const std::string& dir = db::folders().data_dir;
            std::filesystem::path file;
            if (!dir.empty()) file = platform::try_native_path(dir + "\\tec_1.inf").value_or(std::filesystem::path{});
            const auto names = read_tec_names(file, problems);
            auto comb = db::open_db(db::Database::comb);
            read_tec_list(&comb, names, s);
            comb.close();
        } catch (const std::exception& e) {
            ui::message_box("無法讀取指標清單：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                            "錯誤訊息");
        }
        if (s.tec_count < w.VScroll1.value()) w.VScroll1.set_value(1);
        w.VScroll1.set_max(std::max(1, s.tec_count - s.tec_pane_count + 1));
    }
    redraw_all(w, chart_state());
}

}  // namespace

void f_pan::C_tec_setup_Click() { show_tec_setup(*this, kTabDesk, false); }

// The desk dialog posts "chg_setup" when it changed the desk; the poller
// applies it.
void f_pan::C_wall_Click() {
    ChartState& s = chart_state();
    s.key_poll_on = 0;
    if (ui::is_form_registered("F_desk_setup")) ui::show_form_modal("F_desk_setup");
    s.key_poll_on = -1;
}

void f_pan::C_main_Click() { show_tec_setup(*this, kTabMa, true); }

void f_pan::C_d_Click(int n) { show_tec_setup(*this, tec_tab_of_pane(chart_state(), VScroll1.value(), n), true); }

// ---- selection-list windows

namespace {

void open_list(f_pan& w, const char* button) {
    const ListButton& b = list_button(button);
    for (const auto& name : b.closes)
        if (ui::is_form_loaded(name)) ui::unload_form(name);
    if (!ui::is_form_registered(b.opens)) return;
    ui::Form& f = ui::show_form(b.opens);
    f.set_topmost(true);
    f.move(b.x_px * kTwipsPerPixel, b.y_px * kTwipsPerPixel);
    w.activate();
}

}  // namespace

void f_pan::C_sig_Click() { open_list(*this, "C_sig"); }
void f_pan::C_program_Click() { open_list(*this, "C_program"); }
void f_pan::C_program2_Click() { open_list(*this, "C_program2"); }
void f_pan::C_tovek4_Click() { open_list(*this, "C_tovek4"); }
void f_pan::C_t5_Click() { open_list(*this, "C_t5"); }

}  // namespace chart
