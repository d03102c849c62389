// The radar's array dialogs: the field rules they share, the load-array
// dialog and the dialogs of 陣列值 .. 陣列高低點, driven headless.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "common/dialog_protocol.h"
#include "radar/editor/dialogs/dialog_script.h"
#include "radar/editor/dialogs/f_array_input.h"
#include "radar/editor/dialogs/f_input14.h"
#include "radar/editor/dialogs/f_input15.h"
#include "radar/editor/dialogs/f_input16.h"
#include "radar/editor/dialogs/f_input17.h"
#include "radar/editor/dialogs/f_input18.h"
#include "radar/editor/dialogs/f_input20.h"
#include "radar/editor/dialogs/f_input21.h"
#include "radar/editor/dialogs/f_input22.h"
#include "radar/editor/dialogs/f_input23.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

using namespace radar::dialogs;
using namespace radar::test;
namespace t = ui::test;
using S = std::vector<std::string>;

namespace {

const std::string kOver = kOverLimitMessage;
const std::string kBad = kBadFieldMessage;
const std::string kOver900 = kValueOverLimitMessage;
const std::string kBelow1000 = "欄位資料必須大於-1000，請檢查確認!!";
const std::string kBelow0 = "欄位資料必須大於-1，請檢查確認!!";

// dlg_result, dlg_result2, dlg_extra 0 and 1, dlg_params 0 to 3.
S answers() {
    const auto& d = common::dialog_vars();
    return {d.dlg_result,    d.dlg_result2,   d.dlg_extra[0],  d.dlg_extra[1],
            d.dlg_params[0], d.dlg_params[1], d.dlg_params[2], d.dlg_params[3]};
}

// Opens a dialog, runs the script, presses 確定 (a refusal's message is
// answered) and cancels a dialog that stayed open. The messages shown.
template <class T>
S confirm(const char* name, std::function<void(T&)> script = {}) {
    const std::size_t before = t::messages().size();
    run<T>(name, "", "", [&](T& w) {
        if (script) script(w);
        t::answer_next_message(ui::Button::ok);
        t::click(w.C_ok);
        if (w.loaded()) t::click(w.C_cancle);
    });
    S shown;
    for (std::size_t i = before; i < t::messages().size(); ++i) shown.push_back(t::messages()[i].text);
    t::reset(false);  // drops the answer no refusal took
    return shown;
}

}  // namespace

TEST(RadarArrayFields, CellValueAndOperandFields) {
    struct Case {
        const char* kind;  // c cell, s cell keeping its sign (from 0), v value, o operand
        std::string text;
        std::string answer;  // or the refusal's message
    };
    const Case cases[] = {
        {"c", "250", "250"},
        {"c", "0", "0"},
        {"c", "-7", "7"},
        {"c", "2.5", "2"},
        {"c", "3.5", "4"},
        {"c", "Vc", "903"},
        {"c", "Vcx", "903"},
        {"c", "251", kOver},
        {"c", "99999", kOver},
        {"c", "V", kBad},
        {"c", "VA", kBad},
        {"c", "Vm", kBad},
        {"c", "va", kBad},
        {"c", "", kBad},
        {"s", "-1", kBelow0},
        {"s", "251", kOver},
        {"s", "Vl", "912"},
        {"v", "900", "900"},
        {"v", "901", kOver900},
        {"v", "Va", "901"},
        {"v", "-5", "-5"},
        {"v", "-999", "-999"},
        {"v", "-1000", kBelow1000},
        {"v", "-40000", kBelow1000},
        {"o", "Vb", "9999902"},
        {"o", "-1.25", "-1.25"},
        {"o", "1.23456789", "1.234568"},
        {"o", "9999899", "9999899"},
        {"o", "9999900", kBad},
        {"o", "1e39", kBad},
        {"o", "Vm", kBad},
        {"o", "abc", kBad},
    };
    for (const Case& c : cases) {
        const std::string k = c.kind;
        const FieldRead r = k == "c"   ? read_cell_field(c.text)
                            : k == "s" ? read_signed_cell_field(c.text, 0)
                            : k == "v" ? read_value_field(c.text, kLowestFourCharacterValue)
                                       : read_operand_field(c.text);
        EXPECT_EQ(r.ok() ? r.answer : r.message, c.answer) << c.kind << " [" << c.text << "]";
    }
}

TEST_F(RadarDialogTest, LoadArrayAnswersPeriodSeriesParametersAndOutputs) {
    struct Case {
        const char* what;
        std::function<void(F_array_input&)> script;
        std::string period, item, outputs;
    };
    const Case cases[] = {
        {"defaults", {}, "1", "00開盤價", "01"},
        {"KD", [](F_array_input& w) { t::click(*w.Opt1[22]); }, "1", "22009KD", "0102"},
        {"MACD", [](F_array_input& w) { t::click(*w.Opt1[23]); }, "1", "23010010020MACD", "0102"},
        {"MTM", [](F_array_input& w) { t::click(*w.Opt1[24]); }, "1", "24015010MTM", "0102"},
        {"DMI", [](F_array_input& w) { t::click(*w.Opt1[29]); }, "1", "29010DMI", "010203"},
        {"minus 12 and halves",
         [](F_array_input& w) {
             t::click(*w.Opt1[23]);
             w.T_var1[23]->set_text("-12");
             w.T_var2[23]->set_text("9.5");
             w.T_var3[23]->set_text("10.5");
         },
         "1", "23012010010MACD", "0102"},
        {"zero",
         [](F_array_input& w) {
             t::click(*w.Opt1[25]);
             w.T_var1[25]->set_text("0");
         },
         "1", "25000RSI", "01"},
        {"no output",
         [](F_array_input& w) {
             t::click(*w.Opt1[22]);
             t::choose(*w.Cb_out[0], 0);
             t::choose(*w.Cb_out[1], 0);
         },
         "1", "22009KD", "0000"},
        {"array 10 on 120分",
         [](F_array_input& w) {
             t::choose(w.Cb_kind, 10);
             t::click(*w.Opt1[3]);
             t::choose(*w.Cb_out[0], 10);
         },
         "11", "03收盤價", "10"},
        // DMI's second and third lines go away with RSI: two digits answer
        {"DMI then RSI",
         [](F_array_input& w) {
             t::click(*w.Opt1[29]);
             t::click(*w.Opt1[25]);
             EXPECT_FALSE(w.Cb_out[1]->visible());
             EXPECT_FALSE(w.L_out[2]->visible());
             EXPECT_EQ(w.L_out[0]->caption(), "資料輸出至");
         },
         "1", "25010RSI", "01"},
    };
    for (const Case& c : cases) {
        common::dialog_vars() = {};
        const S shown = confirm<F_array_input>("F_array_input", c.script);
        EXPECT_TRUE(shown.empty()) << c.what;
        const auto& d = common::dialog_vars();
        EXPECT_EQ((S{d.dlg_result, d.dlg_result2, d.dlg_extra[0]}), (S{c.period, c.item, c.outputs})) << c.what;
    }
}

TEST_F(RadarDialogTest, LoadArrayRefusesWrongOptionsAndParameters) {
    struct Case {
        const char* what;
        std::function<void(F_array_input&)> script;
        std::string message;
    };
    const Case cases[] = {
        {"内盤量 disabled by 5分",
         [](F_array_input& w) {
             t::click(*w.Opt1[5]);
             t::choose(w.Cb_kind, 3);
         },
         "錯誤的選項，請重新設定!!"},
        {"not a number",
         [](F_array_input& w) {
             t::click(*w.Opt1[20]);
             w.T_var1[20]->set_text("abc");
         },
         "錯誤的參數，請重新設定!!"},
        {"MACD slow line checked last",
         [](F_array_input& w) {
             t::click(*w.Opt1[23]);
             w.T_var3[23]->set_text("");
         },
         "錯誤的參數，請重新設定!!"},
        // three digits in the token: bounded by the 250 bars of an array
        {"251 bars",
         [](F_array_input& w) {
             t::click(*w.Opt1[22]);
             w.T_var1[22]->set_text("251");
         },
         kOver},
        {"1000 bars",
         [](F_array_input& w) {
             t::click(*w.Opt1[22]);
             w.T_var1[22]->set_text("-1000");
         },
         kOver},
    };
    for (const Case& c : cases) {
        common::dialog_vars() = {};
        EXPECT_EQ(confirm<F_array_input>("F_array_input", c.script), S{c.message}) << c.what;
        EXPECT_EQ(common::dialog_vars().dlg_result, "") << c.what;
    }

    // The period and output lists take no typing; 日線 again enables 內盤量.
    run<F_array_input>("F_array_input", "", "", [](F_array_input& w) {
        EXPECT_EQ(w.Cb_kind.style(), ui::ComboStyle::dropdown_list);
        EXPECT_EQ(w.Cb_out[2]->style(), ui::ComboStyle::dropdown_list);
        EXPECT_EQ(w.Cb_kind.list_count(), 11);
        t::click(*w.Opt1[5]);
        t::choose(w.Cb_kind, 3);
        EXPECT_FALSE(w.Opt1[5]->enabled());
        t::choose(w.Cb_kind, 0);
        EXPECT_TRUE(w.Opt1[5]->enabled());
        t::click(w.C_ok);
    });
    EXPECT_EQ(common::dialog_vars().dlg_result2, "05內盤量");
}

TEST_F(RadarDialogTest, LoadArrayPeriodsDisableSeriesWithoutTheirData) {
    auto enabled = [](int period) {
        std::vector<int> on;
        run<F_array_input>("F_array_input", "", "", [&](F_array_input& w) {
            t::choose(w.Cb_kind, period);
            for (int i = 0; i < F_array_input::kSeries; ++i)
                if (w.Opt1[static_cast<std::size_t>(i)]->enabled()) on.push_back(i);
            EXPECT_EQ(w.T_var1[31]->enabled(), period == 0);
            t::click(w.C_cancle);
        });
        return on;
    };
    std::vector<int> all(F_array_input::kSeries), week, minute;
    for (int i = 0; i < F_array_input::kSeries; ++i) {
        all[static_cast<std::size_t>(i)] = i;
        if (i != 7 && i != 8 && i != 15 && i != 31) week.push_back(i);
        if ((i < 5 || i > 19) && i != 31 && i != 34) minute.push_back(i);
    }
    EXPECT_EQ(enabled(0), all);
    EXPECT_EQ(enabled(1), week);
    EXPECT_EQ(enabled(2), week);
    EXPECT_EQ(enabled(3), minute);
    EXPECT_EQ(enabled(10), minute);
    // 取消 and the close box answer nothing.
    run<F_array_input>("F_array_input", "", "", [](F_array_input& w) { w.unload(); });
    EXPECT_EQ(common::dialog_vars().dlg_result, "");
}

TEST_F(RadarDialogTest, ArrayDialogsAnswerTheirPresets) {
    struct Case {
        const char* name;
        S answers;  // dlg_result, dlg_result2, dlg_extra 0-1, dlg_params 0-3
    };
    const Case cases[] = {
        {"F_input14", {"01250", "", "", "", "", "", "", ""}},
        {"F_input15", {"1", "250", "D2", "1", "", "", "", ""}},
        {"F_input16", {"1", "+", "N", "", "", "1", "250", "1"}},
        {"F_input17", {"1", "1", "250", "", "", "", "", ""}},
        {"F_input18", {"1", "R", "1", "0", "", "", "", ""}},
        {"F_input19", {"1", "1", "250", "", "", "", "", ""}},
        {"F_input20", {"1", "1", "250", "0", "", "", "", ""}},
        {"F_input21", {"1", "2", "", "", "1", "-1", "2", "-2"}},
        {"F_input22", {"1", "2", "0", "", "3", "22", "-1", "1"}},
        {"F_input23", {"1", "2", "", "", "1", "250", "4", ""}},
    };
    for (const Case& c : cases) {
        common::dialog_vars() = {};
        EXPECT_TRUE(confirm<RadarDialog>(c.name).empty()) << c.name;
        EXPECT_EQ(answers(), c.answers) << c.name;

        // 取消 after a successful use: every opening empties the answer.
        run<RadarDialog>(c.name, "", "", [](RadarDialog& w) { t::click(w.C_cancle); });
        EXPECT_EQ(common::dialog_vars().dlg_result, "") << c.name;
    }
}

TEST_F(RadarDialogTest, ArrayDialogsAnswerEditedFields) {
    struct Case {
        const char* name;
        std::function<void(ui::Form&)> script;
        S answers;
    };
    auto as = [](auto f) { return f; };
    const Case cases[] = {
        {"F_input14",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input14&>(f);
             t::choose(w.Cb1, 9);
             w.Cb2.set_text("Va");
         }),
         {"10901", "", "", "", "", "", "", ""}},
        {"F_input14",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input14&>(f);
             t::choose(w.Cb1, 2);
             w.Cb2.set_text("5");
         }),
         {"035", "", "", "", "", "", "", ""}},
        {"F_input15",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input15&>(f);
             t::click(w.Opt2);
             t::click(w.Chk1);
             EXPECT_FALSE(w.Cb1.enabled());
             w.Cb2.set_text("200");
             w.Cb3.set_text("10");  // a start after the end is answered as it is
         }),
         {"200", "10", "A", "1", "", "", "", ""}},
        {"F_input16",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input16&>(f);
             t::choose(w.Cb2, 2);
             w.Cb5.set_text("Vb");
         }),
         {"1", "*", "N", "", "", "1", "250", "9999902"}},
        {"F_input16",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input16&>(f);
             t::choose(w.Cb2, 3);
             t::click(w.Opt2);
             EXPECT_FALSE(w.Cb5.enabled());
             w.Cb5.set_text("0");  // no number is divided by: the second array is
             t::choose(w.Cb1, 9);
         }),
         {"1", "/", "A", "", "", "1", "250", "10"}},
        {"F_input16",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input16&>(f);
             t::choose(w.Cb2, 3);
             w.Cb5.set_text("0.5");
         }),
         {"1", "/", "N", "", "", "1", "250", "0.5"}},
        {"F_input18",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input18&>(f);
             t::click(w.Opt1);
             w.Cb1.set_text("-7");
             w.Cb2.set_text("-1.25");
         }),
         {"1", "L", "7", "-1.25", "", "", "", ""}},
        {"F_input20",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input20&>(f);
             t::choose(w.Cb0, 6);
             w.Cb1.set_text("Vc");
             w.Cb3.set_text("Vl");
         }),
         {"7", "903", "250", "9999912", "", "", "", ""}},
        {"F_input21",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input21&>(f);
             t::choose(w.Cb1, 0);  // the same array twice
             w.Cb2.set_text("900");
             t::choose(w.Cb3, 0);
             w.Cb4.set_text("2.5");
             w.Cb5.set_text("-999");
         }),
         {"1", "1", "", "", "900", "901", "2", "-999"}},
        {"F_input22",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input22&>(f);
             w.Cb2.set_text("-5");
             w.Cb3.set_text("Vc");
             w.Cb6.set_text("3.5");
         }),
         {"1", "2", "4", "", "-5", "903", "-1", "1"}},
        {"F_input23",
         as([](ui::Form& f) {
             auto& w = static_cast<F_input23&>(f);
             t::choose(w.Cb1, 9);
             t::click(w.Chk1);
             EXPECT_FALSE(w.Cb1.enabled());
             t::click(w.Chk1);  // ticked again: the earlier choice is back
             EXPECT_EQ(w.Cb1.text(), "陣列10");
             w.Cb4.set_text("0");
         }),
         {"1", "10", "", "", "1", "250", "0", ""}},
        {"F_input23",
         as([](ui::Form& f) { t::click(static_cast<F_input23&>(f).Chk1); }),
         {"1", "", "", "", "1", "250", "4", ""}},
    };
    for (const Case& c : cases) {
        common::dialog_vars() = {};
        EXPECT_TRUE(confirm<RadarDialog>(c.name, [&](RadarDialog& f) { c.script(f); }).empty()) << c.name;
        EXPECT_EQ(answers(), c.answers) << c.name;
    }
}

// A refused field shows one message, the first field's, and answers nothing.
TEST_F(RadarDialogTest, ArrayDialogsRefuseFieldsInOrder) {
    struct Case {
        const char* name;
        std::function<void(ui::Form&)> script;
        std::string message;
    };
    auto as = [](auto f) { return f; };
    const Case cases[] = {
        {"F_input14", as([](ui::Form& f) { static_cast<F_input14&>(f).Cb2.set_text("251"); }), kOver},
        {"F_input15", as([](ui::Form& f) {
             auto& w = static_cast<F_input15&>(f);
             w.Cb2.set_text("Vm");
             w.Cb3.set_text("999");
         }),
         kBad},
        {"F_input16", as([](ui::Form& f) {
             auto& w = static_cast<F_input16&>(f);
             t::click(w.Opt2);
             w.Cb5.set_text("x");  // checked although the second array is chosen
         }),
         kBad},
        {"F_input16", as([](ui::Form& f) {
             auto& w = static_cast<F_input16&>(f);
             t::choose(w.Cb2, 3);
             w.Cb5.set_text("0");
         }),
         kDivideByZeroMessage},
        {"F_input16", as([](ui::Form& f) { static_cast<F_input16&>(f).Cb5.set_text("9999900"); }), kBad},
        {"F_input17", as([](ui::Form& f) { static_cast<F_input17&>(f).Cb2.set_text(""); }), kBad},
        {"F_input18", as([](ui::Form& f) { static_cast<F_input18&>(f).Cb2.set_text("12345678901"); }), kBad},
        {"F_input20", as([](ui::Form& f) { static_cast<F_input20&>(f).Cb3.set_text("VA"); }), kBad},
        {"F_input21", as([](ui::Form& f) {
             auto& w = static_cast<F_input21&>(f);
             w.Cb2.set_text("V");
             w.Cb4.set_text("901");
         }),
         kBad},
        {"F_input21", as([](ui::Form& f) { static_cast<F_input21&>(f).Cb5.set_text("901"); }), kOver900},
        {"F_input21", as([](ui::Form& f) { static_cast<F_input21&>(f).Cb3.set_text("-1000"); }), kBelow1000},
        {"F_input22", as([](ui::Form& f) { static_cast<F_input22&>(f).Cb3.set_text("251"); }), kOver},
        {"F_input22", as([](ui::Form& f) { static_cast<F_input22&>(f).Cb6.set_text("-1000"); }), kBelow1000},
        {"F_input23", as([](ui::Form& f) { static_cast<F_input23&>(f).Cb3.set_text("-5"); }), kBelow0},
    };
    for (const Case& c : cases) {
        common::dialog_vars() = {};
        EXPECT_EQ(confirm<RadarDialog>(c.name, [&](RadarDialog& f) { c.script(f); }), S{c.message}) << c.name;
        EXPECT_EQ(answers(), S(8)) << c.name;
    }
}

TEST_F(RadarDialogTest, CellFieldOfArrayValueConfirmsOnEnter) {
    run<F_input14>("F_input14", "", "", [](F_input14& w) {
        w.Cb2.set_text("12");
        t::press_key(w.Cb2, ui::keys::escape);  // no meaning
        EXPECT_TRUE(w.loaded());
        t::press_key(w.Cb2, ui::keys::enter);
    });
    EXPECT_EQ(common::dialog_vars().dlg_result, "0112");
}

// Every array dialog opens centred at a readable size with its controls
// inside; the pictures are kept and two of them probed.
TEST_F(RadarDialogTest, ArrayDialogsOpenReadableInTheirColours) {
    for (const char* name : {"F_array_input", "F_input14", "F_input15", "F_input16", "F_input17", "F_input18",
                             "F_input19", "F_input20", "F_input21", "F_input22", "F_input23"}) {
        run<ui::Form>(name, "", "", [name](ui::Form& w) {
            EXPECT_TRUE(w.visible()) << name;
            EXPECT_GE(w.client_width(), 3000) << name;
            EXPECT_GE(w.client_height(), 1400) << name;
            const bool load_array = std::string(name) == "F_array_input";
            ui::CommandButton& ok =
                load_array ? static_cast<F_array_input&>(w).C_ok : static_cast<RadarDialog&>(w).C_ok;
            ui::CommandButton& cancel =
                load_array ? static_cast<F_array_input&>(w).C_cancle : static_cast<RadarDialog&>(w).C_cancle;
            EXPECT_LE(ok.left() + ok.width(), cancel.left()) << name;
            EXPECT_LE(cancel.top() + cancel.height(), w.client_height()) << name;
            EXPECT_LE(cancel.left() + cancel.width(), w.client_width()) << name;
            const std::string png = (QCoreApplication::applicationDirPath() + "/radar_" + name + ".png").toStdString();
            EXPECT_TRUE(t::save_png(w, png));
            const QImage img = w.snapshot().image();
            const auto px = [&](double x, double y) { return img.pixelColor(w.px_x(x), w.px_y(y)); };
            const QColor ok_face = px(ok.left() + 120, ok.top() + 120);
            EXPECT_GT(ok_face.green(), ok_face.red() + 10) << name;
            if (std::string(name) == "F_input21") {
                auto& d = static_cast<F_input21&>(w);
                EXPECT_EQ(px(60, 60).rgb() & 0xFFFFFF, 0x0000C0u);  // the dark blue ground
                // the heading in yellow about the middle, the labels in white
                bool yellow = false, white = false;
                for (double x = d.L_head.left(); x < d.L_head.left() + d.L_head.width(); x += 15)
                    for (double y = d.L_head.top(); y < d.L_head.top() + d.L_head.height(); y += 15)
                        yellow = yellow || (px(x, y).rgb() & 0xFFFFFF) == 0xFFFF00u;
                for (double x = d.Label3.left(); x < d.Label3.left() + d.Label3.width(); x += 15)
                    for (double y = d.Label3.top(); y < d.Label3.top() + d.Label3.height(); y += 15)
                        white = white || (px(x, y).rgb() & 0xFFFFFF) == 0xFFFFFFu;
                EXPECT_TRUE(yellow);
                EXPECT_TRUE(white);
                // the heading's ink is centred: none in its first and last fifth
                bool edge_ink = false;
                for (double y = d.L_head.top(); y < d.L_head.top() + d.L_head.height(); y += 15)
                    for (double x : {d.L_head.left() + 30, d.L_head.left() + d.L_head.width() - 60})
                        edge_ink = edge_ink || (px(x, y).rgb() & 0xFFFFFF) != 0x0000C0u;
                EXPECT_FALSE(edge_ink);
            }
            if (load_array) {
                auto& d = static_cast<F_array_input&>(w);
                // options of the four columns apart and inside, parameter fields to their right
                EXPECT_LE(d.Opt1[10]->top() + d.Opt1[10]->height(), ok.top());
                EXPECT_LE(d.T_var1[33]->left() + d.T_var1[33]->width(), w.client_width());
                EXPECT_LE(d.Opt1[22]->left() + d.Opt1[22]->width(), d.L_var1[22]->left());
                EXPECT_LE(d.Opt1[0]->left() + d.Opt1[0]->width(), d.Opt1[11]->left());
                EXPECT_GT(d.T_var2[23]->top(), d.T_var1[23]->top());
                EXPECT_GT(d.Opt1[24]->top(), d.T_var3[23]->top());
            }
            t::click(cancel);
        });
    }
}
