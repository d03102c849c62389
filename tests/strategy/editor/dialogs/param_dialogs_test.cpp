#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <functional>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_inputa1.h"
#include "strategy/editor/dialogs/f_inputa10.h"
#include "strategy/editor/dialogs/f_inputa2.h"
#include "strategy/editor/dialogs/f_inputa3.h"
#include "strategy/editor/dialogs/f_inputa4.h"
#include "strategy/editor/dialogs/f_inputa5.h"
#include "strategy/editor/dialogs/f_inputa7.h"
#include "strategy/editor/dialogs/f_inputa9.h"
#include "strategy/editor/dialogs/windows.h"
#include "strategy/program/variables.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
using strategy::test::pick;
namespace t = ui::test;
using Texts = std::vector<std::string>;

namespace {

class ParamDialogTest : public test::DialogTest {};

std::string scalar_names() { return list_scalar_names(VarNames{}); }

}  // namespace

TEST(ParamDialogLists, ChoiceAndNameListsKeepEveryPiece) {
    EXPECT_EQ(choice_entries("Va"), Texts{"Va"});
    EXPECT_EQ(choice_entries("Va|Vb|"), (Texts{"Va", "Vb", ""}));
    EXPECT_EQ(custom_name_entries(""), Texts{});
    EXPECT_EQ(custom_name_entries("up/k/成本"), (Texts{"up", "k", "成本"}));
    EXPECT_EQ(variable_choices("Va|Vb", "up/k", 200), (Texts{"Va", "Vb", "up#", "k#"}));
    EXPECT_EQ(variable_choices("Va|Vb", "up/k", 3).size(), 3u);
    const Texts positions = bar_position_entries(true);
    ASSERT_EQ(positions.size(), 36u);
    EXPECT_EQ(positions[0], " ");
    EXPECT_EQ(positions[9], "前9");
    EXPECT_EQ(positions[35], "Vz");
    EXPECT_EQ(bar_position_entries(false).front(), "前1");
    EXPECT_EQ(period_entries("d"), Texts{"日"});
    EXPECT_EQ(period_entries("m"), (Texts{"日", "週", "月"}));
    EXPECT_EQ(period_entries("a").size(), 11u);
    EXPECT_EQ(period_entries("M").size(), 11u);
}

// Cancel, Esc and closing the window all answer nothing.
TEST_F(ParamDialogTest, CancelEscAndClosingLeaveTheAnswerEmpty) {
    struct Way {
        const char* what;
        std::function<void(ParamDialog&, ui::Control& key_field)> close;
    };
    const Way ways[] = {
        {"取消", [](ParamDialog& f, ui::Control&) { t::click(f.C_cancle); }},
        {"Esc", [](ParamDialog&, ui::Control& k) { t::press_key(k, ui::keys::escape); }},
        {"frame", [](ParamDialog& f, ui::Control&) { f.unload(); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        d().dlg_result = "up/k";
        d().dlg_spec = "a10K線數";
        d().dlg_params[0] = "old";
        drive<F_inputA7>("F_inputA7", [&](F_inputA7& f) { w.close(f, f.Cb2); });
        EXPECT_EQ(d().dlg_result, "");
        d().dlg_result = "up/k";
        d().dlg_spec = "a";
        drive<F_inputA4>("F_inputA4", [&](F_inputA4& f) { w.close(f, f.Cb2); });
        EXPECT_EQ(d().dlg_result, "");
        EXPECT_EQ(d().dlg_result2, "");
        d().dlg_spec = scalar_names();
        drive<F_inputA2>("F_inputA2", [&](F_inputA2& f) { w.close(f, f.Cb1); });
        EXPECT_EQ(d().dlg_result, "");
    }
}

TEST_F(ParamDialogTest, TextDialogTypesAShortNumericPresetAndMarksItsAnswer) {
    struct Case {
        const char* preset;
        const char* starts;
    };
    for (const Case& c : {Case{"7", "7"}, Case{"12", "12"}, Case{"123", ""}, Case{"a", ""}, Case{"", ""}}) {
        d().dlg_spec = c.preset;
        d().dlg_title = "請輸入數值";
        drive<F_inputA1>("F_inputA1", [&](F_inputA1& f) {
            EXPECT_EQ(f.L_title.caption(), "請輸入數值");
            EXPECT_EQ(f.Text1.text(), c.starts) << c.preset;
            f.unload();
        });
    }

    // Typing goes on after the preset; Enter confirms and the preset is used up.
    d().dlg_spec = "3";
    drive<F_inputA1>("F_inputA1", [](F_inputA1& f) {
        t::type(f.Text1, "5");
        t::press_key(f.Text1, ui::keys::enter);
    });
    EXPECT_EQ(d().dlg_result, "35");
    EXPECT_EQ(d().dlg_params[4], "ok");
    EXPECT_EQ(d().dlg_spec, "");

    // An empty text confirmed is told from a cancel by the mark.
    drive<F_inputA1>("F_inputA1", [](F_inputA1& f) { t::click(f.C_ok); });
    EXPECT_EQ(d().dlg_result, "");
    EXPECT_EQ(d().dlg_params[4], "ok");

    // Cancel keeps a preset for the next showing.
    d().dlg_spec = "4";
    drive<F_inputA1>("F_inputA1", [](F_inputA1& f) { t::press_key(f.Text1, ui::keys::escape); });
    EXPECT_EQ(d().dlg_params[4], "cancle");
    EXPECT_EQ(d().dlg_spec, "4");
}

TEST_F(ParamDialogTest, VariableDialogsAnswerByPositionOrCustomName) {
    struct Case {
        const char* pick;
        const char* one;    // F_inputA2
        const char* round;  // F_inputA9
    };
    const Case cases[] = {
        {"Va", "100", "100"}, {"Vl", "111", "111"},  {"Vm", "112", "112"},
        {"Vz", "125", "125"}, {"up#", "up#", "up#"}, {"Va#", "Va#", "Va#"},  // a custom name spelled like a variable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        d().dlg_spec = scalar_names();
        d().dlg_result = "up/Va";
        drive<F_inputA2>("F_inputA2", [&](F_inputA2& f) {
            EXPECT_EQ(f.Cb1.list_count(), 28);
            EXPECT_EQ(f.Cb1.text(), "Va");
            pick(f.Cb1, c.pick);
            t::press_key(f.Cb1, ui::keys::enter);
        });
        EXPECT_EQ(d().dlg_result, c.one);

        d().dlg_spec = scalar_names();
        d().dlg_result = "up/Va";
        drive<F_inputA9>("F_inputA9", [&](F_inputA9& f) {
            EXPECT_EQ(f.Cb2.text(), "0");
            pick(f.Cb1, c.pick);
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_result, c.round);
        EXPECT_EQ(d().dlg_result2, "0");
    }

    // The string variables answer their position too; no custom names offered.
    d().dlg_spec = list_str_names();
    d().dlg_result.clear();
    drive<F_inputA2>("F_inputA2", [&](F_inputA2& f) {
        EXPECT_EQ(f.Cb1.list_count(), 10);
        pick(f.Cb1, "S3$");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "102");

    d().dlg_spec = scalar_names();
    drive<F_inputA9>("F_inputA9", [&](F_inputA9& f) {
        t::choose(f.Cb2, 4);
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "100");
    EXPECT_EQ(d().dlg_result2, "4");
}

TEST_F(ParamDialogTest, PrintDialogAnswersTheTokenCodeOfTheValue) {
    struct Case {
        const char* pick;
        const char* code;
    };
    for (const Case& c : {Case{"股票代號", "99"}, Case{"Vb", "101"}, Case{"Vm", "312"}, Case{"Vz", "325"},
                          Case{"S1$", "300"}, Case{"S10$", "309"}}) {
        d().dlg_spec = list_all_names(VarNames{});
        drive<F_inputA3>("F_inputA3", [&](F_inputA3& f) {
            EXPECT_EQ(f.Cb1.text(), "股票代號");
            EXPECT_EQ(f.Cb1.list_count(), 37);
            pick(f.Cb1, c.pick);
            t::type(f.Text1, "收盤");
            t::press_key(f.Text1, ui::keys::enter);
        });
        EXPECT_EQ(d().dlg_result, c.code) << c.pick;
        EXPECT_EQ(d().dlg_result2, "收盤");
    }
}

TEST_F(ParamDialogTest, ManyVariablesDialogCodesTickedBoxesAndSizesToItsColumns) {
    d().dlg_title = "Max變數名稱";
    d().dlg_spec = scalar_names();
    d().dlg_result = "up/k";
    drive<F_inputA5>("F_inputA5", [](F_inputA5& f) {
        EXPECT_EQ(f.entry_count(), 28);
        EXPECT_EQ(f.Chk_var(26).caption(), "up#");
        EXPECT_TRUE(f.Chk_var(27).enabled());
        EXPECT_FALSE(f.Chk_var(28).enabled());
        EXPECT_NEAR(f.client_width(), 3900, 15);
        EXPECT_TRUE(f.Chk_var(38).visible());
        EXPECT_FALSE(f.Chk_var(39).visible());
        t::click(f.Chk_var(1));   // Vb
        t::click(f.Chk_var(10));  // Vk
        t::click(f.Chk_var(26));  // up#
        t::press_key(f.Chk_var(1), ui::keys::enter);
    });
    EXPECT_EQ(d().dlg_result, "0110##");
    EXPECT_EQ(d().dlg_params[1], "up#");

    // Nothing ticked answers nothing, which the openers read as cancelled.
    d().dlg_spec = scalar_names();
    d().dlg_result = "";
    drive<F_inputA5>("F_inputA5", [](F_inputA5& f) { t::click(f.C_ok); });
    EXPECT_EQ(d().dlg_result, "");

    // 26 variables and 40 names fill five columns; the boxes stop at 91.
    struct Case {
        int names;
        int entries;
        double width;
    };
    for (const Case& c : {Case{13, 39, 3900}, Case{14, 40, 5850}, Case{40, 66, 9750}, Case{80, 91, 11700}}) {
        std::string names;
        for (int i = 0; i < c.names; ++i) names += (i ? "/n" : "n") + std::to_string(i);
        d().dlg_spec = scalar_names();
        d().dlg_result = names;
        drive<F_inputA5>("F_inputA5", [&](F_inputA5& f) {
            EXPECT_EQ(f.entry_count(), c.entries) << c.names;
            EXPECT_NEAR(f.client_width(), c.width, 15) << c.names;
            EXPECT_NEAR(f.C_ok.left(), (c.width - 1755) / 2, 15);
            EXPECT_LE(f.C_cancle.left() + f.C_cancle.width(), f.client_width());
            f.unload();
        });
    }
}

TEST_F(ParamDialogTest, StatementChooserListsTheKeysStatements) {
    d().dlg_list_key = "E";
    drive<F_inputA10>("F_inputA10", [](F_inputA10& f) {
        EXPECT_EQ(f.List1.list_count(), 8);
        EXPECT_EQ(f.List1.list_index(), 0);
        t::choose(f.List1, 5);
        t::press_key(f.List1, ui::keys::enter);
    });
    EXPECT_EQ(d().dlg_pick, "Exit For");

    for (const char* key : {"E", "Q"}) {
        d().dlg_list_key = key;
        drive<F_inputA10>("F_inputA10", [](F_inputA10& f) { t::press_key(f.List1, ui::keys::escape); });
        EXPECT_EQ(d().dlg_pick, "");
    }
    d().dlg_list_key = "Z";
    drive<F_inputA10>("F_inputA10", [](F_inputA10& f) {
        EXPECT_EQ(f.List1.list(9), "S10$");
        t::click(f.C_exit);
    });
    EXPECT_EQ(d().dlg_pick, "");
}

TEST_F(ParamDialogTest, DataItemDialogOffersPositionsAndTypesByKind) {
    struct Case {
        const char* kind;
        int positions;
        Texts types;
        const char* position;
        const char* type;
    };
    const Case cases[] = {
        {"a", 36, period_entries("a"), " ", "日"},
        {"", 36, period_entries("a"), " ", "日"},
        {"d", 36, {"日"}, " ", "日"},
        {"m", 36, {"日", "週", "月"}, " ", "日"},
        {"M", 35, {"月"}, "前1", "月"},
        {"5", 36, {"5分"}, " ", "5分"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        d().dlg_spec = c.kind;
        d().dlg_title = "開盤價";
        d().dlg_result = "";
        drive<F_inputA4>("F_inputA4", [&](F_inputA4& f) {
            EXPECT_EQ(f.L_title.caption(), "開盤價");
            EXPECT_EQ(f.Cb1.list_count(), c.positions);
            EXPECT_EQ(items(f.Cb2), c.types);
            EXPECT_EQ(f.window_widget()->focusWidget(), f.Cb2.widget());
            t::press_key(f.Cb2, ui::keys::enter);
        });
        EXPECT_EQ(d().dlg_result, c.position);
        EXPECT_EQ(d().dlg_result2, c.type);
    }

    // Names follow Vz unmarked and come back with "#", also one that begins
    // like a fixed position.
    struct Pick {
        const char* entry;
        const char* answer;
    };
    for (const Pick& p : {Pick{"Vz", "Vz"}, Pick{"前4", "前4"}, Pick{"up", "up#"}, Pick{"Vol", "Vol#"}}) {
        d().dlg_spec = "m";
        d().dlg_result = "up/Vol/k";
        d().dlg_params[0] = "kept";
        drive<F_inputA4>("F_inputA4", [&](F_inputA4& f) {
            EXPECT_EQ(f.Cb1.list(36), "up");
            EXPECT_EQ(f.Cb1.list(38), "k");
            pick(f.Cb1, p.entry);
            pick(f.Cb2, "週");
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_result, p.answer);
        EXPECT_EQ(d().dlg_result2, "週");
        EXPECT_EQ(d().dlg_params[0], "kept");  // answers it does not give stay as they were
    }
}

TEST_F(ParamDialogTest, IndicatorDialogBuildsItsRowsFromTheDescription) {
    d().dlg_title = "均線交叉";
    d().dlg_spec = "a06快速線   09慢速線";
    d().dlg_result = "up/k";
    drive<F_inputA7>("F_inputA7", [](F_inputA7& f) {
        EXPECT_EQ(f.L_title.caption(), "均線交叉");
        EXPECT_EQ(f.Cb1.text(), " ");
        EXPECT_EQ(f.Cb2.text(), "日");
        EXPECT_EQ(f.Cb2.list_count(), 11);
        EXPECT_EQ(f.L_name(0).caption(), "快速線");
        EXPECT_EQ(f.Cb_par(0).text(), "6");
        EXPECT_EQ(f.Cb_par(1).text(), "9");
        EXPECT_EQ(f.Cb_par(1).list_count(), 28);
        EXPECT_TRUE(f.Cb_par(1).enabled());
        EXPECT_FALSE(f.Cb_par(2).enabled());
        EXPECT_EQ(f.L_name(2).caption(), "");
        EXPECT_FALSE(f.Chk1.visible());
        pick(f.Cb1, "k");
        t::choose(f.Cb2, 2);  // 15分
        f.Cb_par(1).set_text("");
        t::type(f.Cb_par(1), "up");  // typed, equal to a name
        t::press_key(f.Cb2, ui::keys::enter);
    });
    EXPECT_EQ(d().dlg_spec, "06快速線   09慢速線");
    EXPECT_EQ(d().dlg_result, "k#");
    EXPECT_EQ(d().dlg_result2, "15分");
    EXPECT_EQ((Texts{d().dlg_params.begin(), d().dlg_params.begin() + 5}), (Texts{"6", "up#", "", "", ""}));

    // EMA with four fields: row 3 hidden but answered with its default.
    d().dlg_spec = "a06MACD  06快速線   09慢速線   80K線數   55第五個";
    d().dlg_result = "";
    d().dlg_ema_opt = -1;
    drive<F_inputA7>("F_inputA7", [](F_inputA7& f) {
        EXPECT_FALSE(f.Cb_par(3).visible());
        EXPECT_TRUE(f.Chk1.visible());
        EXPECT_EQ(f.Cb_par(0).list_count(), 26);
        t::click(f.Chk1);
        t::click(f.C_ok);
    });
    EXPECT_EQ((Texts{d().dlg_params.begin(), d().dlg_params.begin() + 5}), (Texts{"6", "6", "9", "80", "1"}));
    EXPECT_EQ(d().dlg_ema_opt, -1);

    // Kind letters narrow the periods; cancel empties the parameters.
    for (const auto& [kind, count] : {std::pair{"d80K線數", 1}, std::pair{"m80K線數", 3}}) {
        d().dlg_spec = kind;
        drive<F_inputA7>("F_inputA7", [count = count](F_inputA7& f) {
            EXPECT_EQ(f.Cb2.list_count(), count);
            EXPECT_EQ(f.Cb2.text(), "日");
            t::click(f.C_cancle);
        });
        EXPECT_EQ((Texts{d().dlg_params.begin(), d().dlg_params.begin() + 5}), Texts(5, ""));
    }
}

// Each dialog opens at its design size with every control inside it, and the
// indicator dialog shows its prompts where they belong.
TEST_F(ParamDialogTest, DialogsOpenReadableWithTheirControlsInside) {
    const char* names[] = {"F_inputA1", "F_inputA2", "F_inputA3", "F_inputA4",
                           "F_inputA5", "F_inputA7", "F_inputA9", "F_inputA10"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        d().dlg_spec = std::string(name) == "F_inputA7" ? "a10K線數" : scalar_names();
        d().dlg_list_key = "S";
        t::on_modal(name, [](ui::Form& f) {
            EXPECT_EQ(f.caption(), "輸入");
            test::expect_readable(f);
            f.unload();
        });
        ui::show_form_modal(name);
    }

    d().dlg_title = "MACD交叉";
    d().dlg_spec = "a06MACD  06快速線   09慢速線";
    d().dlg_ema_opt = 0;
    drive<F_inputA7>("F_inputA7", [](F_inputA7& f) {
        const QImage img = f.snapshot().image();
        const std::string png =
            (QCoreApplication::applicationDirPath() + "/strategy_indicator_dialog.png").toStdString();
        EXPECT_TRUE(t::save_png(f, png));
        // Dark text pixels inside a label's box (twips).
        const auto ink = [&](const ui::Control& c) {
            int dark = 0;
            for (int y = c.top() / 15; y < (c.top() + c.height()) / 15 && y < img.height(); ++y)
                for (int x = c.left() / 15; x < (c.left() + c.width()) / 15 && x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 100) ++dark;
            return dark;
        };
        EXPECT_GT(ink(f.L_title), 20);
        EXPECT_GT(ink(f.Label1), 20);
        EXPECT_GT(ink(f.L_name(2)), 20);  // 慢速線
        EXPECT_EQ(ink(f.L_name(3)), 0);   // no fourth parameter
        EXPECT_GT(ink(f.C_ok), 20);
        f.unload();
    });
}
