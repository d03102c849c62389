// The main window's command table: the menus and the toolbar as displayed,
// commands showing their windows by name, commands of windows not yet
// registered, and the four toolbar buttons that do something else.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/frame_link.h"
#include "app/mdi_form1.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "frame_fixture.h"

namespace {

using app_test::register_stub;
using app_test::StubWindow;

class CommandTable : public app_test::FrameTest {};

TEST_F(CommandTable, DisplayedMenusAndToolbarAreThoseOfTheTable) {
    app::MDIForm1& f = open_frame();

    struct MenuCase {
        const char* name;
        std::size_t items;
        bool visible;
    } menus[] = {
        {"m1", 9, true}, {"m2", 0, false}, {"m3", 20, true}, {"m4", 9, true},  {"ma", 14, true}, {"m5", 17, true},
        {"m6", 8, true}, {"m7", 3, true},  {"m9", 3, true},  {"mb", 18, true}, {"mc", 5, true},
    };
    std::size_t items = 0;
    for (const MenuCase& c : menus) {
        ui::Menu& m = f.menu(c.name);
        EXPECT_EQ(m.visible(), c.visible) << c.name;
        EXPECT_EQ(m.items().size(), c.items) << c.name;
        items += m.items().size();
        for (ui::Menu* it : m.items()) {
            EXPECT_FALSE(it->checked()) << it->name();
            EXPECT_TRUE(it->visible()) << it->name();
        }
    }
    EXPECT_EQ(items, 106u);
    // The sector, market and fundamentals openers are in their menus.
    for (const char* name : {"m13", "m14", "m1a", "m19", "m17", "m18", "m61", "m62", "m66", "m71", "m74"})
        EXPECT_TRUE(f.menu(name).visible()) << name;

    EXPECT_EQ(f.menu("mb").caption(), "功能視窗(&W)");
    EXPECT_EQ(f.menu("m6").caption(), "公司財務資料(&I)");
    EXPECT_EQ(f.menu("m7").caption(), "股票異動(&C)");
    EXPECT_EQ(f.menu("m3k").caption(), "大單/散戶買賣超相異");
    EXPECT_EQ(f.menu("m5m").caption(), "60分KD高/低檔交叉");
    EXPECT_EQ(f.menu("m74").caption(), "大股東申報轉讓");
    EXPECT_EQ(f.menu("mc6").caption(), "Tovek網站");
    EXPECT_EQ(f.menu("mbs").caption(), "多空評分表");

    // Every button and separator of the toolbar is shown, in its order.
    ASSERT_EQ(f.Toolbar1.button_count(), 43);
    std::vector<int> separators;
    for (int i = 1; i <= 43; ++i) {
        const ui::ToolbarButton& b = f.Toolbar1.button(i);
        if (b.is_separator()) separators.push_back(i);
        EXPECT_TRUE(b.visible()) << i;
    }
    EXPECT_EQ(separators, (std::vector<int>{7, 11, 13, 19, 25, 33, 37}));
    EXPECT_EQ(f.Toolbar1.button(3).tool_tip_text(), "族群集團漲跌幅排行");
    EXPECT_EQ(f.Toolbar1.button(5).tool_tip_text(), "大盤資訊");
    EXPECT_EQ(f.Toolbar1.button(17).tool_tip_text(), "融資增減排行");
    EXPECT_EQ(f.Toolbar1.button(27).tool_tip_text(), "月/季報營收資料");
    EXPECT_EQ(f.Toolbar1.button(34).tool_tip_text(), "技術指標設定");
    EXPECT_EQ(f.Toolbar1.button(42).tool_tip_text(), "個股即時監控");
    EXPECT_EQ(f.Toolbar1.button(9).tool_tip_text(), "期指走勢及成交明細");
}

// No command that shows a window is out of the user's reach: its item, its
// menu and its button are displayed. Only m66 has no command.
TEST_F(CommandTable, EveryCommandThatShowsAWindowIsDisplayed) {
    auto menu_displayed = [](std::string_view menu) {
        for (const app::TopMenuDef& t : app::top_menus())
            if (t.name == menu) return t.displayed;
        return false;
    };
    std::vector<std::string> without_command;
    for (const app::MenuItemDef& it : app::menu_items()) {
        if (it.command == app::Command::none) {
            without_command.emplace_back(it.name);
            continue;
        }
        EXPECT_TRUE(it.displayed && menu_displayed(it.menu)) << it.name;
    }
    EXPECT_EQ(without_command, (std::vector<std::string>{"m66"}));
    for (const app::ToolButtonDef& b : app::tool_buttons())
        if (!b.separator) {
            EXPECT_TRUE(b.displayed) << b.index;
        }

    // As built: the frame shows what the table says, and each opener shows
    // its window.
    const std::vector<std::string> windows = {
        "F_daily_pan", "F_detail", "F_class1",  "F_cept_arg",   "F_class_trade", "F_for_stock", "F_report1",
        "F_report2",   "F_msale",  "F_day_fex", "F_fex_detail", "F_day_option",  "F_news1",     "F_online"};
    for (const std::string& w : windows) register_stub(w, ui::FormKind::document);
    app::MDIForm1& f = open_frame();
    for (const char* m : {"m13", "m14", "m1a", "m19", "m17", "m18", "m62", "m74"}) f.menu(m).click();
    for (int b : {5, 6, 8, 9, 10, 27, 30, 42}) {
        EXPECT_TRUE(f.Toolbar1.button(b).enabled()) << b;
        f.Toolbar1.click_button(b);
    }
    for (const std::string& w : windows) EXPECT_TRUE(ui::is_form_loaded(w)) << w;
}

// The lamps sit right of the whole row of buttons, clear of every one.
TEST_F(CommandTable, LampsStandClearOfTheDisplayedButtons) {
    app::MDIForm1& f = open_frame();
    auto* bar = qobject_cast<QToolBar*>(f.Toolbar1.client_widget());
    ASSERT_NE(bar, nullptr);
    bar->window()->resize(1600, 900);
    QCoreApplication::processEvents();
    int right = 0;
    for (QAction* a : bar->actions())
        if (QWidget* w = bar->widgetForAction(a); w && w->isVisible()) right = std::max(right, w->geometry().right());
    ASSERT_GT(right, 0);
    for (int i = 0; i < 8; ++i) {
        auto* lamp = f.Picture1(i).widget();
        EXPECT_GT(lamp->geometry().left(), right) << i;
    }
}

// On a frame too narrow for the buttons and the lamps side by side the
// lamps stand whole at the toolbar's right end, clear of the buttons still
// shown; the others are in the toolbar's overflow menu.
TEST_F(CommandTable, LampsStandWholeOnANarrowFrame) {
    app::MDIForm1& f = open_frame();
    auto* bar = qobject_cast<QToolBar*>(f.Toolbar1.client_widget());
    ASSERT_NE(bar, nullptr);
    for (int width : {1100, 1600, 1000}) {
        bar->window()->resize(width, 900);
        QCoreApplication::processEvents();
        int right = 0;
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a); w && w->isVisible())
                right = std::max(right, w->geometry().right());
        for (QWidget* w : bar->findChildren<QToolButton*>("qt_toolbar_ext_button"))
            if (w->isVisible()) right = std::max(right, w->geometry().right());
        ASSERT_GT(right, 0) << width;
        for (int i = 0; i < 8; ++i) {
            const QRect lamp = f.Picture1(i).widget()->geometry();
            EXPECT_GT(lamp.left(), right) << width << " " << i;
            EXPECT_LE(lamp.right(), bar->width()) << width << " " << i;
        }
    }
}

TEST_F(CommandTable, ASecondShowOfAnOpenWindowOnlyActivatesIt) {
    register_stub("F_rep_3", ui::FormKind::document);
    register_stub("F_rep_4", ui::FormKind::document);
    app::MDIForm1& f = open_frame();

    f.menu("m41").click();  // 外資買賣超
    ui::Form* rep3 = ui::find_form("F_rep_3");
    ASSERT_NE(rep3, nullptr);
    EXPECT_EQ(rep3->mdi_window() != nullptr, true);  // inside the frame
    f.Toolbar1.click_button(15);                     // 投信買賣超
    EXPECT_TRUE(ui::find_form("F_rep_4")->is_active());

    f.menu("m41").click();
    EXPECT_TRUE(rep3->is_active());
    f.Toolbar1.click_button(14);  // the same report from the toolbar
    EXPECT_EQ(ui::find_form("F_rep_3"), rep3);
    EXPECT_EQ(StubWindow::count("load F_rep_3"), 1);
    EXPECT_EQ(StubWindow::count("load F_rep_4"), 1);
    EXPECT_TRUE(ui::test::modal_windows().empty());
}

TEST_F(CommandTable, ACommandWhoseWindowIsNotRegisteredIsDisabledUntilItIs) {
    app::MDIForm1& f = open_frame();
    ASSERT_FALSE(ui::is_form_registered("F_bol"));
    // Registered by the shell itself: enabled from the start.
    EXPECT_TRUE(f.menu("mba").enabled());
    EXPECT_TRUE(f.Toolbar1.button(36).enabled());
    EXPECT_TRUE(f.menu("mc1").enabled());

    EXPECT_FALSE(f.menu("mbp").enabled());
    EXPECT_FALSE(f.Toolbar1.button(41).enabled());
    f.menu("mbp").click();
    f.Toolbar1.click_button(41);
    EXPECT_FALSE(ui::is_form_loaded("F_bol"));

    register_stub("F_bol", ui::FormKind::document);
    // The next opening of a menu finds it registered.
    emit f.menu("mb").action()->menu()->aboutToShow();
    EXPECT_TRUE(f.menu("mbp").enabled());
    EXPECT_TRUE(f.Toolbar1.button(41).enabled());
    f.Toolbar1.click_button(41);
    EXPECT_TRUE(ui::is_form_loaded("F_bol"));
}

TEST_F(CommandTable, IndicatorSettingsFromTheButtonSetTecChangedHoweverClosed) {
    register_stub("F_tec_setup");
    app::MDIForm1& f = open_frame();

    // The menu item shows the dialog modally and does nothing after it.
    ui::test::on_modal("F_tec_setup", [](ui::Form& d) { d.unload(); });
    f.menu("m91").click();
    EXPECT_FALSE(app::shell().tec_changed);

    // The button: closed without confirming, the chart still re-reads.
    ui::test::on_modal("F_tec_setup", [](ui::Form& d) { d.unload(); });
    f.Toolbar1.click_button(34);
    EXPECT_TRUE(app::shell().tec_changed);

    // The disclaimer from the menu is modal too.
    ui::test::on_modal("F_anno", [](ui::Form& d) { d.unload(); });
    f.menu("mc2").click();
    EXPECT_EQ(ui::test::modal_windows(), (std::vector<std::string>{"F_tec_setup", "F_tec_setup", "F_anno"}));
}

TEST_F(CommandTable, PanelButtonsOpenTheChartWindowAndToggleItsPanels) {
    std::vector<std::string> calls;
    app::set_chart_panels({
        [&](bool on) { calls.push_back(std::string("cept ") + (on ? "on" : "off")); },
        [&](bool on) { calls.push_back(std::string("class ") + (on ? "on" : "off")); },
        [&] { calls.push_back("class_show"); },
        [&](int ms) { calls.push_back("timer " + std::to_string(ms)); },
    });
    register_stub("f_pan", ui::FormKind::document);
    app::MDIForm1& f = open_frame();

    // Button 3 with the chart window closed opens it and shows the panel.
    f.Toolbar1.click_button(3);
    EXPECT_TRUE(ui::is_form_loaded("f_pan"));
    EXPECT_TRUE(app::shell().cept_panel_on);
    f.Toolbar1.click_button(3);
    EXPECT_FALSE(app::shell().cept_panel_on);

    // Button 4 twice: shown and filled at once with its refresh every ten
    // seconds, then hidden with the refresh stopped.
    f.Toolbar1.click_button(4);
    EXPECT_TRUE(app::shell().class_panel_on);
    f.Toolbar1.click_button(4);
    EXPECT_FALSE(app::shell().class_panel_on);
    EXPECT_EQ(calls, (std::vector<std::string>{"cept on", "cept off", "class on", "class_show", "timer 10000",
                                               "class off", "timer 0"}));
    EXPECT_EQ(StubWindow::count("load f_pan"), 1);
    app::set_chart_panels({});
}

TEST_F(CommandTable, QuickViewButtonSwitchesTheFlagAndLampZero) {
    std::filesystem::create_directories(folder.data() / "icon");
    auto bitmap = [&](const char* name, QColor c) {
        QImage img(18, 24, QImage::Format_RGB32);
        img.fill(c);
        ASSERT_TRUE(ui::Picture(img).save_bmp((folder.data() / "icon" / name).string()));
    };
    bitmap("lamp00.bmp", Qt::darkGray);
    bitmap("lamp01.bmp", Qt::green);
    app::MDIForm1& f = open_frame();
    auto lamp_color = [&] { return f.Picture1(0).picture().image().pixelColor(1, 1); };
    EXPECT_EQ(lamp_color(), QColor(Qt::darkGray));  // off from the start

    f.Toolbar1.click_button(38);
    EXPECT_TRUE(common::dialog_vars().quick_view_on);
    EXPECT_EQ(lamp_color(), QColor(Qt::green));
    f.Toolbar1.click_button(38);
    EXPECT_FALSE(common::dialog_vars().quick_view_on);
    EXPECT_EQ(lamp_color(), QColor(Qt::darkGray));

    // A missing picture leaves the lamp as it was; the flag still switches.
    std::filesystem::remove(folder.data() / "icon" / "lamp01.bmp");
    f.Toolbar1.click_button(38);
    EXPECT_TRUE(common::dialog_vars().quick_view_on);
    EXPECT_EQ(lamp_color(), QColor(Qt::darkGray));

    // The chart window's lamps reach the row through show_lamp.
    QImage on(18, 24, QImage::Format_RGB32);
    on.fill(Qt::red);
    app::show_lamp(3, ui::Picture(on));
    EXPECT_EQ(f.Picture1(3).picture().image().pixelColor(1, 1), QColor(Qt::red));
}

}  // namespace
