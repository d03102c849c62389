#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "common/dialog_protocol.h"
#include "radar/editor/catalogue.h"
#include "radar/editor/dialogs/bar_dialogs.h"
#include "radar/editor/dialogs/dialog_script.h"
#include "radar/editor/dialogs/f_input73.h"
#include "radar/editor/dialogs/value_dialogs.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

using namespace radar::dialogs;
using namespace radar::test;
namespace t = ui::test;
using S = std::vector<std::string>;

namespace {

constexpr const char* kNames = "A|B|C|D|E|F|G|H|I|J|K|L";

}  // namespace

TEST(RadarDialogFields, PositionFieldsAndFixedWidths) {
    struct Case {
        std::string text;
        int value;
        const char* refusal;
    };
    const Case cases[] = {
        {"250", 250, ""},
        {"0", 0, ""},
        {"-250", 250, ""},
        {"2.5", 2, ""},
        {"3.5", 4, ""},
        {" 7 ", 7, ""},
        {"1e2", 100, ""},
        {"Va", 901, ""},
        {"Vl", 912, ""},
        {"Vax", 901, ""},
        {"251", 0, kOverLimitMessage},
        {"-251", 0, kOverLimitMessage},
        {"40000", 0, kOverLimitMessage},
        {"Vm", 0, kBadFieldMessage},
        {"VA", 0, kBadFieldMessage},
        {"V", 0, kBadFieldMessage},
        {"abc", 0, kBadFieldMessage},
        {"", 0, kBadFieldMessage},
    };
    for (const Case& c : cases) {
        const FieldValue f = read_position_field(c.text);
        EXPECT_EQ(f.refusal, c.refusal) << "[" << c.text << "]";
        if (f.refusal.empty()) {
            EXPECT_EQ(f.value, c.value) << "[" << c.text << "]";
        }
    }
    EXPECT_EQ(pad_number(5, 3), "005");
    EXPECT_EQ(pad_number(901, 3), "901");
    EXPECT_EQ(pad_number(7, 2), "07");
    EXPECT_EQ(pad_number(250, 2), "250");

    EXPECT_EQ(period_entries("d"), S{"日"});
    EXPECT_EQ(period_entries("m"), (S{"日", "週", "月"}));
    EXPECT_EQ(period_entries("a"),
              (S{"日", "週", "月", "5分", "10分", "15分", "20分", "30分", "60分", "90分", "120分"}));
    EXPECT_EQ(bars_ago_entries().size(), 22u);
    EXPECT_EQ(bars_ago_entries()[9], "前9");
    EXPECT_EQ(bars_ago_entries()[21], "Vl");
    EXPECT_EQ(name_entries("a||b"), (S{"a", "", "b"}));
    EXPECT_EQ(name_entries("x"), S{"x"});
    EXPECT_EQ(name_entries("1|2|3|4|5|6|7|8|9|10|11|12|13").size(), 12u);
}

TEST_F(RadarDialogTest, ValueAndVariableDialogsAnswer) {
    auto& d = common::dialog_vars();
    struct Case {
        const char* name;
        std::string spec;
        std::function<void(ui::Form&)> script;
        std::string result, result2;
    };
    auto ok = [](ui::Form& f) { t::click(static_cast<RadarDialog&>(f).C_ok); };
    const Case cases[] = {
        {"F_input2", kNames, ok, "100", ""},
        {"F_input2", kNames,
         [&](ui::Form& f) {
             t::choose(static_cast<F_input2&>(f).Cb1, 2);
             ok(f);
         },
         "102", ""},
        // two variables named alike: the first of them answers
        {"F_input2", "A|X|C|X|E|F|G|H|I|J|K|L",
         [&](ui::Form& f) {
             t::choose(static_cast<F_input2&>(f).Cb1, 3);
             ok(f);
         },
         "101", ""},
        {"F_input3", kNames, ok, "99", ""},
        {"F_input3", kNames,
         [&](ui::Form& f) {
             auto& w = static_cast<F_input3&>(f);
             t::choose(w.Cb1, 2);
             t::type(w.Text1, "收盤");
             ok(f);
         },
         "101", "收盤"},
        {"F_input9", kNames, ok, "100", "0"},
        {"F_input9", kNames,
         [&](ui::Form& f) {
             auto& w = static_cast<F_input9&>(f);
             t::choose(w.Cb1, 11);
             t::choose(w.Cb2, 4);
             ok(f);
         },
         "111", "4"},
        {"F_input5", kNames,
         [&](ui::Form& f) {
             auto& w = static_cast<F_input5&>(f);
             for (int i : {0, 1, 10}) t::click(*w.Chk_var[i]);
             ok(f);
         },
         "000110", ""},
        {"F_input5", kNames,
         [&](ui::Form& f) {
             t::click(*static_cast<F_input5&>(f).Chk_var[11]);
             ok(f);
         },
         "11", ""},
        {"F_input5", kNames, ok, "", ""},
        {"F_input6", "", ok, "外資", "10"},
        {"F_input6", "",
         [&](ui::Form& f) {
             auto& w = static_cast<F_input6&>(f);
             t::choose(w.Cb1, 1);
             t::choose(w.Cb2, 2);
             ok(f);
         },
         "投信", "Vc"},
        {"F_input1", "", [](ui::Form& f) { t::type(static_cast<F_input1&>(f).Text1, " 12a\r"); }, " 12a", ""},
        {"F_input1", "", ok, "", ""},
    };
    for (const Case& c : cases) {
        d = {};
        d.dlg_result = "stale";
        d.dlg_result2 = "";
        run<ui::Form>(c.name, "請選擇變數名稱", c.spec, c.script);
        EXPECT_EQ(d.dlg_result, c.result) << c.name << " " << c.result;
        EXPECT_EQ(d.dlg_result2, c.result2) << c.name << " " << c.result;
    }
}

TEST_F(RadarDialogTest, ValueDialogLoadsTitlePresetAndNames) {
    run<F_input1>("F_input1", "請輸入行號", "12", [](F_input1& w) {
        EXPECT_EQ(w.L_title.caption(), "請輸入行號");
        EXPECT_EQ(w.window_widget()->focusWidget(), w.Text1.widget());
        t::type(w.Text1, "0");
        t::click(w.C_ok);
    });
    EXPECT_EQ(common::dialog_vars().dlg_result, "120");

    run<F_input5>("F_input5", "Max變數名稱", "up|B|C|D|E|F|G|H|I|J|K|dn", [](F_input5& w) {
        EXPECT_EQ(w.Chk_var[0]->caption(), "up");
        EXPECT_EQ(w.Chk_var[11]->caption(), "dn");
        EXPECT_EQ(w.window_widget()->focusWidget(), w.C_ok.widget());
        t::click(w.C_cancle);
    });
    EXPECT_EQ(common::dialog_vars().dlg_result, "");

    run<F_input3>("F_input3", "ignored", kNames, [](F_input3& w) {
        EXPECT_EQ(w.L_title.caption(), "變數名稱");
        EXPECT_EQ(items(w.Cb1).front(), "股票代號");
        EXPECT_EQ(w.Cb1.list_count(), 13);
        EXPECT_EQ(w.window_widget()->focusWidget(), w.Text1.widget());
        t::type(w.Text1, "x\r");  // Enter in the text does not confirm
        EXPECT_TRUE(w.visible());
        t::click(w.C_cancle);
    });
    EXPECT_EQ(common::dialog_vars().dlg_result, "");
}

TEST_F(RadarDialogTest, DataItemDialogNarrowsPeriods) {
    for (const auto& [spec, count] : std::vector<std::pair<std::string, int>>{{"d", 1}, {"m", 3}, {"a", 11}}) {
        run<F_input4>("F_input4", "開盤價", spec, [count](F_input4& w) {
            EXPECT_EQ(w.Cb2.list_count(), count);
            EXPECT_EQ(w.Cb1.list_count(), 22);
            EXPECT_EQ(w.L_title.caption(), "開盤價");
            t::send_key(w, 13);  // the focus is on 確定
        });
        EXPECT_EQ(common::dialog_vars().dlg_result, " ");
        EXPECT_EQ(common::dialog_vars().dlg_result2, "日");
        EXPECT_EQ(common::dialog_vars().dlg_spec, spec);
    }
}

TEST_F(RadarDialogTest, IndicatorDialogRowsAnswersAndCancel) {
    auto& d = common::dialog_vars();
    run<F_input7>("F_input7", "KD_k", "a09KD", [](F_input7& w) {
        EXPECT_EQ(w.L_name[0]->caption(), "KD");
        EXPECT_EQ(w.Cb_par[0]->text(), "9");
        EXPECT_EQ(items(*w.Cb_par[0]).back(), "Vl");
        for (int k = 1; k < 4; ++k) EXPECT_FALSE(w.Cb_par[k]->enabled()) << k;
        EXPECT_FALSE(w.Chk_ema.visible());
        t::click(w.C_ok);
    });
    EXPECT_EQ(d.dlg_result, " ");
    EXPECT_EQ(d.dlg_result2, "日");
    EXPECT_EQ(d.dlg_params[0], "9");
    EXPECT_EQ(d.dlg_params[1], "");
    EXPECT_EQ(d.dlg_params[9], "0");
    EXPECT_EQ(d.dlg_spec, "a09KD");  // the caller's spec stays whole

    run<F_input7>("F_input7", "快速線位階", "a06MACD  06快速線   09慢速線   80K線數", [](F_input7& w) {
        const S labels{"MACD", "快速線", "慢速線", "K線數"}, presets{"6", "6", "9", "80"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(w.L_name[k]->caption(), labels[k]);
            EXPECT_EQ(w.Cb_par[k]->text(), presets[k]);
        }
        t::click(w.C_ok);
    });
    EXPECT_EQ(d.dlg_params[3], "80");

    d.dlg_ema_opt = -1;
    run<F_input7>("F_input7", "均價", "d10K線數", [](F_input7& w) {
        EXPECT_TRUE(w.Chk_ema.visible());
        EXPECT_EQ(w.Cb2.list_count(), 1);
        t::choose(w.Cb1, 3);
        w.Cb_par[0]->set_text("");
        t::type(*w.Cb_par[0], "Vb");
        t::click(w.Chk_ema);
        t::click(w.C_ok);
    });
    EXPECT_EQ(d.dlg_result, "前3");
    EXPECT_EQ(d.dlg_params[0], "Vb");
    EXPECT_EQ(d.dlg_params[9], "1");

    d.dlg_params[0] = d.dlg_params[3] = "x";
    run<F_input7>("F_input7", "均價", "a10K線數", [](F_input7& w) { t::click(w.C_cancle); });
    EXPECT_EQ(d.dlg_result, "");
    EXPECT_EQ(d.dlg_params[0], "");
    EXPECT_EQ(d.dlg_params[3], "");
}

TEST_F(RadarDialogTest, SarDialogPresetsAndPeriodClass) {
    auto& d = common::dialog_vars();
    run<F_input8>("F_input8", "SAR回補價", "a", [](F_input8& w) {
        EXPECT_EQ(w.Cb2.list_count(), 11);
        EXPECT_FALSE(w.Cb_par[3]->visible());
        t::choose(w.Cb2, 1);
        t::click(w.C_ok);
    });
    EXPECT_EQ(d.dlg_result, " ");
    EXPECT_EQ(d.dlg_result2, "週");
    EXPECT_EQ((S{d.dlg_params[0], d.dlg_params[1], d.dlg_params[2]}), (S{"3", "0.02", "0.2"}));

    run<F_input8>("F_input8", "SAR賣出價", "d", [](F_input8& w) {
        EXPECT_EQ(w.Cb2.list_count(), 1);
        t::click(w.C_cancle);
    });
    EXPECT_EQ(d.dlg_result, "");
    EXPECT_EQ((S{d.dlg_params[0], d.dlg_params[1], d.dlg_params[2]}), (S{"", "", ""}));
}

TEST_F(RadarDialogTest, PaletteBuildsTokenThroughIndicatorDialog) {
    t::on_modal(radar::kIndicatorDialog, [](ui::Form& f) {
        auto& w = static_cast<F_input7&>(f);
        t::choose(w.Cb1, 1);
        t::click(w.C_ok);
    });
    const auto built = radar::build_palette_token(69, radar::ScalarNames{});
    ASSERT_TRUE(built);
    EXPECT_EQ(built->token, "0691A9");
    EXPECT_EQ(built->display, "前1_日_KD_k( 9 )");
}

TEST_F(RadarDialogTest, TangleDialogAnswersFourRowsAndEma) {
    auto& d = common::dialog_vars();
    run<F_input73>("F_input73", "均線糾結%", "a", [](F_input73& w) {
        const S presets{"10", "20", "0", "0"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(w.L_name[k]->caption(), "均線" + std::to_string(k + 1));
            EXPECT_FALSE(w.L_name[k]->enabled());
            EXPECT_TRUE(w.Cb_par[k]->enabled());
            EXPECT_EQ(w.Cb_par[k]->text(), presets[k]);
        }
        EXPECT_EQ(items(*w.Cb_par[0]).back(), "Vl");
        EXPECT_EQ(w.Label5.caption(), "(沒用到之均線請輸入0)");
        t::send_key(w, 13);  // the focus is on 確定
    });
    EXPECT_EQ(d.dlg_result, " ");
    EXPECT_EQ(d.dlg_result2, "日");
    EXPECT_EQ(S(d.dlg_params.begin(), d.dlg_params.begin() + 4), (S{"10", "20", "0", "0"}));
    EXPECT_EQ(d.dlg_params[5], "0");
    EXPECT_EQ(d.dlg_spec, "a");

    run<F_input73>("F_input73", "均線糾結%", "a", [](F_input73& w) {
        t::click(w.Chk_ema);
        t::click(w.C_ok);
    });
    EXPECT_EQ(d.dlg_params[5], "1");

    run<F_input73>("F_input73", "均線糾結%", "a", [](F_input73& w) { t::click(w.C_cancle); });
    EXPECT_EQ(d.dlg_result, "");
    EXPECT_EQ(S(d.dlg_params.begin(), d.dlg_params.begin() + 4), (S{"", "", "", ""}));
}

// Every dialog opens centred, borderless, at a readable size with its
// controls inside; the indicator dialog's picture is kept and probed.
TEST_F(RadarDialogTest, DialogsOpenReadableInTheirColours) {
    for (const char* name :
         {"F_input1", "F_input2", "F_input3", "F_input4", "F_input5", "F_input6", "F_input7", "F_input8", "F_input9",
          "F_input11", "F_input12", "F_input13", "F_input24", "F_input25", "F_input26", "F_input28", "F_input73"}) {
        common::dialog_vars().dlg_ema_opt = -1;
        run<RadarDialog>(name, "標題", "a10快速線   20慢速線", [name](RadarDialog& w) {
            EXPECT_TRUE(w.visible()) << name;
            EXPECT_GE(w.client_width(), 3000) << name;
            EXPECT_GE(w.client_height(), 1400) << name;
            EXPECT_LE(w.C_ok.left() + w.C_ok.width(), w.C_cancle.left()) << name;
            EXPECT_LE(w.C_cancle.top() + w.C_cancle.height(), w.client_height()) << name;
            EXPECT_LE(w.C_cancle.left() + w.C_cancle.width(), w.client_width()) << name;
            EXPECT_GE(w.C_ok.height(), 300) << name;
            const std::string png = (QCoreApplication::applicationDirPath() + "/radar_" + name + ".png").toStdString();
            EXPECT_TRUE(t::save_png(w, png));
            if (std::string(name) == "F_input7") {
                const QImage img = w.snapshot().image();
                const auto px = [&](double x, double y) {
                    return img.pixelColor(w.px_x(x), w.px_y(y)).rgb() & 0xFFFFFF;
                };
                EXPECT_EQ(px(60, 60), 0x0000C0u);  // the dark blue ground
                // the buttons in their tints: light green and pink
                const QColor ok = img.pixelColor(w.px_x(w.C_ok.left() + 120), w.px_y(w.C_ok.top() + 120));
                const QColor cancel = img.pixelColor(w.px_x(w.C_cancle.left() + 120), w.px_y(w.C_cancle.top() + 120));
                EXPECT_GT(ok.green(), ok.red() + 10) << ok.name().toStdString();
                EXPECT_GT(ok.green(), ok.blue() + 10) << ok.name().toStdString();
                EXPECT_GT(cancel.red(), cancel.green() + 10) << cancel.name().toStdString();
                EXPECT_GT(cancel.blue(), cancel.green() + 10) << cancel.name().toStdString();
                // white text somewhere in the label of the first parameter row
                bool ink = false;
                const ui::Label& l = *static_cast<F_input7&>(w).L_name[0];
                for (double x = l.left(); x < l.left() + l.width() && !ink; x += 15)
                    for (double y = l.top(); y < l.top() + l.height() && !ink; y += 15) ink = px(x, y) == 0xFFFFFFu;
                EXPECT_TRUE(ink);
            }
            t::click(w.C_cancle);
        });
    }
}
