#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <functional>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_input52.h"
#include "strategy/editor/dialogs/f_input62.h"
#include "strategy/editor/dialogs/f_inputa14.h"
#include "strategy/editor/dialogs/f_inputa15.h"
#include "strategy/editor/dialogs/f_inputa16.h"
#include "strategy/editor/dialogs/f_inputa17.h"
#include "strategy/editor/dialogs/f_inputa18.h"
#include "strategy/editor/dialogs/f_inputa19.h"
#include "strategy/editor/dialogs/f_inputa20.h"
#include "strategy/editor/dialogs/f_inputa21.h"
#include "strategy/editor/dialogs/f_inputa22.h"
#include "strategy/editor/dialogs/f_inputa23.h"
#include "strategy/editor/dialogs/windows.h"
#include "strategy/editor/palette/token_builders.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
using strategy::test::on_dialog;
using strategy::test::pick;
namespace t = ui::test;

namespace {

class ArrayDialogTest : public test::DialogTest {
protected:
    BuilderResult build(int code) { return build_array_token(code, {program, names}); }

    Program program{std::vector<std::string>{""}};
    VarNames names;
};

// Confirms the dialog as it opened.
void confirm_defaults(const char* name) {
    t::on_modal(name, [](ui::Form& f) { t::click(dynamic_cast<ParamDialog&>(f).C_ok); });
}

}  // namespace

TEST(ArrayFields, ReadPositionsValuesAndCodes) {
    using Read = std::function<FieldRead(std::string_view)>;
    const Read position = read_position;
    const Read value = read_value;
    const Read code = [](std::string_view s) { return read_result_code(s, kLowestWhole); };
    const Read code4 = [](std::string_view s) { return read_result_code(s, -999); };
    const Read signed_position = [](std::string_view s) { return read_signed_position(s, -99); };
    const std::string below1000 = "欄位資料必須大於-1000，請檢查確認!!";
    struct Row {
        const char* what;
        Read read;
        const char* text;
        std::string answer;
        std::string message;
    };
    const Row rows[] = {
        {"position", position, "250", "250", ""},
        {"position", position, "251", "", kPositionRangeMessage},
        {"position", position, "1e12", "", kPositionRangeMessage},
        {"position", position, "-7", "7", ""},
        {"position", position, "2.5", "2", ""},
        {"position", position, "3.5", "4", ""},
        {"position", position, "0", "0", ""},
        {"position", position, "Va", "901", ""},
        {"position", position, "Vz", "926", ""},
        {"position", position, "Vab", "901", ""},
        {"position", position, "V", "", kFieldErrorMessage},
        {"position", position, "va", "", kFieldErrorMessage},
        {"position", position, "VA", "", kFieldErrorMessage},
        {"position", position, "V1", "", kFieldErrorMessage},
        {"position", position, "", "", kFieldErrorMessage},
        {"signed", signed_position, "-3", "-3", ""},
        {"signed", signed_position, "-99", "-99", ""},
        {"signed", signed_position, "-100", "", "欄位資料必須大於-100，請檢查確認!!"},
        {"signed", signed_position, "251", "", kPositionRangeMessage},
        {"value", value, "Vc", "9999903", ""},
        {"value", value, "1.25", "1.25", ""},
        {"value", value, "2.5", "2.5", ""},
        {"value", value, "-3", "-3", ""},
        {"value", value, "9999899", "9999899", ""},
        // a small value takes as many digits as the field holds
        {"value", value, "0.0001234567", "1.23457E-4", ""},
        {"value", value, "-0.000012345", "-1.2345E-5", ""},
        // would read back as a variable, or not fit the token's field
        {"value", value, "9999900", "", kFieldErrorMessage},
        {"value", value, "1e39", "", kFieldErrorMessage},
        {"value", value, "-12345678", "", kFieldErrorMessage},
        {"value", value, "x", "", kFieldErrorMessage},
        {"code", code, "899", "899", ""},
        {"code", code, "900", "", kCodeRangeMessage},
        {"code", code, "-1", "-1", ""},
        {"code", code, "Vd", "904", ""},
        {"code", code, "-40000", "", kFieldErrorMessage},
        {"code4", code4, "-999", "-999", ""},
        {"code4", code4, "-1000", "", below1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.what) + " " + r.text);
        const FieldRead got = r.read(r.text);
        EXPECT_EQ(got.answer, r.answer);
        EXPECT_EQ(got.message, r.message);
    }
    EXPECT_EQ(array_answer("陣列10"), "10");
    EXPECT_EQ(array_answer("陣列3"), "3");
}

TEST_F(ArrayDialogTest, DefaultsMakeEachStatement) {
    struct Row {
        int code;
        const char* token;
        const char* display;
    };
    const Row rows[] = {
        {191, "19101250", "陣列1值( 250 )"},
        {192, "19200125001D2", "陣列排序( 陣列1 , 1 ~ 250 , 遞減 , 相對位置 -> 陣列2 )"},
        {193, "19301001250+N1", "陣列運算( 陣列1 , 1 ~ 250 , + , 1 )"},
        {194, "19401001250", "陣列區間加總( 陣列1 , 1 ~ 250 )"},
        {195, "19501R0010", "陣列平移( 陣列1 , 向右位移 1 , 空位補 0 )"},
        {196, "19601001250", "陣列位階( 陣列1 , 1 ~ 250 )"},
        {197, "197010012500", "陣列填值( 陣列1 , 1 ~ 250 , 填入 0 )"},
        {198, "1980102   1  -1   2  -2", "陣列交叉( 陣列1 , 陣列2 , 黃金=1 , 死亡=-1 , A>B=2 , A<B=-2 )"},
        {199, "1990102 220 250  -1   1   0   4",
         "陣列背離( 陣列1 , 陣列2 , 計算區間=220 ~ 250 , 級距=4 , 高檔=-1 , 低檔=1 , 未背離=0 )"},
        {200, "2000102001250004", "陣列高低點( 陣列1 , 1 ~ 250 , 級數=4 , 相對位置 -> 陣列2 )"},
        {241, "241010010000", "陣列單格填值( 陣列1 , #1 , 填入 0 )"},
        {261, "2610100125010", "陣列均值( 陣列1 , 1 ~ 250 , 參數 10 )"},
        {263, "2630100125010", "陣列EMA( 陣列1 , 1 ~ 250 , 參數 10 )"},
        {264, "2640100125010", "陣列標準差( 陣列1 , 1 ~ 250 , 參數 10 )"},
    };
    const char* dialogs[] = {kArrayCellDialog,      kArraySortDialog,     kArrayArithmeticDialog,
                             kArraySumDialog,       kArrayShiftDialog,    kArrayLevelDialog,
                             kArrayFillDialog,      kArrayCrossDialog,    kArrayDivergenceDialog,
                             kArrayHighsLowsDialog, kArrayCellFillDialog, kArrayStatisticDialog,
                             kArrayStatisticDialog, kArrayStatisticDialog};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.code);
        confirm_defaults(dialogs[i]);
        const BuilderResult got = build(r.code);
        EXPECT_EQ(got.cancel, 0);
        EXPECT_EQ(got.token, r.token);
        EXPECT_EQ(got.display, r.display);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ArrayDialogTest, EditedFieldsReachTheToken) {
    struct Row {
        const char* what;
        int code;
        std::function<void(ui::Form&)> edit;
        const char* token;
        const char* display;
    };
    const Row rows[] = {
        {"cell 10 Vc", 191,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA14&>(f);
             pick(g.Cb1, "陣列10");
             g.Cb2.set_text("Vc");
         },
         "19110903", "陣列10值( Vc )"},
        {"cell unpadded", 191,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA14&>(f);
             pick(g.Cb1, "陣列2");
             g.Cb2.set_text("-7");
         },
         "191027", "陣列2值( 7 )"},
        {"cell fill Vz", 241, [](ui::Form& f) { dynamic_cast<F_input52&>(f).Cb3.set_text("Vz"); }, "241010010009999926",
         "陣列單格填值( 陣列1 , #1 , 填入 Vz )"},
        {"fill start after end, unrounded value", 197,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA20&>(f);
             g.Cb1.set_text("200");
             g.Cb2.set_text("Ve");
             g.Cb3.set_text("2.5");
         },
         "197012009052.5", "陣列填值( 陣列1 , 200 ~ Ve , 填入 2.5 )"},
        {"sort ascending into 陣列10", 192,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA15&>(f);
             g.Cb2.set_text("Vd");
             t::click(g.Opt2);
             pick(g.Cb1, "陣列10");
         },
         "19290425001A10", "陣列排序( 陣列1 , Vd ~ 250 , 遞增 , 相對位置 -> 陣列10 )"},
        {"sort without target", 192,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA15&>(f);
             t::click(g.Chk1);
             EXPECT_FALSE(g.Cb1.enabled());
         },
         "19200125001D", "陣列排序( 陣列1 , 1 ~ 250 , 遞減 )"},
        {"arithmetic with 陣列2", 193,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA16&>(f);
             pick(g.Cb2, "*");
             t::click(g.Opt2);
             EXPECT_FALSE(g.Cb5.enabled());
             EXPECT_TRUE(g.Cb1.enabled());
         },
         "19301001250*A2", "陣列運算( 陣列1 , 1 ~ 250 , * , 陣列2 )"},
        {"arithmetic by Vc", 193, [](ui::Form& f) { dynamic_cast<F_inputA16&>(f).Cb5.set_text("Vc"); },
         "19301001250+N9999903", "陣列運算( 陣列1 , 1 ~ 250 , + , Vc )"},
        {"shift left, distance and fill", 195,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA18&>(f);
             t::click(g.Opt1);
             g.Cb1.set_text("-3");
             g.Cb2.set_text("Vc");
         },
         "19501L0039999903", "陣列平移( 陣列1 , 向左位移 3 , 空位補 Vc )"},
        {"highs and lows, negative first cell, no target", 200,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA23&>(f);
             g.Cb2.set_text("-3");
             g.Cb4.set_text("250");
             t::click(g.Chk1);
             EXPECT_FALSE(g.Cb1.enabled());
         },
         "2000100-03250250", "陣列高低點( 陣列1 , -3 ~ 250 , 級數=250 )"},
        {"cross codes", 198,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA21&>(f);
             pick(g.Cb1, "陣列1");
             g.Cb2.set_text("Vd");
             g.Cb3.set_text("-999");
             g.Cb4.set_text("899");
         },
         "1980101 904-999 899  -2", "陣列交叉( 陣列1 , 陣列1 , 黃金=Vd , 死亡=-999 , A>B=899 , A<B=-2 )"},
        {"divergence level and cells", 199,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA22&>(f);
             g.Cb7.set_text("300");
             g.Cb2.set_text("-5");
         },
         "1990102  -5 250  -1   1   0 300",
         "陣列背離( 陣列1 , 陣列2 , 計算區間=-5 ~ 250 , 級距=300 , 高檔=-1 , 低檔=1 , 未背離=0 )"},
    };
    const auto dialog_of = [](int code) {
        switch (code) {
        case 191: return kArrayCellDialog;
        case 241: return kArrayCellFillDialog;
        case 197: return kArrayFillDialog;
        case 192: return kArraySortDialog;
        case 193: return kArrayArithmeticDialog;
        case 195: return kArrayShiftDialog;
        case 200: return kArrayHighsLowsDialog;
        case 198: return kArrayCrossDialog;
        default: return kArrayDivergenceDialog;
        }
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        t::on_modal(dialog_of(r.code), [&](ui::Form& f) {
            r.edit(f);
            t::click(dynamic_cast<ParamDialog&>(f).C_ok);
        });
        const BuilderResult got = build(r.code);
        EXPECT_EQ(got.token, r.token);
        EXPECT_EQ(got.display, r.display);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ArrayDialogTest, AFailingFieldKeepsTheDialogOpenAndAnswersNothing) {
    struct Row {
        const char* dialog;
        int code;
        std::function<void(ui::Form&)> edit;
        std::string message;
    };
    const Row rows[] = {
        // the unused number is still checked
        {kArrayArithmeticDialog, 193,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_inputA16&>(f);
             t::click(g.Opt2);
             g.Cb5.set_text("");
         },
         kFieldErrorMessage},
        // the position is checked before the value
        {kArrayCellFillDialog, 241,
         [](ui::Form& f) {
             auto& g = dynamic_cast<F_input52&>(f);
             g.Cb1.set_text("251");
             g.Cb3.set_text("x");
         },
         kPositionRangeMessage},
        {kArrayFillDialog, 197, [](ui::Form& f) { dynamic_cast<F_inputA20&>(f).Cb3.set_text("9999901"); },
         kFieldErrorMessage},
        {kArrayHighsLowsDialog, 200, [](ui::Form& f) { dynamic_cast<F_inputA23&>(f).Cb4.set_text("251"); },
         kPositionRangeMessage},
        {kArrayCrossDialog, 198, [](ui::Form& f) { dynamic_cast<F_inputA21&>(f).Cb5.set_text("900"); },
         kCodeRangeMessage},
        {kArrayDivergenceDialog, 199, [](ui::Form& f) { dynamic_cast<F_inputA22&>(f).Cb6.set_text("-1000"); },
         "欄位資料必須大於-1000，請檢查確認!!"},
        {kArrayDivergenceDialog, 199, [](ui::Form& f) { dynamic_cast<F_inputA22&>(f).Cb3.set_text("251"); },
         kPositionRangeMessage},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        t::reset();
        d().dlg_params = {};
        d().dlg_extra = {};
        t::on_modal(r.dialog, [&](ui::Form& f) {
            auto& g = dynamic_cast<ParamDialog&>(f);
            r.edit(f);
            t::answer_next_message(ui::Button::ok);
            t::click(g.C_ok);
            EXPECT_TRUE(f.visible());  // still open
            t::click(g.C_cancle);
        });
        EXPECT_EQ(build(r.code).cancel, -1);
        EXPECT_EQ(messages(), std::vector<std::string>{r.message});
        EXPECT_EQ(d().dlg_result, "");
        EXPECT_EQ(d().dlg_params, (std::array<std::string, 16>{}));
        EXPECT_EQ(d().dlg_extra, (std::array<std::string, 2>{}));
    }
}

TEST_F(ArrayDialogTest, KeysConfirmAndCancelAndEveryOpeningStartsFromTheDefaults) {
    // Enter in the position field of 陣列值 confirms, as in its array list.
    on_dialog<F_inputA14>(kArrayCellDialog, [](F_inputA14& f) {
        f.Cb2.set_text("12");
        t::press_key(f.Cb2, ui::keys::enter);
    });
    EXPECT_EQ(build(191).token, "1910112");
    // Esc in the first list cancels although a field was edited.
    on_dialog<F_inputA21>(kArrayCrossDialog, [](F_inputA21& f) {
        f.Cb2.set_text("7");
        t::press_key(f.Cb0, ui::keys::escape);
    });
    EXPECT_EQ(build(198).cancel, -1);
    EXPECT_EQ(d().dlg_result, "");
    // Enter there confirms the defaults, not the earlier edit.
    on_dialog<F_inputA21>(kArrayCrossDialog, [](F_inputA21& f) { t::press_key(f.Cb0, ui::keys::enter); });
    EXPECT_EQ(build(198).token, "1980102   1  -1   2  -2");
    // The statistics dialog shows its statement's title over one parameter caption.
    on_dialog<F_input62>(kArrayStatisticDialog, [](F_input62& f) {
        EXPECT_EQ(f.L_title.caption(), "陣列EMA");
        EXPECT_EQ(f.Label3.caption(), "均值參數");
        f.unload();
    });
    EXPECT_EQ(build(263).cancel, -1);
}

TEST_F(ArrayDialogTest, ColourButtonKeepsItsColourWhenThePickerIsCancelled) {
    on_dialog<F_inputA14>(kArrayCellDialog, [](F_inputA14& f) {
        f.C_ok.set_back_color(ui::RGB(1, 2, 3));
        t::answer_next_color(std::nullopt);
        pick_button_colour(f.C_ok);
        EXPECT_EQ(colour_answer(f.C_ok), std::to_string(1 + 2 * 256 + 3 * 65536));
        t::answer_next_color(ui::RGB(0, 0, 255));
        pick_button_colour(f.C_ok);
        EXPECT_EQ(colour_answer(f.C_ok), "16711680");
        f.unload();
    });
    build(191);
}

TEST_F(ArrayDialogTest, DialogsOpenReadableInTheirColours) {
    const char* names[] = {kArrayCellDialog,      kArraySortDialog,     kArrayArithmeticDialog,
                           kArraySumDialog,       kArrayShiftDialog,    kArrayLevelDialog,
                           kArrayFillDialog,      kArrayCrossDialog,    kArrayDivergenceDialog,
                           kArrayHighsLowsDialog, kArrayCellFillDialog, kArrayStatisticDialog};
    d().dlg_title = "陣列均值";
    for (const char* name : names) {
        SCOPED_TRACE(name);
        t::on_modal(name, [](ui::Form& f) {
            EXPECT_EQ(f.caption(), "輸入");
            strategy::test::expect_readable(f);
            f.unload();
        });
        ui::show_form_modal(name);
    }

    // Pixel probes on 陣列背離, the tallest.
    on_dialog<F_inputA22>(kArrayDivergenceDialog, [](F_inputA22& f) {
        const QImage img = f.snapshot().image();
        const auto count = [&](const ui::Control& c, auto&& pred) {
            int n = 0;
            for (int y = c.top() / 15; y < (c.top() + c.height()) / 15 && y < img.height(); ++y)
                for (int x = c.left() / 15; x < (c.left() + c.width()) / 15 && x < img.width(); ++x)
                    if (pred(QColor(img.pixel(x, y)))) ++n;
            return n;
        };
        const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 100; };
        const auto white = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
        const auto ground = [](QColor c) { return c.red() < 30 && c.green() < 30 && c.blue() > 160; };
        const auto ok_face = [](QColor c) {
            return c.red() > 170 && c.green() > 240 && c.blue() > 170 && c.blue() < 215;
        };
        const auto cancel_face = [](QColor c) { return c.red() > 240 && c.green() > 170 && c.green() < 215; };
        EXPECT_EQ(QColor(img.pixel(2, img.height() - 3)), QColor(0, 0, 192));
        EXPECT_GT(count(f.Label8, yellow), 20);  // the title
        EXPECT_GT(count(f.Label8, ground), 20);
        // the title stands centred: ink on both sides of the middle
        const int mid = img.width() / 2;
        int left = 0, right = 0;
        for (int y = f.Label8.top() / 15; y < (f.Label8.top() + f.Label8.height()) / 15; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (yellow(QColor(img.pixel(x, y)))) ++(x < mid ? left : right);
        EXPECT_GT(left, 10);
        EXPECT_GT(right, 10);
        EXPECT_GT(count(f.Label5, white), 20);  // 發生高檔背離
        EXPECT_GT(count(f.C_ok, ok_face), 100);
        EXPECT_GT(count(f.C_cancle, cancel_face), 100);
        const std::string png =
            (QCoreApplication::applicationDirPath() + "/strategy_array_divergence_dialog.png").toStdString();
        EXPECT_TRUE(t::save_png(f, png));
        f.unload();
    });
    ui::show_form_modal(kArrayDivergenceDialog);
}
