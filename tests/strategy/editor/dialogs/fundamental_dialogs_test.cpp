#include <gtest/gtest.h>

#include <QImage>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_input44.h"
#include "strategy/editor/dialogs/f_input45.h"
#include "strategy/editor/dialogs/f_inputa24.h"
#include "strategy/editor/dialogs/f_inputa25.h"
#include "strategy/editor/dialogs/f_inputa26.h"
#include "strategy/editor/dialogs/f_inputa28.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/program.h"
#include "strategy/program/variables.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
using strategy::test::on_dialog;
using strategy::test::pick;
namespace t = ui::test;

namespace {

using FundamentalDialogTest = test::DialogTest;

}  // namespace

TEST_F(FundamentalDialogTest, SupportLinesAnswerKindAndLineFlags) {
    struct Case {
        bool week;
        bool lines[3];
        const char* answers[4];
    };
    const Case cases[] = {
        {false, {true, true, true}, {"1", "1", "1", "1"}},
        {true, {false, false, true}, {"2", "0", "0", "1"}},
        {false, {false, false, false}, {"1", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        drive<F_inputA24>("F_inputA24", [&](F_inputA24& f) {
            EXPECT_TRUE(f.Opt1.value());
            if (c.week) t::click(f.Opt2);
            ui::CheckBox* checks[] = {&f.Chk1, &f.Chk2, &f.Chk3};
            for (int i = 0; i < 3; ++i)
                if (!c.lines[i]) t::click(*checks[i]);
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_result, c.answers[0]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d().dlg_params[static_cast<std::size_t>(i)], c.answers[i + 1]);
    }
    drive<F_inputA24>("F_inputA24", [](F_inputA24& f) { t::press_key(f.Opt1, 27); });
    EXPECT_EQ(d().dlg_result, "");
    EXPECT_EQ(d().dlg_params[0], "0");
}

TEST_F(FundamentalDialogTest, ConsolidationChecksDistanceThenWidth) {
    struct Case {
        const char* distance;
        const char* width;
        const char* message;  // "" answers
        const char* result;
        const char* result2;
    };
    const Case cases[] = {
        {nullptr, nullptr, "", "40", "12"},
        {"249", "Vc", "", "249", "903"},
        {"-3", "Vz", "", "-3", "926"},
        {"12.5", "13.5", "", "12", "14"},
        {"250", "12", "欄位資料必須小於250，請檢查確認!!", "", ""},
        {"40", "abc", "欄位資料輸入錯誤，請檢查確認!!", "", ""},
        {"40", "V", "欄位資料輸入錯誤，請檢查確認!!", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        drive<F_inputA25>("F_inputA25", [&](F_inputA25& f) {
            EXPECT_EQ(f.Cb1.text(), "日");
            EXPECT_EQ(items(f.Cb1).size(), 11u);
            if (c.distance) f.Cb2.set_text(c.distance);
            if (c.width) f.Cb3.set_text(c.width);
            if (*c.message) t::answer_next_message(ui::Button::ok);
            t::press_key(f.Cb2, 13);
            if (*c.message) {
                EXPECT_EQ(t::messages().back().text, c.message);
                EXPECT_EQ(f.Cb2.text(), c.distance);  // entries kept
                t::click(f.C_cancle);
            }
        });
        EXPECT_EQ(d().dlg_result, c.result);
        EXPECT_EQ(d().dlg_result2, c.result2);
        EXPECT_EQ(d().dlg_extra[0], *c.message ? "" : "日");
        d().dlg_extra[0].clear();
    }
}

TEST_F(FundamentalDialogTest, RevenueAnswersMonthAndFigure) {
    drive<F_inputA26>("F_inputA26", [](F_inputA26& f) {
        EXPECT_EQ(items(f.Cb1).front(), "前1");
        EXPECT_EQ(items(f.Cb2).size(), 5u);
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "前1");
    EXPECT_EQ(d().dlg_result2, "月營收");
    drive<F_inputA26>("F_inputA26", [](F_inputA26& f) {
        pick(f.Cb1, "Vd");
        pick(f.Cb2, "月營收_去年同月比較%");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "Vd");
    EXPECT_EQ(d().dlg_result2, "月營收_去年同月比較%");
}

TEST_F(FundamentalDialogTest, MoneyFlowMarksCustomNames) {
    drive<F_inputA28>("F_inputA28", [](F_inputA28& f) { t::click(f.C_ok); });
    EXPECT_EQ(d().dlg_result, " ");
    EXPECT_EQ(d().dlg_result2, "日");
    EXPECT_EQ(d().dlg_params[0], "1");
    EXPECT_EQ(d().dlg_params[1], "14");

    d().dlg_result = "up/k";
    drive<F_inputA28>("F_inputA28", [](F_inputA28& f) {
        EXPECT_EQ(items(f.Cb3).back(), "k");
        t::click(f.Opt2);
        pick(f.Cb1, "up");
        pick(f.Cb2, "週");
        pick(f.Cb3, "k");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "up#");
    EXPECT_EQ(d().dlg_result2, "週");
    EXPECT_EQ(d().dlg_params[0], "2");
    EXPECT_EQ(d().dlg_params[1], "k#");

    // Without names handed in, no text is marked.
    d().dlg_result = "";
    drive<F_inputA28>("F_inputA28", [](F_inputA28& f) {
        f.Cb3.set_text("k");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_params[1], "k");
}

// The builders read what the real dialogs answer.
TEST_F(FundamentalDialogTest, BuildersTakeTheDialogsAnswers) {
    Program program{std::vector<std::string>{"270up|008|0251"}};
    VarNames names;
    on_dialog<F_inputA25>("F_inputA25", [](F_inputA25& f) {
        f.Cb3.set_text("Vc");
        t::click(f.C_ok);
    });
    BuilderResult r = build_hi_token(202, {program, names});
    EXPECT_EQ(r.token, "2020L040903");
    EXPECT_EQ(r.display, "日_盤整區塊( 距離 <= 40 , 寬度 >= Vc )");

    on_dialog<F_inputA28>("F_inputA28", [](F_inputA28& f) {
        pick(f.Cb1, "up");
        t::click(f.C_ok);
    });
    r = build_hi_token(209, {program, names});
    EXPECT_EQ(r.token, "209#L1014[up");

    on_dialog<F_inputA25>("F_inputA25", [](F_inputA25& f) {
        f.Cb2.set_text("-3");
        t::click(f.C_ok);
    });
    t::answer_next_message(ui::Button::ok);
    EXPECT_EQ(build_hi_token(202, {program, names}).cancel, -1);
    EXPECT_EQ(t::messages().back().text, "參數必須介於0到999之間!!");
}

TEST_F(FundamentalDialogTest, CustomIndicatorAnswersRowAndName) {
    drive<F_input44>("F_input44", [](F_input44& f) {
        EXPECT_EQ(f.L_title.caption(), "自訂技術指標");
        pick(f.Cb1, "3");
        t::type(f.Text1, "我的長指標名稱");  // the four-character hint is advice only
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "3");
    EXPECT_EQ(d().dlg_params[1], "3");
    EXPECT_EQ(d().dlg_params[2], "我的長指標名稱");
    drive<F_input44>("F_input44", [](F_input44& f) { t::press_key(f.Cb1, 27); });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(FundamentalDialogTest, SystemIndicatorShowsRowsOfTheChoiceAndAnswersAllThree) {
    drive<F_input45>("F_input45", [](F_input45& f) {
        EXPECT_EQ(f.Cb2.text(), "1.KD");
        EXPECT_TRUE(f.T_par(0).visible());
        EXPECT_FALSE(f.T_par(1).visible());
        EXPECT_EQ(f.L_par(0).caption(), "參數");
        EXPECT_EQ(f.T_par(0).text(), "9");
        pick(f.Cb2, "2.MACD");
        EXPECT_TRUE(f.T_par(2).visible());
        EXPECT_EQ(f.L_par(2).caption(), "慢速線");
        pick(f.Cb2, "1.KD");  // rows 1 and 2 hidden, their texts kept
        EXPECT_FALSE(f.T_par(2).visible());
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "1");
    EXPECT_EQ(d().dlg_params[2], "1.KD");
    EXPECT_EQ(d().dlg_params[3], "9");
    EXPECT_EQ(d().dlg_params[4], "10");
    EXPECT_EQ(d().dlg_params[5], "20");

    drive<F_input45>("F_input45", [](F_input45& f) {
        pick(f.Cb2, "10.DMI");
        EXPECT_EQ(f.T_par(0).text(), "15");
        pick(f.Cb2, "8.OBV");
        for (int i = 0; i < F_input45::kRows; ++i) EXPECT_FALSE(f.T_par(i).visible());
        pick(f.Cb1, "2");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_params[2], "8.OBV");
    EXPECT_EQ(d().dlg_params[3], "15");

    // The statement made of these answers.
    Program program;
    VarNames names;
    on_dialog<F_input45>("F_input45", [](F_input45& f) {
        pick(f.Cb2, "2.MACD");
        t::click(f.C_ok);
    });
    const BuilderResult r = build_hi_token(222, {program, names});
    EXPECT_EQ(r.token, "2221/2.MACD/10/10/20");
    EXPECT_EQ(r.display, "設定系統指標[ #1 , MACD , 參數1: 10 , 參數2: 10 , 參數3: 20 ]");
}

TEST_F(FundamentalDialogTest, DialogsOpenReadable) {
    for (const char* name : {"F_inputA24", "F_inputA25", "F_inputA26", "F_inputA28", "F_input44", "F_input45"}) {
        t::on_modal(name, [](ui::Form& f) {
            EXPECT_EQ(f.caption(), "輸入");
            test::expect_readable(f);
            f.unload();
        });
        ui::show_form_modal(name);
    }
    // The wide figure list shows its longest name whole: dark ink reaches
    // past the middle of the list's box.
    drive<F_inputA26>("F_inputA26", [](F_inputA26& f) {
        pick(f.Cb2, "月營收_去年同月比較%");
        const QImage img = f.client_widget()->grab().toImage();
        const int y = static_cast<int>((f.Cb2.top() + f.Cb2.height() / 2) / 15);
        const int mid = static_cast<int>((f.Cb2.left() + f.Cb2.width() / 2) / 15);
        int ink_right = 0;
        for (int x = mid; x < static_cast<int>((f.Cb2.left() + f.Cb2.width()) / 15) - 20; ++x)
            for (int dy = -4; dy <= 4; ++dy)
                if (QColor(img.pixel(x, y + dy)).lightness() < 80) ++ink_right;
        EXPECT_GT(ink_right, 5);
        f.unload();
    });
}
