#include <gtest/gtest.h>

#include <QImage>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_input46.h"
#include "strategy/editor/dialogs/f_input47.h"
#include "strategy/editor/dialogs/f_input48.h"
#include "strategy/editor/dialogs/f_input49.h"
#include "strategy/editor/dialogs/f_input50.h"
#include "strategy/program/variables.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
using strategy::test::pick;
namespace t = ui::test;

namespace {

class StringDialogTest : public test::DialogTest {
protected:
    void open_for(const char* title, const std::string& spec, const std::string& names = {}) {
        d().dlg_title = title;
        d().dlg_spec = spec;
        d().dlg_result = names;
    }
};

}  // namespace

TEST_F(StringDialogTest, StringFunctionsAnswerTheVariableCodeAndCheckCounts) {
    struct Case {
        const char* count;
        const char* answer;  // "" refused
    };
    const Case cases[] = {
        {"Vc", "Vc"}, {"5", "5"},  {"2.0", "2"},  {"2.5", "2"}, {"3.5", "4"},
        {"-3", "-3"}, {"abc", ""}, {"40000", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        open_for("Left函數設定", list_str_names());
        drive<F_input46>("F_input46", [&](F_input46& f) {
            EXPECT_EQ(f.L_title.caption(), "Left函數設定");
            EXPECT_EQ(f.Label2.caption(), "擷取");
            EXPECT_EQ(f.Cb1.text(), "S1$");
            EXPECT_EQ(f.Cb3.text(), "1");
            EXPECT_EQ(items(f.Cb3).size(), 26u);
            pick(f.Cb1, "S10$");
            f.Cb3.set_text(c.count);
            if (!*c.answer) t::answer_next_message(ui::Button::ok);
            t::click(f.C_ok);
            if (!*c.answer) {
                EXPECT_EQ(t::messages().back().text, "欄位資料輸入錯誤，請檢查確認!!");
                EXPECT_TRUE(f.visible());
                t::click(f.C_cancle);
            }
        });
        EXPECT_EQ(d().dlg_result, *c.answer ? "309" : "");
        if (*c.answer) {
            EXPECT_EQ(d().dlg_params[1], c.answer);
        }
    }
}

TEST_F(StringDialogTest, MidChecksBothFieldsBeforeAnswering) {
    open_for("Mid函數設定", list_str_names());
    d().dlg_params[1] = "old";
    drive<F_input47>("F_input47", [](F_input47& f) {
        EXPECT_EQ(f.Label2.caption(), "從第");
        pick(f.Cb1, "S3$");
        f.Cb3.set_text("2");
        f.Cb4.set_text("x");
        t::answer_next_message(ui::Button::ok);
        t::click(f.C_ok);
        f.Cb4.set_text("Vb");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "302");
    EXPECT_EQ(d().dlg_params[1], "2");
    EXPECT_EQ(d().dlg_params[2], "Vb");
}

TEST_F(StringDialogTest, InstrMarksAChosenStringVariable) {
    for (const auto& [typed, answer] : std::vector<std::pair<std::string, std::string>>{
             {"S3$", "&S3$"}, {"S3$ ", "S3$ "}, {"買進", "買進"}, {"", ""}}) {
        open_for("Instr函數設定", list_str_names());
        drive<F_input48>("F_input48", [&](F_input48& f) {
            EXPECT_EQ(items(f.Cb4).size(), 10u);
            f.Cb4.set_text(typed);
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_result, "300");
        EXPECT_EQ(d().dlg_params[1], "1");
        EXPECT_EQ(d().dlg_params[2], answer) << typed;
    }
}

TEST_F(StringDialogTest, HotKeyAnswersModifierCaptionAndKeyText) {
    ASSERT_EQ(hot_keys().size(), 93u);
    struct Case {
        int modifier;
        int key;
        const char* result;
        const char* caption;
        const char* keys;
    };
    const Case cases[] = {
        {-1, -1, "無", "A", "A"}, {2, 66, "Shift", "F5", "{F5}"},         {1, 86, "CTRL", "PAGE DOWN", "{PGDN}"},
        {3, 51, "Alt", "z", "z"}, {0, 92, "無", "NUM LOCK", "{NUMLOCK}"},
    };
    for (const Case& c : cases) {
        drive<F_input49>("F_input49", [&](F_input49& f) {
            EXPECT_EQ(f.L_title.caption(), "輸出熱鍵");
            if (c.modifier >= 0) t::click(f.Opt1(c.modifier));
            if (c.key >= 0) t::click(f.Opt2(c.key));
            t::click(f.C_ok);
        });
        EXPECT_EQ(d().dlg_result, c.result);
        EXPECT_EQ(d().dlg_params[1], c.caption);
        EXPECT_EQ(d().dlg_params[2], c.keys);
    }
    drive<F_input49>("F_input49", [](F_input49& f) { t::press_key(f.Opt1(0), 27); });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(StringDialogTest, OneValueTakesAnEntryOrAWholeNumber) {
    struct Case {
        const char* typed;
        const char* answer;  // "" refused
    };
    const Case cases[] = {{"Vb", "Vb"}, {"up#", "up#"}, {"12.7", "13"}, {"-4", "-4"}, {"x", ""}, {"3e10", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open_for("Space函數設定", list_scalar_names(VarNames{}), "up/k");
        drive<F_input50>("F_input50", [&](F_input50& f) {
            EXPECT_EQ(f.Cb1.text(), "1");
            EXPECT_EQ(f.Label2.caption(), "變數");
            EXPECT_EQ(items(f.Cb1).back(), "k#");
            f.Cb1.set_text(c.typed);
            if (!*c.answer) t::answer_next_message(ui::Button::ok);
            t::press_key(f.Cb1, 13);
            if (!*c.answer) {
                EXPECT_EQ(t::messages().back().text, "資料輸入錯誤，請檢查確認!!");
                t::press_key(f.Cb1, 27);
            }
        });
        EXPECT_EQ(d().dlg_result, c.answer);
    }
    open_for("時間延遲設定", list_scalar_names(VarNames{}));
    drive<F_input50>("F_input50", [](F_input50& f) {
        EXPECT_EQ(f.Label2.caption(), "時間");
        EXPECT_EQ(items(f.Cb1).size(), 26u);
        f.unload();
    });
}

TEST_F(StringDialogTest, StringDialogsOpenReadable) {
    for (const char* name : {"F_input46", "F_input47", "F_input48", "F_input49", "F_input50"}) {
        open_for("Mid函數設定", list_str_names());
        t::on_modal(name, [](ui::Form& f) {
            EXPECT_EQ(f.caption(), "輸入");
            test::expect_readable(f);
            f.unload();
        });
        ui::show_form_modal(name);
    }
    // The hot keys stand in columns inside their frame: the last key's
    // caption is painted inside the window.
    drive<F_input49>("F_input49", [](F_input49& f) {
        const QImage img = f.client_widget()->grab().toImage();
        const ui::Control& last = f.Opt2(92);
        EXPECT_LT(last.left() + last.width(), f.Frame2.left() + f.Frame2.width());
        EXPECT_LT(f.Frame2.left() + f.Frame2.width(), f.client_width());
        // Dark caption ink within the last key's cell.
        const int x0 = static_cast<int>((f.Frame2.left() + last.left()) / 15);
        const int y0 = static_cast<int>((f.Frame2.top() + last.top()) / 15);
        int ink = 0;
        for (int x = x0; x < x0 + static_cast<int>(last.width() / 15) && x < img.width(); ++x)
            for (int y = y0; y < y0 + static_cast<int>(last.height() / 15) && y < img.height(); ++y)
                if (QColor(img.pixel(x, y)).lightness() < 80) ++ink;
        EXPECT_GT(ink, 10);
        f.unload();
    });
}
