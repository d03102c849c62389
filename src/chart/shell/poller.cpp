// The command and keyboard poller of the chart window (Timer1, every 100 ms).
//
// Each tick: the keyboard gate and the keys; the command word other windows
// post in pan_command; a requested minute period (minute_period); the index
// commentary request (ana_request); the indicator-list request
// (tec_changed); new data handed over by a download (new_data_imported);
// what a background pass could not build, once its files are written.
// Every step runs on its own: a step that fails is told once in a message,
// its request is cleared all the same (so it is not retried every 100 ms),
// the chart keeps showing the stock it showed, and the later steps still
// run. A word the chart does not know stays in the mailbox.

#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/panes.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/keyboard.h"
#include "chart/shell/min_series.h"
#include "chart/notes/index_comment.h"
#include "chart/shell/startup_files.h"
#include "chart/shell/tec_list.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/download/download_state.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "data/db/user_errors.h"

namespace chart {

namespace {

constexpr double kTwipsPerPixel = 15;

void tell(const std::string& what, const std::string& why) {
    ui::message_box(what + "：" + why, ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
}

// Runs one step of the tick; a failure is told and the tick goes on.
bool run_step(const std::string& what, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        tell(what, db::logged_message(e));
    } catch (...) {
        tell(what, "未知的錯誤");
    }
    return false;
}

void tell_problems(const Problems& problems) {
    if (problems.empty()) return;
    std::string msg;
    for (const auto& p : problems) msg += p + "\n";
    ui::message_box(msg, ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

// The pane backgrounds. What could not be built is told when it differs
// from what was told last (a resize of the main window builds them again):
// once the pass's files are written, which goes on while the panes are
// drawn, or at the latest when the window closes.
struct BackgroundPass {
    bool open = false;
    Problems problems;
};

BackgroundPass& background_pass() {
    static BackgroundPass pass;
    return pass;
}

void tell_background_pass(bool wait) {
    BackgroundPass& pass = background_pass();
    BackgroundWrites writes = background_writes(wait);
    if (!pass.open) return;
    pass.problems.insert(pass.problems.end(), writes.failures.begin(), writes.failures.end());
    if (!writes.ended) return;
    pass.open = false;
    static std::string last_told;
    std::string text;
    for (const auto& p : pass.problems) text += p + "\n";
    if (text == last_told) return;
    last_told = text;
    tell_problems(pass.problems);
}

// Tells the background pass and waits for its files when the window is
// hidden or closed, and waits for them when it goes.
class BackgroundPassWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) tell_background_pass(true);
        return QObject::eventFilter(watched, event);
    }
};

void watch_background_pass(f_pan& w) {
    QWidget* window = w.window_widget();
    if (window == nullptr || window->property("tovek_background_watch").toBool()) return;
    window->setProperty("tovek_background_watch", true);
    window->installEventFilter(new BackgroundPassWatch(window));
    QObject::connect(window, &QObject::destroyed, [] { background_writes(true); });
}

// A pass whose problems are told by tell_background_pass.
void build_pane_backgrounds(f_pan& w) {
    watch_background_pass(w);
    BackgroundPass& pass = background_pass();
    background_writes(false);  // failures of files written again by this pass are the pass's
    pass.problems = build_window_backgrounds(w, chart_state());
    pass.open = true;
}

// "rep_dbclick": the stock of stk_list entry 0 at its newest bar.
void serve_handover(f_pan& w, ChartState& s, std::string& word) {
    s.handover_on = -1;
    const std::string shown = s.cur_stk;
    s.cur_stk = common::stock_list().stk_list[0];
    bool loaded = false;
    run_step("無法顯示股票", [&] {
        loaded = w.load_stk(f_pan::LoadDrawing::by_caller);  // a stock that cannot be loaded is told by the load
        if (loaded) redraw_all(w, chart_state());
    });
    word.clear();
    s.handover_on = 0;
    if (!loaded) {
        s.cur_stk = shown;
        return;
    }
    run_step("無法顯示股票", [&] { w.C_last_Click(); });
}

// "chg_setup": the desk settings again.
void serve_setup(f_pan& w) {
    Problems problems;
    w.load_desk_setup(problems);
    build_pane_backgrounds(w);
    paint_all(w, chart_state());
    tell_background_pass(false);
    w.colour_desk_labels(f_pan::DeskLabels::desk_changed);
    tell_problems(problems);
}

// Step 3: the command word.
void serve_command(f_pan& w, ChartState& s) {
    std::string& word = app::shell().pan_command;
    if (word == "rep_dbclick") {
        serve_handover(w, s, word);
    } else if (word == "chg_wall") {
        run_step("無法重繪看盤畫面", [&] {
            build_pane_backgrounds(w);
            paint_all(w, chart_state());
            tell_background_pass(false);
            s.end_bar = s.last_bar;
            s.right_blank = 4;
            s.recalc_flag = -1;
            redraw_all(w, chart_state());
        });
        word.clear();
    } else if (word == "show_ans6") {
        run_step("無法重新載入股票", [&] {
            if (w.load_stk(f_pan::LoadDrawing::by_caller)) redraw_all(w, chart_state());
        });
        word.clear();
        run_step("無法顯示選股結果", [&] {
            if (!ui::is_form_registered("F_ans6")) return;
            ui::Form& ans = ui::show_form("F_ans6");
            ans.set_topmost(true);
            ans.move(950 * kTwipsPerPixel, 10 * kTwipsPerPixel);
        });
    } else if (word == "main_rate_change" || word == "chg_tec") {
        const bool resized = word == "main_rate_change";
        run_step("無法重新配置看盤畫面", [&] {
            if (resized) {
                w.compute_pane_tops();
                s.cross_x = -80;
                s.cross_y.fill(-80);
            }
            place_panes(w, chart_state());
            build_pane_backgrounds(w);
            paint_all(w, chart_state());
            tell_background_pass(false);
        });
        word.clear();
    } else if (word == "chg_setup") {
        run_step("無法套用桌面設定", [&] { serve_setup(w); });
        word.clear();
    }
}

// Step 5: the index commentary of ana_date.
void serve_commentary(f_pan& w, ChartState& s) {
    const std::string shown = s.cur_stk;
    const bool index_shown = common::trim(common::left_chars(s.cur_stk, 4)) == "000";
    s.cur_stk = "000  加權指數";
    s.keep_date = s.ana_date;
    s.keep_blank = 0;
    s.keep_date_on = -1;
    bool loaded = index_shown;
    if (!index_shown) run_step("無法載入加權指數", [&] { loaded = w.load_stk(f_pan::LoadDrawing::by_caller); });
    if (loaded) {
        run_step("無法顯示大盤評論", [&] {
            // The open board's rows, read before the drawing.
            const IndexCommentRows rows = ui::is_form_loaded("F_000_ana") ? read_index_comment(s) : IndexCommentRows{};
            redraw_all(w, chart_state());
            s.keep_date_on = 0;
            s.ana_long_signal = s.ana_short_signal = 0;
            s.bear_line_flag = s.bull_line_flag = 0;
            s.chip_signal_level = 0;
            s.light_on = 0;
            w.C_light_Click();
            show_index_comment(w, s, rows);
        });
    } else {
        s.cur_stk = shown;
    }
    s.keep_date_on = 0;
    s.ana_request = 0;
}

// Step 6: the indicator list of tec_1.inf again.
void serve_tec_list(f_pan& w, ChartState& s) {
    Problems problems;
    const auto names = read_tec_names(data_file("tec_1.inf"), problems);
    auto comb = db::open_db(db::Database::comb);
    read_tec_list(&comb, names, s);
    comb.close();
    if (s.tec_count < w.VScroll1.value()) w.VScroll1.set_value(1);
    w.VScroll1.set_max(std::max(1, s.tec_count - s.tec_pane_count + 1));
    redraw_all(w, chart_state());
    tell_problems(problems);
}

}  // namespace

void f_pan::Timer1_Timer() {
    ChartState& s = chart_state();

    // 1 and 2: the keyboard belongs to the chart while it is the active
    // window of the application; then its keys.
    const ui::Form* front = ui::active_form();
    s.key_poll_on = s.pan_active == -1 && (front == this || front == s.main_hwnd) ? -1 : 0;
    run_step("鍵盤指令", [&] { poll_keys(*this); });

    // 3: the mailbox.
    serve_command(*this, s);

    // 4: minute bars of the requested period.
    if (s.minute_period != 0) {
        if (!run_step("無法建立分鐘線", [&] { build_min_bars(*this); })) s.minute_period = 0;
    }

    // 5: the index commentary.
    if (s.ana_request == -1) serve_commentary(*this, s);

    // 6: the indicator list.
    auto& sh = app::shell();
    if (sh.tec_changed) {
        sh.tec_changed = false;
        run_step("無法讀取指標清單", [&] { serve_tec_list(*this, s); });
    }

    // 7: new data handed over by a download: the stock shown is loaded again.
    bool& imported = data::download_shared().new_data_imported;
    if (imported) {
        imported = false;
        run_step("無法重新載入股票", [&] {
            if (load_stk(LoadDrawing::by_caller)) redraw_all(*this, chart_state());
        });
    }

    // 8: the problems of a background pass whose files have been written.
    tell_background_pass(false);
}

}  // namespace chart
