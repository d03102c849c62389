// The main window's command table: the menus and the toolbar as displayed,
// commands showing their windows by name, commands of windows not yet
// registered, and the four toolbar buttons that do something else.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QMenu>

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
        {"m1", 9, true},  {"m2", 0, false}, {"m3", 20, true}, {"m4", 9, true},  {"ma", 14, true}, {"m5", 17, true},
        {"m6", 8, false}, {"m7", 3, false}, {"m9", 3, true},  {"mb", 18, true}, {"mc", 5, true},
    };
    std::size_t items = 0, hidden_items = 0;
    for (const MenuCase& c : menus) {
        ui::Menu& m = f.menu(c.name);
        EXPECT_EQ(m.visible(), c.visible) << c.name;
        EXPECT_EQ(m.items().size(), c.items) << c.name;
        items += m.items().size();
        for (ui::Menu* it : m.items()) {
            EXPECT_FALSE(it->checked()) << it->name();
            if (!it->visible()) ++hidden_items;
        }
    }
    EXPECT_EQ(items, 106u);
    EXPECT_EQ(hidden_items, 8u);  // m13 m14 m1a m19 m17 m18, and m62 m74 in the hidden menus
    for (const char* name : {"m13", "m14", "m1a", "m19", "m17", "m18", "m62", "m74"})
        EXPECT_FALSE(f.menu(name).visible()) << name;

    EXPECT_EQ(f.menu("mb").caption(), "功能視窗(&W)");
    EXPECT_EQ(f.menu("m3k").caption(), "大單/散戶買賣超相異");
    EXPECT_EQ(f.menu("m5m").caption(), "60分KD高/低檔交叉");
    EXPECT_EQ(f.menu("mc6").caption(), "Tovek網站");
    EXPECT_EQ(f.menu("mbs").caption(), "多空評分表");

    // The displayed toolbar: 1 to 4 and 12, |, 14 to 18, |, 20 to 24, |,
    // 34 to 36, |, 38 to 41 and 43.
    ASSERT_EQ(f.Toolbar1.button_count(), 43);
    std::vector<int> shown;
    int separators = 0;
    for (int i = 1; i <= 43; ++i) {
        const ui::ToolbarButton& b = f.Toolbar1.button(i);
        if (b.is_separator()) ++separators;
        if (b.visible()) shown.push_back(b.is_separator() ? -i : i);
    }
    EXPECT_EQ(separators, 7);
    EXPECT_EQ(shown, (std::vector<int>{1,  2,  3,  4,   12, -13, 14, 15,  16, 17, 18, -19, 20, 21,
                                       22, 23, 24, -25, 34, 35,  36, -37, 38, 39, 40, 41,  43}));
    EXPECT_EQ(43 - int(shown.size()), 16);
    EXPECT_EQ(f.Toolbar1.button(3).tool_tip_text(), "族群集團漲跌幅排行");
    EXPECT_EQ(f.Toolbar1.button(17).tool_tip_text(), "融資增減排行");
    EXPECT_EQ(f.Toolbar1.button(34).tool_tip_text(), "技術指標設定");
    EXPECT_EQ(f.Toolbar1.button(42).tool_tip_text(), "個股即時監控");
    EXPECT_EQ(f.Toolbar1.button(9).tool_tip_text(), "");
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
