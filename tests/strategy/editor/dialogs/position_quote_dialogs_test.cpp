#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_input51.h"
#include "strategy/editor/dialogs/f_input54.h"
#include "strategy/editor/dialogs/f_input57.h"
#include "strategy/editor/dialogs/f_input58.h"
#include "strategy/editor/dialogs/f_input61.h"
#include "strategy/editor/dialogs/f_input64.h"
#include "strategy/editor/dialogs/f_input66.h"
#include "strategy/editor/dialogs/f_input67.h"
#include "strategy/editor/dialogs/f_input68.h"
#include "strategy/editor/dialogs/f_input71.h"
#include "strategy/editor/dialogs/f_inputa41.h"
#include "strategy/editor/dialogs/f_inputa44.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/program.h"
#include "strategy/program/variables.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
using strategy::test::pick;
namespace t = ui::test;

namespace {

constexpr const char* kScalars = "Va|Vb|Vc|Vd|Ve|Vf|Vg|Vh|Vi|Vj|Vk|Vl|Vm|Vn|Vo|Vp|Vq|Vr|Vs|Vt|Vu|Vv|Vw|Vx|Vy|Vz";

class PositionQuoteDialogTest : public test::DialogTest {
protected:
    // The opener's inputs of the value-list dialogs.
    static void value_inputs(const std::string& custom_names) {
        d().dlg_spec = kScalars;
        d().dlg_result = custom_names;
    }
    // Confirms; when a message is expected it is answered and must be the one
    // shown (the dialog then stays open and is cancelled).
    static void confirm(ParamDialog& f, const std::string& message) {
        const std::size_t shown = t::messages().size();
        if (!message.empty()) t::answer_next_message(ui::Button::ok);
        t::click(f.C_ok);
        if (message.empty()) {
            EXPECT_EQ(t::messages().size(), shown);
            return;
        }
        ASSERT_EQ(t::messages().size(), shown + 1);
        EXPECT_EQ(t::messages().back().text, message);
        EXPECT_TRUE(f.visible());
        t::click(f.C_cancle);
    }
};

}  // namespace

TEST_F(PositionQuoteDialogTest, SystemParameterAnswersTheChosenNumber) {
    drive<F_input57>("F_input57", [](F_input57& f) {
        EXPECT_EQ(items(f.Cb1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "1");
    drive<F_input57>("F_input57", [](F_input57& f) {
        pick(f.Cb1, "6");
        t::press_key(f.Cb1, 13);
    });
    EXPECT_EQ(d().dlg_result, "6");
    drive<F_input57>("F_input57", [](F_input57& f) { t::press_key(f.Cb1, 27); });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(PositionQuoteDialogTest, HistoryVariableListsBarsVariablesAndCustomNames) {
    d().dlg_spec = "變數1";
    drive<F_input61>("F_input61", [](F_input61& f) {
        EXPECT_EQ(items(f.Cb1).size(), 35u);
        EXPECT_EQ(items(f.Cb2).size(), 36u);
        EXPECT_EQ(f.window_widget()->focusWidget(), f.Cb2.widget());
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "前1");
    EXPECT_EQ(d().dlg_result2, "Va");

    d().dlg_spec = "變數1/甲/up";
    drive<F_input61>("F_input61", [](F_input61& f) {
        const auto bars = items(f.Cb1);
        ASSERT_EQ(bars.size(), 37u);
        EXPECT_EQ(bars[34], "Vz");
        EXPECT_EQ(bars[35], "_甲#");
        const auto vars = items(f.Cb2);
        ASSERT_EQ(vars.size(), 38u);
        EXPECT_EQ(vars[35], "S10$");
        EXPECT_EQ(vars[36], "甲#");
        pick(f.Cb1, "_up#");
        pick(f.Cb2, "S2$");
        t::press_key(f.Cb2, 13);
    });
    EXPECT_EQ(d().dlg_result, "_up#");
    EXPECT_EQ(d().dlg_result2, "S2$");
}

TEST_F(PositionQuoteDialogTest, CustomVariableNameIsCheckedBeforeItIsAnswered) {
    d().dlg_spec = "變數1/甲";
    drive<F_input68>("F_input68", [](F_input68& f) {
        EXPECT_EQ(items(f.Cb1), std::vector<std::string>{"甲"});
        EXPECT_EQ(f.Cb1.text(), "變數1");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "變數1");
    drive<F_input68>("F_input68", [](F_input68& f) {
        pick(f.Cb1, "甲");
        t::press_key(f.Cb1, 13);
    });
    EXPECT_EQ(d().dlg_result, "甲");
    drive<F_input68>("F_input68", [](F_input68& f) {
        f.Cb1.set_text("");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "");  // the opener's cancel

    const struct {
        const char* name;
        const char* message;
    } refused[] = {
        {" 甲", "變數名稱請勿使用空白字元"},  {"a b", "變數名稱請勿使用空白字元"},
        {"a/b", "變數名稱請勿使用 [/] 字元"}, {"a#", "變數名稱請勿使用 [#] 字元"},
        {"a|b", "變數名稱請勿使用 [|] 字元"}, {"abcdefghijklmnopqrstu", "變數名稱不可超過20個字元"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        drive<F_input68>("F_input68", [&](F_input68& f) {
            f.Cb1.set_text(c.name);
            confirm(f, c.message);
        });
        EXPECT_EQ(d().dlg_result, "");
    }
}

TEST_F(PositionQuoteDialogTest, CounterReadsEntriesOrWholeNumbers) {
    value_inputs("up");
    d().dlg_title = "單K計數器";
    drive<F_input51>("F_input51", [](F_input51& f) {
        EXPECT_EQ(f.L_title.caption(), "單K計數器");
        EXPECT_TRUE(f.Chk1.checked());
        EXPECT_FALSE(f.Cb1.enabled());
        EXPECT_FALSE(f.Cb2.enabled());
        EXPECT_EQ(items(f.Cb3).size(), 27u);
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "971118");
    EXPECT_EQ(d().dlg_params[1], "1145");
    EXPECT_EQ(d().dlg_params[2], "0");
    EXPECT_EQ(d().dlg_params[3], "1");

    value_inputs("up");
    drive<F_input51>("F_input51", [](F_input51& f) {
        t::click(f.Chk1);
        EXPECT_TRUE(f.Cb1.enabled());
        EXPECT_TRUE(f.Cb2.enabled());
        f.Cb1.set_text("1000101");
        f.Cb2.set_text("12.6");
        pick(f.Cb3, "up#");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "1000101");
    EXPECT_EQ(d().dlg_params[1], "13");
    EXPECT_EQ(d().dlg_params[2], "up#");
    EXPECT_EQ(d().dlg_params[3], "0");

    for (const char* bad : {"abc", "1e12", "Vab"}) {
        SCOPED_TRACE(bad);
        value_inputs("");
        d().dlg_params[2] = "kept";
        drive<F_input51>("F_input51", [&](F_input51& f) {
            pick(f.Cb1, "Vc");
            f.Cb3.set_text(bad);
            confirm(f, "資料輸入錯誤，請檢查確認!!");
        });
        EXPECT_EQ(d().dlg_result, "");
        EXPECT_EQ(d().dlg_params[2], "kept");
    }

    value_inputs("");
    d().dlg_title = "K線序號";
    drive<F_input51>("F_input51", [](F_input51& f) {
        EXPECT_FALSE(f.Cb3.visible());
        EXPECT_FALSE(f.Label3.visible());
        t::press_key(f.Cb1, 13);
    });
    EXPECT_EQ(d().dlg_params[2], "0");
}

TEST_F(PositionQuoteDialogTest, QuoteDialogsAnswerTheirLists) {
    drive<F_input58>("F_input58", [](F_input58& f) {
        EXPECT_EQ(items(f.Cb1).size(), 10u);
        EXPECT_EQ(items(f.Cb2).size(), 11u);
        EXPECT_EQ(items(f.Cb3).size(), 6u);
        t::press_key(f.Cb2, 13);
    });
    EXPECT_EQ(d().dlg_result, " ");
    EXPECT_EQ(d().dlg_result2, "日");
    EXPECT_EQ(d().dlg_extra[0], "850");
    EXPECT_EQ(d().dlg_extra[1], "4.收盤價");

    drive<F_input58>("F_input58", [](F_input58& f) {
        pick(f.Cb1, "前3");
        pick(f.Cb2, "15分");
        f.T_tme.set_text("930");
        pick(f.Cb3, "6.漲跌");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "前3");
    EXPECT_EQ(d().dlg_result2, "15分");
    EXPECT_EQ(d().dlg_extra[0], "930");
    EXPECT_EQ(d().dlg_extra[1], "6.漲跌");

    // Leaving the time box with letters in it (the toolkit's focus-out
    // event, which a window without the desktop's focus does not get).
    drive<F_input58>("F_input58", [](F_input58& f) {
        f.T_tme.set_text("9點");
        t::answer_next_message(ui::Button::ok);
        f.Cb3.set_focus();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f.T_tme.widget(), &out);
        ASSERT_FALSE(t::messages().empty());
        EXPECT_EQ(t::messages().back().text, "K線時間必須是數字!!");
        EXPECT_EQ(f.window_widget()->focusWidget(), f.T_tme.widget());
        f.T_tme.set_text("850");
        t::click(f.C_cancle);
    });
    EXPECT_EQ(d().dlg_result, "");

    drive<F_input67>("F_input67", [](F_input67& f) {
        EXPECT_EQ(items(f.Cb1).size(), 10u);
        pick(f.Cb1, "前1");
        pick(f.Cb3, "5.成交量");
        t::press_key(f.Cb1, 13);
    });
    EXPECT_EQ(d().dlg_result, "前1");
    EXPECT_EQ(d().dlg_result2, "5.成交量");
}

TEST_F(PositionQuoteDialogTest, TechnicalLineMarksCustomPositionsByTheirPlace) {
    drive<F_input71>("F_input71", [](F_input71& f) {
        EXPECT_EQ(items(f.Cb1).size(), 36u);
        EXPECT_EQ(items(f.Cb2).size(), 35u);
        t::press_key(f.Cb2, 13);
    });
    EXPECT_EQ(d().dlg_result, " ");
    EXPECT_EQ(d().dlg_result2, "1");
    const struct {
        const char* position;
        const char* answer;
    } cases[] = {{"Vd", "Vd"}, {"前9", "前9"}, {"up", "up#"}, {"Vol", "Vol#"}, {"前高", "前高#"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        d().dlg_result = "up/Vol/前高";
        drive<F_input71>("F_input71", [&](F_input71& f) {
            pick(f.Cb1, c.position);
            pick(f.Cb2, "Vb");
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_result, c.answer);
        EXPECT_EQ(d().dlg_result2, "Vb");
    }
}

TEST_F(PositionQuoteDialogTest, WaveDialogChecksWavesThenJudgingParameter) {
    value_inputs("up");
    drive<F_inputA44>("F_inputA44", [](F_inputA44& f) {
        EXPECT_EQ(items(f.Cb2).size(), 5u + 27u);
        EXPECT_EQ(items(f.Cb3).size(), 3u + 27u);
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "高點");
    EXPECT_EQ(d().dlg_params[1], "1");
    EXPECT_EQ(d().dlg_params[2], "4");
    EXPECT_EQ(d().dlg_params[3], "1.最高價");
    EXPECT_EQ(d().dlg_params[4], "日");

    value_inputs("up");
    drive<F_inputA44>("F_inputA44", [](F_inputA44& f) {
        pick(f.Cb1, "低點");
        pick(f.Cb2, "up#");
        f.Cb3.set_text("2.5");
        pick(f.Cb4, "2,最低價");
        pick(f.Cb5, "週");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "低點");
    EXPECT_EQ(d().dlg_params[1], "up#");
    EXPECT_EQ(d().dlg_params[2], "2.5");
    EXPECT_EQ(d().dlg_params[3], "2,最低價");
    EXPECT_EQ(d().dlg_params[4], "週");

    value_inputs("");
    drive<F_inputA44>("F_inputA44", [this](F_inputA44& f) {
        f.Cb3.set_text("abc");
        confirm(f, "判定參數位必須是數字!!");
    });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(PositionQuoteDialogTest, PositionChecksOnlyTheChosenItemsEntryNumber) {
    const std::string gap(31, ' ');
    value_inputs("");
    d().dlg_params[1] = "left over";
    drive<F_input54>("F_input54", [](F_input54& f) {
        EXPECT_EQ(f.Cb.size(), 7);
        EXPECT_EQ(items(f.Cb(0)).size(), 26u);
        EXPECT_TRUE(f.Opt1(0).value());
        t::press_key(f.Opt1(0), 13);
    });
    EXPECT_EQ(d().dlg_result, "0平均成本價位");
    EXPECT_EQ(d().dlg_params[1], "1");

    const struct {
        int item;
        int field;
        const char* count;
        std::string result;
        const char* param;
        const char* message;
    } cases[] = {
        {11, 6, "Vc", "B第" + gap + "次交易最大獲利", "Vc", ""},
        {4, 0, "3", "4第" + gap + "次成本價位", "3", ""},
        {9, 5, "up#", "9第" + gap + "次建倉暫結績效", "up#", ""},
        {2, 0, "abc", "2倉位多空", "1", ""},  // only the chosen item's field is read
        {10, 6, "abc", "A總暫結績效", "1", ""},
        {4, 0, "x", "", "", "次數必須是數字!!"},
        {11, 6, "", "", "", "次數必須是數字!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        value_inputs("up");
        drive<F_input54>("F_input54", [&](F_input54& f) {
            t::click(f.Opt1(c.item));
            f.Cb(c.field).set_text(c.count);
            confirm(f, c.message);
        });
        EXPECT_EQ(d().dlg_result, c.result);
        if (*c.param) {
            EXPECT_EQ(d().dlg_params[1], c.param);
        }
    }
}

TEST_F(PositionQuoteDialogTest, TradeSignalChecksLotsAndPriceAndMarksVariableRemarks) {
    const struct {
        const char* kind;
        const char* lots;
        const char* price;
        const char* remark;
        const char* message;
        const char* answers[4];
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "", {"1.多單建倉", "1", "收盤價", ""}},
        {"3.多單平倉", "全數", nullptr, nullptr, "", {"3.多單平倉", "全數", "收盤價", ""}},
        {"4.空單平倉", "Vc", "最低價", "Vc", "", {"4.空單平倉", "Vc", "最低價", "&Vc"}},
        {"2.空單建倉", "2", "101.5", "S10$", "", {"2.空單建倉", "2", "101.5", "&S10$"}},
        {nullptr, "up#", "up#", "up#", "", {"1.多單建倉", "up#", "up#", "up#"}},
        {nullptr, nullptr, "Vz", "停損出場", "", {"1.多單建倉", "1", "Vz", "停損出場"}},
        {"1.多單建倉", "全數", nullptr, nullptr, "操作口數必須是數字!!", {}},
        {"2.空單建倉", "abc", nullptr, nullptr, "操作口數必須是數字!!", {}},
        {nullptr, nullptr, "abc", nullptr, "參考價位必須是數字!!", {}},
        {nullptr, nullptr, "價", nullptr, "參考價位必須是數字!!", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message) + (c.lots ? c.lots : ""));
        value_inputs("up");
        d().dlg_result2 = std::string(kScalars) + "|S1$|S2$|S3$|S4$|S5$|S6$|S7$|S8$|S9$|S10$";
        drive<F_inputA41>("F_inputA41", [&](F_inputA41& f) {
            EXPECT_EQ(items(f.Cb2).size(), 1u + 27u);
            EXPECT_EQ(items(f.Cb4).size(), 37u);
            if (c.kind) pick(f.Cb1, c.kind);
            if (c.lots) f.Cb2.set_text(c.lots);
            if (c.price) f.Cb3.set_text(c.price);
            if (c.remark) f.Cb4.set_text(c.remark);
            confirm(f, c.message);
        });
        EXPECT_EQ(d().dlg_result, *c.message ? "" : c.answers[0]);
        if (*c.message) continue;
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(d().dlg_params[static_cast<std::size_t>(i)], c.answers[i]);
    }
}

TEST_F(PositionQuoteDialogTest, TriggerChecksAndAnswersOnlyTheChosenRow) {
    const struct {
        int row;
        const char* field;  // Cb3, Cb5, Cb6 or Cb10 is typed into
        const char* text;
        const char* message;
        const char* answers[4];
    } cases[] = {
        {0, nullptr, nullptr, "", {"0", "單一筆單", "虧損", "30"}},
        {1, nullptr, nullptr, "", {"1", "大於", "7000", "0"}},
        {2, nullptr, nullptr, "", {"2", "10", "高點下跌", "30"}},
        {3, "Cb10", "Vd", "", {"3", "大於", "Vd", "0"}},
        {1, "Cb3", "abc", "", {"1", "大於", "7000", "0"}},  // row 0's field is not read
        {0, "Cb3", "x", "點數必須是數字!!", {}},
        {2, "Cb6", "abc", "K線數必須是數字!!", {}},
        {3, "Cb10", "", "均線必須是數字!!", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        value_inputs("up");
        drive<F_input64>("F_input64", [&](F_input64& f) {
            t::click(f.Opt1(c.row));
            ui::ComboBox* rows[4] = {&f.Cb1, &f.Cb4, &f.Cb6, &f.Cb9};
            for (int r = 0; r < 4; ++r) EXPECT_EQ(rows[r]->enabled(), r == c.row);
            if (c.field) {
                std::string name = c.field;
                ui::ComboBox& box = name == "Cb3" ? f.Cb3 : name == "Cb6" ? f.Cb6 : f.Cb10;
                box.set_text(c.text);
            }
            if (c.row == 2 && *c.message) f.Cb8.set_text("also bad");  // only the first message shows
            confirm(f, c.message);
        });
        EXPECT_EQ(d().dlg_result, *c.message ? "" : c.answers[0]);
        if (*c.message) continue;
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(d().dlg_params[static_cast<std::size_t>(i)], c.answers[i]);
    }
}

TEST_F(PositionQuoteDialogTest, OrderTakesSystemVariablesOrNumbers) {
    value_inputs("");
    drive<F_input66>("F_input66", [](F_input66& f) {
        EXPECT_EQ(items(f.Cb1).size(), 26u);
        EXPECT_EQ(items(f.Cb2).size(), 27u);
        EXPECT_EQ(f.Cb2.list(0), "系統");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "TX  台指期");
    EXPECT_EQ(d().dlg_params[1], "10");
    EXPECT_EQ(d().dlg_params[2], "1");
    EXPECT_EQ(d().dlg_params[3], "1");
    EXPECT_EQ(d().dlg_params[4], "0");

    value_inputs("up");
    drive<F_input66>("F_input66", [](F_input66& f) {
        pick(f.Cb0, "MTX 小台指期");
        f.Cb1.set_text("系統");
        t::click(f.Chk_market);
        EXPECT_TRUE(f.Cb1.enabled());
        pick(f.Cb2, "up#");
        t::click(f.Chk_type);
        t::press_key(f.Cb0, 13);
    });
    EXPECT_EQ(d().dlg_result, "MTX 小台指期");
    EXPECT_EQ(d().dlg_params[1], "系統");
    EXPECT_EQ(d().dlg_params[2], "0");
    EXPECT_EQ(d().dlg_params[3], "up#");
    EXPECT_EQ(d().dlg_params[4], "1");

    for (const char* field : {"Cb1", "Cb2"}) {
        value_inputs("");
        drive<F_input66>("F_input66", [&](F_input66& f) {
            (std::string(field) == "Cb1" ? f.Cb1 : f.Cb2).set_text("x");
            confirm(f, "X軸必須是數字!!");
        });
        EXPECT_EQ(d().dlg_result, "");
    }
}

TEST_F(PositionQuoteDialogTest, EveryDialogOpensReadable) {
    for (const char* name : {"F_input51", "F_input54", "F_input57", "F_input58", "F_input61", "F_input64", "F_input66",
                             "F_input67", "F_input68", "F_input71", "F_inputA41", "F_inputA44"}) {
        SCOPED_TRACE(name);
        value_inputs("up");
        d().dlg_title = "單K計數器";
        t::on_modal(name, [](ui::Form& f) {
            EXPECT_EQ(f.caption(), "輸入");
            test::expect_readable(f);
            f.unload();
        });
        ui::show_form_modal(name);
    }
}

TEST_F(PositionQuoteDialogTest, PositionLinesShowTheEntryNumberInsideTheCaption) {
    value_inputs("");
    drive<F_input54>("F_input54", [](F_input54& f) {
        const QImage img = f.client_widget()->grab().toImage();
        EXPECT_TRUE(
            t::save_png(f, (QCoreApplication::applicationDirPath() + "/strategy_position_dialog.png").toStdString()));
        const double scale = img.width() / (f.client_width() / 15.0);
        // Dark pixels in a box of twips.
        const auto ink = [&](double left, double top, double width, double height) {
            int dark = 0;
            for (int y = static_cast<int>(top / 15 * scale); y < (top + height) / 15 * scale && y < img.height(); ++y)
                for (int x = static_cast<int>(left / 15 * scale); x < (left + width) / 15 * scale && x < img.width();
                     ++x)
                    if (qGray(img.pixel(x, y)) < 100) ++dark;
            return dark;
        };
        ui::OptionButton& line = f.Opt1(4);  // 第 [Cb(0)] 次成本價位
        ui::ComboBox& box = f.Cb(0);
        EXPECT_EQ(box.top(), line.top());
        // "第" before the box, the rest of the caption after it, and the
        // box's "1" inside it.
        EXPECT_GT(ink(line.left(), line.top(), box.left() - line.left(), line.height()), 10);
        EXPECT_GT(ink(box.left() + box.width(), line.top(), 1500, line.height()), 20);
        EXPECT_GT(ink(box.left(), box.top(), box.width() / 2, box.height()), 5);
        // A line without an entry number has nothing where the box would be.
        ui::OptionButton& plain = f.Opt1(3);  // 口數
        EXPECT_EQ(ink(box.left() + 600, plain.top(), 600, plain.height()), 0);
        f.unload();
    });
}

TEST_F(PositionQuoteDialogTest, RealDialogsFeedTheBuilders) {
    const Program program{std::vector<std::string>{"270up"}};
    const VarNames names;
    const auto build = [&](int code) { return build_hi_token(code, {program, names}); };

    test::on_dialog<F_input54>("F_input54", [](F_input54& f) {
        EXPECT_EQ(items(f.Cb(6)).back(), "up#");
        t::click(f.Opt1(11));
        pick(f.Cb(6), "Vc");
        t::click(f.C_ok);
    });
    BuilderResult r = build(242);
    EXPECT_EQ(r.token, "242B第" + std::string(31, ' ') + "次交易最大獲利/Vc");
    EXPECT_EQ(r.display, "目前部位( 第 Vc 次交易最大獲利 )");

    test::on_dialog<F_inputA41>("F_inputA41", [](F_inputA41& f) {
        pick(f.Cb1, "1.多單建倉");
        f.Cb2.set_text("2");
        f.Cb3.set_text("100");
        pick(f.Cb4, "Va");
        t::click(f.C_ok);
    });
    r = build(250);
    EXPECT_EQ(r.token, "2501.多單建倉/2/100/&Va");
    EXPECT_EQ(r.display, "操作訊號( 多單建倉 , 2口 , 100 , Va )");

    test::on_dialog<F_input58>("F_input58", [](F_input58& f) { t::click(f.C_ok); });
    r = build(256);
    EXPECT_EQ(r.token, "2560/L/850/4.收盤價");
    EXPECT_EQ(r.display, "日_850_收盤價");

    test::on_dialog<F_input51>("F_input51", [](F_input51& f) {
        EXPECT_EQ(f.L_title.caption(), "K線序號");
        EXPECT_FALSE(f.Cb3.visible());
        t::click(f.Chk1);
        f.Cb2.set_text("930");
        t::click(f.C_ok);
    });
    r = build(240);
    EXPECT_EQ(r.token, "240971118/930/0");
    EXPECT_EQ(r.display, "K線序號( 971118 , 930 )");

    test::on_dialog<F_input57>("F_input57", [](F_input57& f) {
        pick(f.Cb1, "4");
        t::click(f.C_ok);
    });
    r = build(254);
    EXPECT_EQ(r.token, "2544");
    EXPECT_EQ(r.display, "系統參數( 4 )");

    test::on_dialog<F_input54>("F_input54", [](F_input54& f) { t::click(f.C_cancle); });
    EXPECT_EQ(build(242).cancel, -1);
}
