// The chart's keys: a scripted key source drives run_keys over the chart
// state, with a host that records what the keys ask of the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "chart/chart_window_test.h"

#include <memory>
#include <string>
#include <vector>

#include "app/f_keyin_stk.h"
#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/keyboard.h"
#include "chart/windows.h"
#include "common/stock_list.h"
#include "common/cp950.h"
#include "common/text_file.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/types.h"
#include "ui_support/harness.h"

namespace {

namespace k = ui::keys;
using chart::ChartState;
using chart::KeyInput;

class RecordingHost : public chart::KeyHost {
public:
    void redraw_all() override { calls.push_back("redraw"); }
    void stock_entry() override { calls.push_back("stock_entry"); }
    void export_signal_table() override { calls.push_back("export"); }
    void unlock_all() override { calls.push_back("unlock"); }
    void clear_lines() override { calls.push_back("cls"); }
    void operator_prompt() override { calls.push_back("prompt"); }
    void move_cursor(double x, double y, int pane) override {
        calls.push_back("cursor " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " + std::to_string(pane));
    }
    void draw_picked_line(int pane) override { calls.push_back("line " + std::to_string(pane)); }
    void erase_window_mark() override { calls.push_back("erase_mark"); }
    void set_tips(const std::string& t0, const std::string& t1, const std::string& t2) override {
        calls.push_back("tips " + t0 + "|" + t1 + "|" + t2);
    }
    void lock_lamp(bool on) override { calls.push_back(on ? "lamp on" : "lamp off"); }
    double main_pane_width() const override { return 11000; }

    int count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls) n += c == what;
        return n;
    }
    std::vector<std::string> calls;
};

// A chart in its start state with the keyboard its own.
std::unique_ptr<ChartState> start_state() {
    auto s = std::make_unique<ChartState>();
    s->key_poll_on = -1;
    s->period_mode = 1;
    s->bol_mode_a = s->bol_mode_b = -1;
    s->pres_mode_a = s->pres_mode_b = s->pres_mode_c = s->pres_mode_d = -1;
    s->cci_mode_a = s->cci_mode_b = s->cci_mode_c = -1;
    s->signal_mode = s->pan3_mode = s->pan4_mode = -1;
    s->bar_width = 1.25f;
    s->right_blank = 4;
    s->inout_days = 100;
    s->cross_x = -80;
    s->cross_y.fill(-80);
    s->window_mark_x = -80;
    return s;
}

class Keys : public ::testing::Test {
protected:
    // One tick with the key pressed and released since the last one.
    void tap(int code) {
        keys.key_down(code);
        keys.key_up(code);
        tick();
    }
    void tick() { chart::run_keys(*s, keys, host); }

    std::unique_ptr<ChartState> s = start_state();
    KeyInput keys;
    RecordingHost host;
};

TEST_F(Keys, EachKeyChangesItsStateOnce) {
    struct Row {
        const char* what;
        int key;
        void (*setup)(ChartState&);
        int ChartState::*field;
        int expected;
        int redraws;
    };
    const Row rows[] = {
        {"W on", 'W', [](ChartState&) {}, &ChartState::warn_lines_on, -1, 1},
        {"F3 strategy 3", k::f3, [](ChartState&) {}, &ChartState::pan3_mode, 0, 1},
        {"F3 strategy 4", k::f3, [](ChartState&) {}, &ChartState::pan4_mode, 0, 1},
        {"F4", k::f4, [](ChartState&) {}, &ChartState::pan5_mode, -1, 1},
        {"F6 signals on", k::f6, [](ChartState& c) { c.signal_on = -1; }, &ChartState::signal_mode, 0, 1},
        {"F6 signals off", k::f6, [](ChartState&) {}, &ChartState::signal_mode, -1, 0},
        {"F7", k::f7, [](ChartState&) {}, &ChartState::pan6_mode, -1, 1},
        {"F8 preset 1 on", k::f8, [](ChartState& c) { c.pan1_on = -1; }, &ChartState::f8_mode, -1, 1},
        {"F8 preset 1 off", k::f8, [](ChartState&) {}, &ChartState::f8_mode, 0, 1},
        {"F8 back off", k::f8, [](ChartState& c) { c.f8_mode = -1; }, &ChartState::f8_mode, 0, 1},
        {"F9", k::f9, [](ChartState&) {}, &ChartState::close_line_mode, -1, 1},
        {"F12", k::f12, [](ChartState&) {}, &ChartState::light_mode, -1, 1},
        {"A 90", 'A', [](ChartState& c) { c.inout_days = 90; }, &ChartState::inout_days, 100, 1},
        {"A 95", 'A', [](ChartState& c) { c.inout_days = 95; }, &ChartState::inout_days, 100, 0},
        {"A 100", 'A', [](ChartState&) {}, &ChartState::inout_days, 100, 0},
        {"Z 30", 'Z', [](ChartState& c) { c.inout_days = 30; }, &ChartState::inout_days, 20, 1},
        {"Z 25", 'Z', [](ChartState& c) { c.inout_days = 25; }, &ChartState::inout_days, 20, 0},
        {"gate off", k::f9, [](ChartState& c) { c.key_poll_on = 0; }, &ChartState::close_line_mode, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        s = start_state();
        host.calls.clear();
        keys.clear();
        r.setup(*s);
        tap(r.key);
        EXPECT_EQ((*s).*r.field, r.expected);
        EXPECT_EQ(host.count("redraw"), r.redraws);
    }
}

TEST_F(Keys, SwitchesActOncePerPressMovementKeysRepeatWhileHeld) {
    // F9 held over three ticks, with the keyboard's own repeats between.
    keys.key_down(k::f9);
    tick();
    for (int i = 0; i < 2; ++i) {
        keys.key_up(k::f9);
        keys.key_down(k::f9);
        tick();
    }
    EXPECT_EQ(s->close_line_mode, -1);
    keys.key_up(k::f9);
    tick();
    tap(k::f9);  // a new press
    EXPECT_EQ(s->close_line_mode, 0);

    // Keypad 2 held over three ticks scrolls three times.
    s->right_blank = 4;
    keys.key_down(k::numpad0 + 2);
    tick();
    tick();
    tick();
    EXPECT_EQ(s->right_blank, 1);
    keys.key_up(k::numpad0 + 2);
    tick();
    EXPECT_EQ(s->right_blank, 1);

    // Keys pressed while the chart did not have the keyboard do not act later.
    s->key_poll_on = 0;
    keys.key_down(k::f12);
    tick();
    s->key_poll_on = -1;
    tick();
    EXPECT_EQ(s->light_mode, 0);
}

TEST_F(Keys, AHeldKeypadKeyStopsOnItsReleaseUnderEitherCode) {
    // NumLock changes while keypad 2 is held: the release comes as Down.
    struct Case {
        const char* name;
        int pressed, released;
    } cases[] = {
        {"keypad 2 released as Down", k::numpad0 + 2, k::down},
        {"Down released as keypad 2", k::down, k::numpad0 + 2},
        {"keypad 1 released as End", k::numpad0 + 1, k::end},
        {"keypad 2 released as itself", k::numpad0 + 2, k::numpad0 + 2},
    };
    for (const Case& c : cases) {
        keys.clear();
        s->right_blank = 4;
        s->end_bar = 10;
        s->last_bar = 10;
        keys.key_down(c.pressed);
        tick();
        const int blank = s->right_blank;
        keys.key_up(c.released);
        tick();
        tick();
        EXPECT_EQ(s->right_blank, blank) << c.name;
        EXPECT_FALSE(keys.held(c.pressed)) << c.name;
    }
}

TEST_F(Keys, ModeCyclesWrap) {
    s->cci_bali_on = -1;
    const std::vector<std::array<int, 4>> f5{
        {-1, 0, -1, 0}, {0, -1, -1, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}, {-1, -1, -1, 0}};
    for (const auto& want : f5) {
        tap(k::f5);
        EXPECT_EQ((std::array<int, 4>{s->cci_mode_a, s->cci_mode_b, s->cci_mode_c, s->cci_mode_d}), want);
    }
    s->cci_bali_on = 0;
    tap(k::f5);
    EXPECT_EQ(s->cci_mode_b, -1);

    const std::vector<std::array<int, 4>> f10{
        {-1, 0, 0, -1}, {-1, 0, 0, 0}, {0, 0, 0, -1}, {0, -1, -1, 0}, {-1, -1, -1, -1}};
    for (const auto& want : f10) {
        tap(k::f10);
        EXPECT_EQ((std::array<int, 4>{s->pres_mode_a, s->pres_mode_b, s->pres_mode_c, s->pres_mode_d}), want);
    }
    s->pres_mode_c = 0;  // the first step needs a, b and d only
    tap(k::f10);
    EXPECT_EQ((std::array<int, 4>{s->pres_mode_a, s->pres_mode_b, s->pres_mode_c, s->pres_mode_d}),
              (std::array<int, 4>{-1, 0, 0, -1}));

    const std::vector<std::array<int, 2>> f11{{0, -1}, {-1, 0}, {-1, -1}};
    for (const auto& want : f11) {
        tap(k::f11);
        EXPECT_EQ((std::array<int, 2>{s->bol_mode_a, s->bol_mode_b}), want);
    }
    s->bol_mode_a = s->bol_mode_b = 0;
    host.calls.clear();
    tap(k::f11);
    EXPECT_EQ((std::array<int, 2>{s->bol_mode_a, s->bol_mode_b}), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(host.count("redraw"), 1);
}

TEST_F(Keys, ZoomAndScrollClamp) {
    s->bar_width = 7;
    s->right_blank = 10;
    tap(k::add);
    EXPECT_FLOAT_EQ(s->bar_width, 8);
    EXPECT_EQ(s->right_blank, 6);
    EXPECT_EQ(s->recalc_flag, -1);

    s->bar_width = 0.15f;
    tap(k::subtract);
    EXPECT_FLOAT_EQ(s->bar_width, 0.125f);

    s->bar_width = 1.25f;
    s->last_bar = s->end_bar = 300;
    s->right_blank = 40;
    tap(k::numpad0 + 1);
    EXPECT_EQ(s->end_bar, 300);
    EXPECT_EQ(s->right_blank, 40);
    s->right_blank = 5;
    tap(k::numpad0 + 1);
    EXPECT_EQ(s->right_blank, 6);

    s->right_blank = 0;
    s->end_bar = 16;
    tap(k::numpad0 + 2);
    EXPECT_EQ(s->end_bar, 15);
    tap(k::numpad0 + 2);
    EXPECT_EQ(s->end_bar, 15);

    // A series of ten bars: one bar back never moves the view past its end.
    s->last_bar = s->end_bar = 10;
    tap(k::numpad0 + 2);
    EXPECT_EQ(s->end_bar, 10);
}

TEST_F(Keys, CursorAndLockKeys) {
    s->cross_on = -1;
    s->bar_width = 1;
    s->cross_x = 50;
    s->cross_y[2] = 300;
    tap(k::left);
    EXPECT_EQ(host.calls.back(), "cursor 0 320 2");  // sub-pane: y + 20

    s->cross_y[2] = -80;
    s->cross_x = 10950;
    tap(k::right);
    EXPECT_EQ(host.calls.back(), "cursor 11000 -60 5");  // in no pane

    for (int mode : {1, 2, 3, 4}) {
        tap(k::up);
        EXPECT_EQ(s->lock_mode[0], mode);
        EXPECT_EQ(s->lock_on[0], -1);
    }
    host.calls.clear();
    tap(k::up);
    EXPECT_EQ(s->lock_mode[0], 0);
    EXPECT_EQ(s->lock_on[0], 0);
    EXPECT_EQ(host.calls[1], "lamp off");
    EXPECT_EQ(host.calls[2], "tips 取消鎖點||");

    host.calls.clear();
    tap(k::down);
    EXPECT_EQ(s->lock_mode[0], 4);
    EXPECT_EQ(s->lock_on[0], -1);
    EXPECT_EQ(host.calls[0], "lamp on");

    tap(k::escape);
    EXPECT_EQ(host.calls.back(), "unlock");

    s->cross_on = 0;
    host.calls.clear();
    tap(k::left);
    tap(k::escape);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(Keys, SpacePicksTwoLinePoints) {
    s->line_on = -1;
    tap(k::space);  // the cross-hair is in no pane
    EXPECT_TRUE(host.calls.empty());

    s->cross_y[1] = 200;
    s->cursor_pt_x = 1000;
    s->cursor_pt_y = 150;
    tap(k::space);
    EXPECT_EQ(s->line_step[1], 1);
    EXPECT_EQ(s->pick_pt_x[1][1], 1000);
    EXPECT_EQ(host.calls.back(), "tips 畫線模式|點1|可按右鍵取消");

    s->cursor_pt_x = 3000;
    tap(k::space);
    EXPECT_EQ(host.calls[host.calls.size() - 2], "line 1");
    EXPECT_EQ(s->line_step[1], 0);
    EXPECT_EQ(s->pick_pt_x[1][2], 3000);
    EXPECT_EQ(s->line_pt_y[1][2], -180);
}

TEST_F(Keys, AltMarksTheWindowInTheDayPeriodOnly) {
    keys.key_down(k::alt);
    tick();
    EXPECT_EQ(s->window_mark_on, -1);
    s->window_mark_x = 900;
    keys.key_up(k::alt);
    tick();
    EXPECT_EQ(s->window_mark_on, 0);
    EXPECT_EQ(host.count("erase_mark"), 1);

    s->period_mode = 2;
    keys.key_down(k::alt);
    tick();
    EXPECT_EQ(s->window_mark_on, 0);
}

TEST_F(Keys, DialogKeysEndTheTick) {
    keys.key_down('0');
    keys.key_down(k::f9);
    tick();
    EXPECT_EQ(host.calls, std::vector<std::string>{"stock_entry"});
    EXPECT_EQ(s->close_line_mode, 0);  // the dialog had the keyboard meanwhile
    tap(k::end);
    EXPECT_EQ(host.calls.back(), "prompt");
    tap(k::home);
    EXPECT_EQ(host.calls.back(), "cls");
    s->ana_shown = -1;
    tap(k::f2);
    EXPECT_EQ(host.calls.back(), "export");
}

TEST(SignalExport, FileNameAndTable) {
    EXPECT_EQ(chart::signal_export_name("950802"), "prg78_0802.htm");
    EXPECT_EQ(chart::signal_export_name("1030802"), "prg78_0802.htm");

    chart::CommentaryCaptions c;
    c.light = "多、空頭監控線並存";
    c.cci = "出現空訊 (積極做空訊號)";
    c.signal = "出現大出貨訊號";
    c.comment_case = 12;
    for (int i = 0; i < 10; ++i) c.labels[static_cast<std::size_t>(i)] = "L" + std::to_string(i);
    c.desc = "文字";
    EXPECT_EQ(chart::signal_table_html("1030802", c),
              "<html><table><td>1030802</td><td>B</td><td>D</td><td>c</td><td>12</td><td>L0</td><td>L1</td>"
              "<td>L2</td><td>L3</td><td>L4</td><td>L5</td><td>L6</td><td>L7</td><td>L8</td><td>L9</td>"
              "<td>文字</td></table></html>");
}

TEST(OperatorCode, OnlyTheStoredCodeOpens) {
    test_support::TempDir dir;
    const auto file = dir.path() / "operator.inf";
    EXPECT_FALSE(chart::operator_code_matches(file, ""));
    EXPECT_FALSE(chart::operator_code_matches(file, "anything"));  // no setting: nothing opens

    chart::store_operator_code(file, "Secret9");
    EXPECT_TRUE(chart::operator_code_matches(file, "Secret9"));
    EXPECT_FALSE(chart::operator_code_matches(file, "secret9"));
    EXPECT_FALSE(chart::operator_code_matches(file, ""));
    EXPECT_EQ(common::read_text_file(file.string()).find("Secret9"), std::string::npos);

    common::write_text_file(file.string(), "\"x\"\r\n");
    EXPECT_FALSE(chart::operator_code_matches(file, "x"));
}

}  // namespace

// ---- the chart window's own keys ------------------------------------------

namespace {

class WindowKeys : public ChartWindowTest {
protected:
    WindowKeys() {
        if (!ui::is_form_registered("F_keyin_stk")) ui::register_form<app::F_keyin_stk>("F_keyin_stk");
        chart::chart_key_input().clear();
        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", {{"A30101", 14, 14.5, 13.8, 14.1, 800},
                                     {"A30102", 14, 14.5, 13.8, 14.1, 800},
                                     {"A30103", 14.1, 15, 14, 14.8, 900}});
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"A30101", 128, 130, 127, 129, 20000},
                                     {"A30102", 129, 131, 128, 130, 25000},
                                     {"A30103", 130, 131, 129, 130.5, 30000}});
    }
    ~WindowKeys() override { chart::chart_key_input().clear(); }
};

TEST_F(WindowKeys, AKeyPressedInTheWindowActsAtTheNextTick) {
    chart::f_pan& w = open();
    ui::test::send_key(w, k::f9);
    EXPECT_EQ(chart::chart_state().close_line_mode, 0);
    w.Timer1.tick();
    EXPECT_EQ(chart::chart_state().close_line_mode, -1);
    w.Timer1.tick();  // released: nothing more
    EXPECT_EQ(chart::chart_state().close_line_mode, -1);

    ui::test::send_key(w, 'W');
    w.Timer1.tick();
    EXPECT_EQ(w.L_tip[0].caption(), "顯示多空單警示線");
}

TEST_F(WindowKeys, AHeldKeyStopsOnAReleaseUnderTheOtherCodeAndWhenTheProgramLosesTheKeyboard) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    if (QWidget* focused = w.window_widget()->focusWidget()) focused->clearFocus();
    auto key_event = [&](QEvent::Type type, int qt_key, const char* text) {
        QKeyEvent e(type, qt_key, Qt::KeypadModifier, QString::fromLatin1(text));
        QApplication::sendEvent(w.window_widget(), &e);
    };
    auto hold_keypad_2 = [&] {
        s.right_blank = 20;
        key_event(QEvent::KeyPress, Qt::Key_2, "2");  // NumLock on
        w.Timer1.tick();
        w.Timer1.tick();
        EXPECT_EQ(s.right_blank, 18);
    };

    // NumLock goes off while the key is held: the release comes as Down.
    hold_keypad_2();
    key_event(QEvent::KeyRelease, Qt::Key_Down, "");
    w.Timer1.tick();
    w.Timer1.tick();
    EXPECT_EQ(s.right_blank, 18);

    // The program loses the keyboard to another program: no release comes.
    hold_keypad_2();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    w.Timer1.tick();
    w.Timer1.tick();
    EXPECT_EQ(s.right_blank, 18);
    EXPECT_FALSE(chart::chart_key_input().held(k::numpad0 + 2));
}

TEST_F(WindowKeys, KeypadKeysActWithNoControlFocusedAndTheMainPlusAndMinusDoNotZoom) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    if (QWidget* focused = w.window_widget()->focusWidget()) focused->clearFocus();
    s.right_blank = 3;
    ui::test::send_key(w, k::numpad0 + 2);
    w.Timer1.tick();
    EXPECT_EQ(s.right_blank, 2);
    EXPECT_EQ(s.key_poll_on, -1);

    const float width = s.bar_width;
    for (int main_key : {187, 189}) {
        ui::test::send_key(w, main_key, main_key == 187 ? ui::shift_mask : 0);
        w.Timer1.tick();
        EXPECT_EQ(s.bar_width, width) << main_key;
    }
    ui::test::send_key(w, k::add);
    w.Timer1.tick();
    EXPECT_GT(s.bar_width, width);
    ui::test::send_key(w, k::subtract);
    w.Timer1.tick();
    EXPECT_EQ(s.bar_width, width);
}

TEST_F(WindowKeys, CancelledStockEntryReloadsTheStockOverTheShownDates) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    s.end_bar = 2;
    s.right_blank = 7;
    common::stock_list().stk_list[0] = "2330  台積電";
    ui::test::on_modal("F_keyin_stk", [](ui::Form& f) { f.unload(); });
    ui::test::send_key(w, '0');
    w.Timer1.tick();
    EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電");
    EXPECT_EQ(s.cur_stk, "2330  台積電");
    EXPECT_EQ(w.L_stkno.caption().substr(0, 4), "2330");
    EXPECT_EQ(s.keep_date, "1030102");
    EXPECT_EQ(s.keep_blank, 7);
    EXPECT_EQ(s.keep_date_on, 0);
    EXPECT_EQ(s.key_poll_on, -1);
}

// A fast typist types "02330" in one go: the entry opens at the tick after
// the 0 key, and every character typed before it reaches the entry, in order.
TEST_F(WindowKeys, KeysTypedBeforeTheStockEntryOpensReachItInOrder) {
    struct Case {
        const char* keys;  // sent to the window with no event-loop time between them
        bool enter_in_entry;
    } cases[] = {{"02330", true}, {"02330\r", false}, {"023a\b30", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        chart::f_pan& w = open();
        common::stock_list().stk_list[0] = "1101  台泥";
        std::string seen = "(not opened)";
        ui::test::on_modal("F_keyin_stk", [&](ui::Form& f) {
            auto& entry = static_cast<app::F_keyin_stk&>(f);
            seen = entry.Text1.text();
            if (c.enter_in_entry) ui::test::type(entry.Text1, "\r");
        });
        QWidget* target = w.window_widget()->focusWidget();
        if (!target) target = w.window_widget();
        for (const QChar ch : QString::fromLatin1(c.keys)) {
            int key = ch == '\r' ? int(Qt::Key_Return) : ch == '\b' ? int(Qt::Key_Backspace) : ch.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
        w.Timer1.tick();
        if (c.enter_in_entry) EXPECT_EQ(seen, "2330");
        else EXPECT_EQ(seen, "(not opened)");  // closed by the Enter typed ahead, before any other key
        EXPECT_TRUE(ui::test::messages().empty());
        EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電");
        EXPECT_EQ(w.L_stkno.caption().substr(0, 4), "2330");
        // The keys went to the entry, not to the chart: the next tick opens
        // no second entry.
        EXPECT_FALSE(chart::chart_key_input().awaits_entry());
        w.Timer1.tick();
        EXPECT_EQ(ui::test::modal_windows(), std::vector<std::string>{"F_keyin_stk"});
        ui::test::reset();
        ui::unload_form("f_pan");
    }
}

// Wherever the focus is in the window (a button on it, a button inside one
// of its panels, a panel, nothing), the 0 key opens an empty entry, each
// time, also after the entry was cancelled.
TEST_F(WindowKeys, TheZeroKeyOpensAnEmptyStockEntryWhereverTheFocusIs) {
    chart::f_pan& w = open();
    std::vector<std::string> seen;
    const std::pair<const char*, QWidget*> focus[] = {{"C_day", w.C_day.widget()},
                                                      {"C_chgstk", w.C_chgstk.widget()},
                                                      {"P_main_r", w.P_main_r.widget()},
                                                      {"P_main_m", w.P_main_m.widget()},
                                                      {"none", nullptr}};
    for (const auto& [name, widget] : focus) {
        SCOPED_TRACE(name);
        for (int time = 0; time < 2; ++time) {
            w.activate();  // back from the entry, as the desktop gives it back
            ui::do_events();
            if (widget) widget->setFocus();
            else if (QWidget* focused = w.window_widget()->focusWidget()) focused->clearFocus();
            seen.clear();
            ui::test::on_modal("F_keyin_stk", [&](ui::Form& f) {
                auto& entry = static_cast<app::F_keyin_stk&>(f);
                seen.push_back(entry.Text1.text());
                entry.Command2.click();
            });
            ui::test::send_key(w, '0');
            w.Timer1.tick();
            EXPECT_EQ(seen, std::vector<std::string>{""});
        }
    }
}

TEST_F(WindowKeys, SpaceInLineModeDoesNotPressTheFocusedButton) {
    chart::f_pan& w = open();
    chart::chart_state().line_on = -1;
    ui::test::press_key(w.C_loop, k::space);  // C_loop would ask about the empty list
    EXPECT_TRUE(ui::test::messages().empty());
    w.Timer1.tick();  // the cross-hair is in no pane: no point is picked
    EXPECT_EQ(chart::chart_state().line_step[0], 0);
}

TEST_F(WindowKeys, F2WritesTheCommentaryRowInCodePage950AndReplacesTheFile) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    EXPECT_FALSE(chart::export_signal_table(w));  // no commentary shown: nothing written

    std::string desc = "第一次";
    chart::set_commentary_source([&desc] {
        chart::CommentaryCaptions c;
        c.light = "無";
        c.cci = "無";
        c.signal = "無";
        c.desc = desc;
        return std::optional<chart::CommentaryCaptions>(c);
    });
    s.ana_date = "950802";
    s.ana_shown = -1;
    ui::test::send_key(w, k::f2);
    w.Timer1.tick();
    EXPECT_NE(common::read_text_file((folder.root() / "prg78_0802.htm").string()).find("第一次"), std::string::npos);
    desc = "第二次";
    EXPECT_TRUE(chart::export_signal_table(w));
    chart::set_commentary_source({});

    const std::string bytes = common::read_file_bytes((folder.root() / "prg78_0802.htm").string());
    EXPECT_EQ(bytes.rfind("<html><table><td>950802</td><td>0</td>", 0), 0u);
    EXPECT_EQ(common::read_text_file((folder.root() / "prg78_0802.htm").string()).find("第一次"), std::string::npos);
    EXPECT_NE(bytes.find(common::utf8_to_cp950("第二次")), std::string::npos);
}

}  // namespace
