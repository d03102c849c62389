#include <gtest/gtest.h>

#include <functional>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_input53.h"
#include "strategy/editor/dialogs/f_inputa11.h"
#include "strategy/editor/dialogs/f_inputa12.h"
#include "strategy/editor/dialogs/f_inputa13.h"
#include "strategy/editor/dialogs/f_inputa29.h"
#include "strategy/editor/dialogs/f_inputa30.h"
#include "strategy/editor/dialogs/f_inputa31.h"
#include "strategy/editor/dialogs/f_inputa32.h"
#include "strategy/editor/dialogs/f_inputa33.h"
#include "strategy/editor/dialogs/f_inputa6.h"
#include "strategy/editor/dialogs/f_inputa8.h"
#include "strategy/editor/dialogs/windows.h"
#include "strategy/program/variables.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
using strategy::test::pick;
namespace t = ui::test;
using Texts = std::vector<std::string>;

namespace {

class StatementDialogTest : public test::DialogTest {
protected:
    // Sets a combo's text as typing it would.
    static void retype(ui::ComboBox& c, const std::string& text) { c.set_text(text); }
};

std::string scalar_names() { return list_scalar_names(VarNames{}); }

}  // namespace

TEST_F(StatementDialogTest, ForLoopAnswersTheVariableCodeAndMarksCustomNames) {
    struct Case {
        const char* name;
        const char* var;  // "" keeps the first
        const char* start;
        const char* end;
        const char* step;
        Texts answers;  // dlg_result, dlg_result2, dlg_extra 0 and 1
    };
    const Case cases[] = {
        {"defaults", "", nullptr, nullptr, nullptr, {"100", "1", "10", "1"}},
        {"14th variable", "Vn", nullptr, nullptr, nullptr, {"113", "1", "10", "1"}},
        {"last variable", "Vz", nullptr, nullptr, nullptr, {"125", "1", "10", "1"}},
        {"custom end", "", "Vb", "乙", "-2.5", {"100", "Vb", "乙#", "-2.5"}},
    };
    for (const Case& c : cases) {
        d().dlg_spec = scalar_names();
        d().dlg_result = "甲/乙";
        drive<F_inputA29>("F_inputA29", [&](F_inputA29& f) {
            EXPECT_EQ(items(f.Cb2).size(), 28u);
            EXPECT_EQ(items(f.Cb2).back(), "乙");
            if (*c.var) pick(f.Cb1, c.var);
            if (c.start) retype(f.Cb2, c.start);
            if (c.end) retype(f.Cb3, c.end);
            if (c.step) retype(f.Cb4, c.step);
            t::click(f.C_ok);
        });
        EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2, d().dlg_extra[0], d().dlg_extra[1]}), c.answers) << c.name;
    }
}

// A start, end or step that is neither a number, a variable nor a custom
// name would stop the program at run time: refused here.
TEST_F(StatementDialogTest, ForLoopRefusesOperandsItCannotRun) {
    d().dlg_spec = scalar_names();
    d().dlg_result = "甲";
    drive<F_inputA29>("F_inputA29", [&](F_inputA29& f) {
        for (const char* bad : {"丙", "", "V", "Vab"}) {
            retype(f.Cb3, bad);
            t::answer_next_message(ui::Button::ok);
            t::click(f.C_ok);
            EXPECT_TRUE(f.visible()) << bad;
        }
        EXPECT_EQ(t::messages().back().text, "For迴圈的初始值、結束值及STEP必須是數字或變數!!");
        t::press_key(f.Cb1, ui::keys::escape);
    });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(StatementDialogTest, TimePartAnswersItsIndexAndCaption) {
    drive<F_inputA30>("F_inputA30", [](F_inputA30& f) {
        EXPECT_TRUE(f.Opt_tme(8).value());
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "08分");
    drive<F_inputA30>("F_inputA30", [](F_inputA30& f) {
        t::click(f.Opt_tme(0));
        t::press_key(f.Opt_tme(0), ui::keys::enter);
    });
    EXPECT_EQ(d().dlg_result, "00西元年4碼");
    drive<F_inputA30>("F_inputA30", [](F_inputA30& f) {
        t::click(f.Opt_tme(11));
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "11太陽日");
    for (int way = 0; way < 2; ++way) {
        drive<F_inputA30>("F_inputA30", [way](F_inputA30& f) {
            if (way == 0) t::click(f.C_x);
            else t::press_key(f.Opt_tme(8), ui::keys::escape);
        });
        EXPECT_EQ(d().dlg_result, "") << way;
    }
}

TEST_F(StatementDialogTest, WriteFileMarksTheThirtySixVariables) {
    struct Case {
        const char* data;  // nullptr: the preset
        const char* answer;
    };
    const Case cases[] = {{nullptr, "0"}, {"Vc", "&Vc"}, {"S10$", "&S10$"}, {"甲#", "甲#"}, {"abc", "abc"}, {"", ""}};
    for (const Case& c : cases) {
        d().dlg_title = "寫入檔案";
        d().dlg_spec = list_all_names(VarNames{});
        d().dlg_result = "甲";
        drive<F_inputA31>("F_inputA31", [&](F_inputA31& f) {
            EXPECT_EQ(f.L_title.caption(), "寫入檔案");
            EXPECT_EQ(items(f.Cb1).size(), 37u);
            if (c.data) retype(f.Cb1, c.data);
            t::type(f.T_path, "C:\\out.txt");
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_result, c.answer) << (c.data ? c.data : "preset");
        EXPECT_EQ(d().dlg_result2, "C:\\out.txt");
    }
    // A path a program line cannot carry.
    drive<F_inputA31>("F_inputA31", [&](F_inputA31& f) {
        t::type(f.T_path, "a|b.txt");
        t::answer_next_message(ui::Button::ok);
        t::click(f.C_ok);
        EXPECT_TRUE(f.visible());
        t::click(f.C_cancle);
    });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(StatementDialogTest, ReadAndFindCheckTypedRecordNumbers) {
    struct Case {
        const char* dialog;
        const char* record;
        const char* message;  // "" closes
    };
    const Case cases[] = {
        {"F_inputA32", "-1", "讀出筆數必須是正整數!!"},
        {"F_inputA32", "x", "讀出筆數必須是數字!!"},
        {"F_inputA32", "0", ""},
        {"F_inputA32", "2.5", ""},
        {"F_inputA32", "Vd", ""},
        {"F_inputA33", "-3", "查詢筆數必須是正整數!!"},
        {"F_inputA33", "y", "查詢筆數必須是數字!!"},
        {"F_inputA33", "甲#", ""},
    };
    for (const Case& c : cases) {
        d().dlg_spec = scalar_names();
        d().dlg_result = "甲";
        d().dlg_title = list_str_names();
        t::on_modal(c.dialog, [&](ui::Form& form) {
            auto& f = static_cast<FileStatementDialog&>(form);
            EXPECT_EQ(f.Cb1.text(), "1");
            retype(f.Cb1, c.record);
            t::type(f.T_path, "in.txt");
            if (*c.message) t::answer_next_message(ui::Button::ok);
            t::click(f.C_ok);
            if (*c.message) {
                EXPECT_EQ(t::messages().back().text, c.message);
                EXPECT_EQ(f.Cb1.text(), c.record);  // entries kept
                t::click(f.C_cancle);
            }
        });
        ui::show_form_modal(c.dialog);
        EXPECT_EQ(d().dlg_result, *c.message ? "" : c.record) << c.dialog << " " << c.record;
        if (!*c.message) {
            EXPECT_EQ(d().dlg_result2, "in.txt");
        }
    }
}

TEST_F(StatementDialogTest, FindMarksTheStringVariablesAsData) {
    for (const auto& [data, answer] : std::vector<std::pair<const char*, const char*>>{
             {nullptr, "A"}, {"S1$", "&S1$"}, {"S10$", "&S10$"}, {"S11$", "S11$"}}) {
        d().dlg_spec = scalar_names();
        d().dlg_title = list_str_names();
        drive<F_inputA33>("F_inputA33", [&](F_inputA33& f) {
            EXPECT_EQ(items(f.Cb2).size(), 10u);
            if (data) retype(f.Cb2, data);
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_extra[0], answer);
        EXPECT_EQ(d().dlg_result, "1");
    }
}

TEST_F(StatementDialogTest, ArrayLoadAnswersTypeSeriesAndOutputs) {
    struct Case {
        const char* name;
        std::function<void(F_input53&)> choose;
        Texts answers;  // dlg_result, dlg_result2, dlg_extra 0
    };
    const Case cases[] = {
        {"defaults", [](F_input53&) {}, {"4", "00開盤價", "01"}},
        {"close into 1", [](F_input53& f) { t::click(f.Opt1(3)); }, {"4", "03收盤價", "01"}},
        {"KD",
         [](F_input53& f) {
             t::click(f.Opt1(22));
             pick(f.Cb_out(1), "不輸出");
         },
         {"4", "22009KD", "010003"}},
        {"MACD day",
         [](F_input53& f) {
             pick(f.Cb_kind, "日線");
             t::click(f.Opt1(23));
         },
         {"12", "23010010020MACD", "0102"}},
        {"rounded parameters",
         [](F_input53& f) {
             t::click(f.Opt1(24));
             f.T_var(1, 24).set_text("-12");
             f.T_var(2, 24).set_text("7.5");
         },
         {"4", "24012008MTM", "0102"}},
        {"variable",
         [](F_input53& f) {
             t::click(f.Opt1(35));
             pick(f.Cb3, "Vc");
             pick(f.Cb_out(0), "陣列4");
         },
         {"4", "35Vc", "04"}},
        {"custom variable",
         [](F_input53& f) {
             t::click(f.Opt1(35));
             pick(f.Cb3, "成本#");
         },
         {"4", "35成本#", "01"}},
        {"month DMI",
         [](F_input53& f) {
             pick(f.Cb_kind, "月線");
             t::click(f.Opt1(29));
             pick(f.Cb_out(2), "陣列10");
         },
         {"14", "29010DMI", "010210"}},
        {"unknown type", [](F_input53& f) { f.Cb_kind.set_text("2分鐘線"); }, {"", "00開盤價", "01"}},
    };
    for (const Case& c : cases) {
        d().dlg_title = scalar_names();
        d().dlg_spec = "成本/量";
        drive<F_input53>("F_input53", [&](F_input53& f) {
            c.choose(f);
            t::click(f.C_ok);
        });
        EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2, d().dlg_extra[0]}), c.answers) << c.name;
    }
}

TEST_F(StatementDialogTest, ArrayLoadEnablesSeriesByTypeAndRefusesBadChoices) {
    d().dlg_title = scalar_names();
    d().dlg_spec = "成本";
    drive<F_input53>("F_input53", [](F_input53& f) {
        EXPECT_EQ(f.caption(), "載入資料陣列選項");
        EXPECT_EQ(items(f.Cb3).size(), 27u);
        EXPECT_EQ(items(f.Cb3).back(), "成本#");
        // Minute types: only the series of every type.
        EXPECT_FALSE(f.Opt1(5).enabled());
        EXPECT_FALSE(f.Opt1(31).enabled());
        EXPECT_FALSE(f.T_var(1, 31).enabled());
        EXPECT_TRUE(f.Opt1(20).enabled());
        EXPECT_FALSE(f.Cb_out(1).visible());
        pick(f.Cb_kind, "日線");
        EXPECT_TRUE(f.Opt1(7).enabled());
        EXPECT_TRUE(f.T_var(1, 31).enabled());
        t::click(f.Opt1(7));
        pick(f.Cb_kind, "週線");
        EXPECT_TRUE(f.Opt1(34).enabled());
        EXPECT_FALSE(f.Opt1(15).enabled());
        t::answer_next_message(ui::Button::ok);
        t::click(f.C_ok);
        EXPECT_EQ(t::messages().back().text, "錯誤的選項，請重新設定!!");

        t::click(f.Opt1(22));
        EXPECT_EQ(f.L_out(0).caption(), "K值輸出至");
        EXPECT_TRUE(f.Cb_out(2).visible());
        for (const char* bad : {"abc", "", "40000"}) {
            f.T_var(1, 22).set_text(bad);
            t::answer_next_message(ui::Button::ok);
            t::click(f.C_ok);
            EXPECT_EQ(t::messages().back().text, "錯誤的參數，請重新設定!!") << bad;
            EXPECT_TRUE(f.visible());
        }
        t::click(f.Opt1(35));
        EXPECT_FALSE(f.Cb_kind.enabled());
        t::click(f.Opt1(3));
        EXPECT_FALSE(f.Cb_kind.enabled());  // stays disabled
        EXPECT_EQ(f.L_out(0).caption(), "資料輸出至");
        EXPECT_FALSE(f.Cb_out(1).visible());
        t::press_key(f.Cb_kind, ui::keys::escape);
    });
    EXPECT_EQ(d().dlg_result, "");
    EXPECT_EQ(d().dlg_result2, "");
}

TEST_F(StatementDialogTest, InstitutionTickAndDistanceDialogsAnswerTheirChoices) {
    drive<F_inputA6>("F_inputA6", [](F_inputA6& f) { t::click(f.C_ok); });
    EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2}), (Texts{"外資", "10"}));
    drive<F_inputA6>("F_inputA6", [](F_inputA6& f) {
        pick(f.Cb1, "投信");
        retype(f.Cb2, "250");  // the opener judges the range
        t::press_key(f.Cb1, ui::keys::enter);
    });
    EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2}), (Texts{"投信", "250"}));

    for (const auto& [level, answer] : std::vector<std::pair<const char*, const char*>>{
             {nullptr, "0"}, {"上10檔", "-10"}, {"上1檔", "-1"}, {"下3檔", "3"}, {"下10檔", "10"}}) {
        drive<F_inputA11>("F_inputA11", [&](F_inputA11& f) {
            EXPECT_EQ(f.Cb1.list_count(), 21);
            if (level) pick(f.Cb1, level);
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_result, answer);
    }

    drive<F_inputA12>("F_inputA12", [](F_inputA12& f) { t::click(f.C_ok); });
    EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2, d().dlg_extra[0]}), (Texts{"Va", "Vb", "日"}));
    drive<F_inputA12>("F_inputA12", [](F_inputA12& f) {
        pick(f.Cb2, "Va");
        pick(f.Cb3, "月");
        t::click(f.C_ok);
    });
    EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2, d().dlg_extra[0]}), (Texts{"Va", "Va", "月"}));

    for (const char* name : {"F_inputA6", "F_inputA11", "F_inputA12"}) {
        t::on_modal(name, [](ui::Form& f) { t::click(static_cast<ParamDialog&>(f).C_cancle); });
        ui::show_form_modal(name);
        EXPECT_EQ(d().dlg_result, "") << name;
    }
}

TEST_F(StatementDialogTest, SarDialogMarksCustomNamesAndFollowsTheKindLetter) {
    struct Case {
        const char* spec;
        std::size_t periods;
    };
    for (const Case& c : {Case{"", 11}, Case{"d", 1}, Case{"m3", 3}, Case{"a", 11}}) {
        d().dlg_title = "SAR回補價";
        d().dlg_spec = c.spec;
        d().dlg_result = "";
        drive<F_inputA8>("F_inputA8", [&](F_inputA8& f) {
            EXPECT_EQ(items(f.Cb2).size(), c.periods) << c.spec;
            EXPECT_EQ(f.Cb2.text(), "日");
            EXPECT_EQ(items(f.Cb1).size(), 36u);
            t::click(f.C_ok);
        });
        EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2, d().dlg_params[0], d().dlg_params[1], d().dlg_params[2]}),
                  (Texts{" ", "日", "3", "0.02", "0.2"}));
    }

    d().dlg_spec = "";
    d().dlg_result = "up/k";
    drive<F_inputA8>("F_inputA8", [](F_inputA8& f) {
        EXPECT_EQ(f.L_title.caption(), "SAR回補價");
        EXPECT_EQ(items(f.Cb1).back(), "k");
        EXPECT_EQ(items(f.Cb_par(2)).back(), "k");
        pick(f.Cb1, "up");
        retype(f.Cb_par(0), "k");
        pick(f.Cb_par(1), "Va");
        t::press_key(f.Cb2, ui::keys::enter);
    });
    EXPECT_EQ((Texts{d().dlg_result, d().dlg_params[0], d().dlg_params[1], d().dlg_params[2]}),
              (Texts{"up#", "k#", "Va", "0.2"}));

    drive<F_inputA8>("F_inputA8", [](F_inputA8& f) { t::click(f.C_cancle); });
    EXPECT_EQ((Texts{d().dlg_result, d().dlg_params[0], d().dlg_params[1], d().dlg_params[2]}),
              (Texts{"", "", "", ""}));
}

TEST_F(StatementDialogTest, RankingAnswersConditionsAndFlags) {
    drive<F_inputA13>("F_inputA13", [](F_inputA13& f) { t::click(f.C_ok); });
    EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2, d().dlg_params[0], d().dlg_params[1], d().dlg_params[2],
                     d().dlg_params[3]}),
              (Texts{" ", "進出貨量", "40", "10", "1 ", "005"}));

    struct Case {
        const char* name;
        std::function<void(F_inputA13&)> set;
        Texts params;  // dlg_params 1..3
    };
    const Case cases[] = {
        {"or ascending 12",
         [](F_inputA13& f) {
             t::click(f.Opt(1));
             t::click(f.Opt(3));
             f.T_num.set_text("12");
         },
         {"10", "1 ", "1112"}},
        {"not a number of places", [](F_inputA13& f) { f.T_num.set_text("abc"); }, {"10", "1 ", "005"}},
        {"empty places", [](F_inputA13& f) { f.T_num.set_text(""); }, {"10", "1 ", "005"}},
        {"operators",
         [](F_inputA13& f) {
             pick(f.Cb_par(3), "<>");
             retype(f.Cb_par(1), "Vc");
             pick(f.Cb_par(4), "<");
             pick(f.Cb_par(2), "Vz");
         },
         {"6Vc", "5Vz", "005"}},
    };
    for (const Case& c : cases) {
        drive<F_inputA13>("F_inputA13", [&](F_inputA13& f) {
            c.set(f);
            t::click(f.C_ok);
        });
        EXPECT_EQ((Texts{d().dlg_params[1], d().dlg_params[2], d().dlg_params[3]}), c.params) << c.name;
    }
    drive<F_inputA13>("F_inputA13", [](F_inputA13& f) { t::click(f.C_cancle); });
    EXPECT_EQ((Texts{d().dlg_result, d().dlg_result2, d().dlg_params[0], d().dlg_params[3]}), (Texts{"", "", "", ""}));
}

TEST_F(StatementDialogTest, StatementDialogsOpenReadable) {
    d().dlg_spec = scalar_names();
    d().dlg_title = list_str_names();
    for (const char* name : {"F_inputA29", "F_inputA30", "F_inputA31", "F_inputA32", "F_inputA33", "F_input53",
                             "F_inputA6", "F_inputA8", "F_inputA11", "F_inputA12", "F_inputA13"}) {
        t::on_modal(name, [](ui::Form& f) {
            EXPECT_TRUE(f.caption() == "輸入" || f.name() == "F_input53") << f.name();
            test::expect_readable(f);
            f.unload();
        });
        ui::show_form_modal(name);
    }
}
