#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <functional>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/circle_dialogs.h"
#include "strategy/editor/dialogs/colour_dialogs.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_inputa42.h"
#include "strategy/editor/dialogs/info_dialogs.h"
#include "strategy/editor/dialogs/line_dialogs.h"
#include "strategy/editor/dialogs/signal_mark_dialogs.h"
#include "strategy/editor/dialogs/text_dialogs.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/variables.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
using strategy::test::on_dialog;
using strategy::test::pick;
namespace t = ui::test;

namespace {

constexpr const char* kSlashMessage = "文字請勿使用 [/] 字元";
constexpr const char* kBarMessage = "文字請勿使用 [|] 字元";

std::string numeric_names() {
    std::string s;
    for (char c = 'a'; c <= 'z'; ++c) s += std::string(s.empty() ? "" : "|") + "V" + c;
    return s;
}
std::string all_names() { return numeric_names() + "|S1$|S2$|S3$|S4$|S5$|S6$|S7$|S8$|S9$|S10$"; }

class DrawingDialogTest : public test::DialogTest {
protected:
    BuilderResult build(int code) { return build_statement_token(code, {program, names}); }

    // Opens the dialog with the drawing builders' inputs (custom names
    // "up" and "memo"), lets `edit` work it and presses 確定. When `refusal`
    // is given, 確定 must show it and leave the dialog open; it is then
    // cancelled. Gives the messages shown.
    static std::vector<std::string> confirm(const char* dialog, const std::function<void(ui::Form&)>& edit,
                                            const std::string& refusal = {}) {
        t::reset();
        d() = {};
        d().dlg_spec = std::string(dialog) == kRowInfoDialog || std::string(dialog) == kMessageDialog ? all_names()
                                                                                                      : numeric_names();
        d().dlg_title = std::string(dialog) == kMessageDialog ? "顯示訊息" : all_names();
        d().dlg_result = "up/memo";
        t::on_modal(dialog, [&](ui::Form& f) {
            auto& g = dynamic_cast<ParamDialog&>(f);
            edit(f);
            if (!refusal.empty()) t::answer_next_message(ui::Button::ok);
            t::click(g.C_ok);
            if (refusal.empty()) return;
            EXPECT_TRUE(f.visible());
            t::click(g.C_cancle);
        });
        ui::show_form_modal(dialog);
        return messages();
    }

    static constexpr const char* kRowInfoDialog = "F_input63";
    static constexpr const char* kMessageDialog = "F_input72";

    Program program{std::vector<std::string>{""}};
    VarNames names;
};

template <class D>
std::function<void(ui::Form&)> as(std::function<void(D&)> edit) {
    return [edit = std::move(edit)](ui::Form& f) { edit(dynamic_cast<D&>(f)); };
}

const auto nothing = [](ui::Form&) {};

}  // namespace

TEST_F(DrawingDialogTest, DefaultsGiveTheDrawingStatementsTokens) {
    const std::pair<int, const char*> rows[] = {
        {210, "2100/6000/0/-1/6000/0/1/0/16777215/0/0/1/數值"},
        {211, "2110/6000/-1/6000/0/1/0/16777215/0"},
        {212, "2125500/5500/1/0/16777215/0/0/1/數值"},
        {213, "2130/6000/50/0/0/0/1/0/16777215/0"},
        {214, "2140/6000/50/0/0/0/1/1/0/16777215/0"},
        {215, "2150/6000/009/0/0//新細明體/16777215/0"},
        {219, "2195500/5500/1/16777215/0/0/1/數值"},
        {220, "2200/inp2/009/0/0//新細明體/0/16777215/0/1"},
    };
    const std::pair<const char*, const char*> dialogs[] = {
        {kStraightLineDialog, "直線設定"}, {kRectangleDialog, "矩形設定"}, {kStepLineDialog, "階梯線設定"},
        {kCircleDialog, "圓形設定"},       {kEllipseDialog, "橢圓形設定"}, {kTextDialog, "顯示文字"},
        {kColumnDialog, "柱狀線設定"},     {kInfoDialog, "顯示資訊"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].first);
        t::on_modal(dialogs[i].first, [title = dialogs[i].second](ui::Form& f) {
            auto& g = dynamic_cast<ParamDialog&>(f);
            EXPECT_EQ(g.L_title.caption(), title);
            t::click(g.C_ok);
        });
        EXPECT_EQ(build(rows[i].first).token, rows[i].second);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(DrawingDialogTest, CoordinateBoxesTakeListedNamesOrNumbersAsTyped) {
    struct Row {
        std::string typed;
        std::string answer;  // "" when refused
    };
    const Row rows[] = {{"Va", "Va"}, {"up#", "up#"}, {"-2.5", "-2.5"}, {"+3", "+3"},
                        {"va", ""},   {"up", ""},     {"#up", ""},      {"", ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        const auto shown = confirm(kStraightLineDialog, as<F_inputA34>([&](F_inputA34& f) { f.Cb3.set_text(r.typed); }),
                                   r.answer.empty() ? "點2 X軸必須是數字!!" : "");
        EXPECT_EQ(d().dlg_params[4], r.answer);
        EXPECT_EQ(d().dlg_result, r.answer.empty() ? "" : "0");
    }
    // The list: the variables, then the custom names with their "#".
    on_dialog<F_inputA34>(kStraightLineDialog, [](F_inputA34& f) {
        EXPECT_EQ(f.Cb1.list_count(), 28);
        EXPECT_EQ(f.Cb1.list(0), "Va");
        EXPECT_EQ(f.Cb1.list(27), "memo#");
        f.unload();
    });
    d().dlg_spec = numeric_names();
    d().dlg_result = "up/memo";
    ui::show_form_modal(kStraightLineDialog);

    // Each box its own message, first failure first.
    const std::pair<std::function<void(F_inputA35&)>, const char*> refusals[] = {
        {[](F_inputA35& f) { f.Cb1.set_text("x"); }, "點1 X軸必須是數字!!"},
        {[](F_inputA35& f) {
             f.Cb2.set_text("x");
             f.Cb4.set_text("x");
         },
         "點1 Y軸必須是數字!!"},
        {[](F_inputA35& f) { f.Cb4.set_text("x"); }, "點2 Y軸必須是數字!!"},
    };
    for (const auto& [edit, message] : refusals) {
        EXPECT_EQ(confirm(kRectangleDialog, as<F_inputA35>(edit), message), std::vector<std::string>{message});
        EXPECT_EQ(d().dlg_result, "");
    }
    EXPECT_EQ(confirm(kStepLineDialog, as<F_inputA36>([](F_inputA36& f) { f.Cb2.set_text("a"); }), "Y軸必須是數字!!"),
              std::vector<std::string>{"Y軸必須是數字!!"});
}

TEST_F(DrawingDialogTest, ValueDisplayFollowsItsBoxAndRefusesSeparatorsInTheName) {
    confirm(kStraightLineDialog, as<F_inputA34>([](F_inputA34& f) {
                EXPECT_FALSE(f.Cb8.enabled());
                EXPECT_FALSE(f.T_par_name.enabled());
                t::click(f.Chk3);
                EXPECT_TRUE(f.Cb8.enabled());
                EXPECT_TRUE(f.T_par_name.enabled());
                pick(f.Cb8, "3");
                f.T_par_name.set_text("量");
                t::click(f.Chk3);  // cleared again: the texts stay and are answered
                EXPECT_FALSE(f.Cb8.enabled());
                pick(f.Cb6, "3.破折-點線");
                pick(f.Cb7, "2.技術指標#2");
                pick(f.Cb5, "4");
                t::click(f.Chk1);
            }));
    const auto& p = d().dlg_params;
    EXPECT_EQ((std::vector<std::string>{p[3], p[6], p[7], p[8], p[10], p[11], p[12], p[13]}),
              (std::vector<std::string>{"1", "0", "4", "3", "2", "0", "3", "量"}));

    for (const char* name : {"a/b", "a|b"}) {
        SCOPED_TRACE(name);
        const std::string message = std::string(name) == "a/b" ? kSlashMessage : kBarMessage;
        confirm(kColumnDialog, as<F_inputA42>([&](F_inputA42& f) { f.T_par_name.set_text(name); }), message);
        EXPECT_EQ(d().dlg_result, "");
        confirm(kStepLineDialog, as<F_inputA36>([&](F_inputA36& f) { f.T_par_name.set_text(name); }), message);
        EXPECT_EQ(d().dlg_result, "");
    }
}

TEST_F(DrawingDialogTest, BarLineAnswersItsValuesAndFill) {
    confirm(kColumnDialog, as<F_inputA42>([](F_inputA42& f) {
                f.Cb1.set_text("Vf");
                f.Cb2.set_text("memo#");
                t::click(f.Opt2);
                t::click(f.Chk3);
                pick(f.Cb8, "2");
            }));
    const auto& p = d().dlg_params;
    EXPECT_EQ((std::vector<std::string>{d().dlg_result, p[1], p[2], p[3], p[11], p[12], p[13]}),
              (std::vector<std::string>{"Vf", "Vf", "memo#", "0", "1", "2", "數值"}));
    confirm(kColumnDialog, as<F_inputA42>([](F_inputA42& f) {
                f.Cb1.set_text("12.5");
                f.Cb2.set_text("");
            }),
            "Y軸值2必須是數字!!");
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(DrawingDialogTest, CircleChecksRadiusRatioAndAnglesWhateverTheShape) {
    struct Row {
        const char* dialog;
        std::function<void(CircleDialog&)> edit;
        std::string refusal;
    };
    const auto radius = [](const char* r) { return [r](CircleDialog& f) { f.Cb3.set_text(r); }; };
    const auto ratio = [](const char* r) {
        return [r](CircleDialog& f) { dynamic_cast<F_inputA38&>(f).Cb8.set_text(r); };
    };
    const Row rows[] = {
        {kCircleDialog, radius("-5"), "半徑必須是正整數!!"},
        {kCircleDialog, radius("0"), ""},
        {kCircleDialog, radius("2.5"), ""},
        {kCircleDialog, radius("Vc"), ""},
        {kCircleDialog, radius("r"), "半徑必須是數字!!"},
        {kCircleDialog, radius("1e39"), "半徑必須是數字!!"},
        {kCircleDialog, [](CircleDialog& f) { f.Cb1.set_text("x"); }, "X軸數必須是數字!!"},
        {kEllipseDialog, [](CircleDialog& f) { f.Cb1.set_text("x"); }, "X軸必須是數字!!"},
        {kEllipseDialog, ratio("0.5"), ""},
        {kEllipseDialog, ratio("-1"), "軸向比必須是正整數!!"},
        // a disabled angle is still checked
        {kCircleDialog,
         [](CircleDialog& f) {
             t::click(f.Opt_shp(1));
             EXPECT_TRUE(f.Cb4.enabled());
             f.Cb4.set_text("abc");
             t::click(f.Opt_shp(0));
             EXPECT_FALSE(f.Cb4.enabled());
             EXPECT_FALSE(f.Cb7.enabled());
         },
         "角度1必須是數字!!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.refusal);
        confirm(r.dialog, as<CircleDialog>(r.edit), r.refusal);
        EXPECT_EQ(d().dlg_result.empty(), !r.refusal.empty());
    }
    confirm(kEllipseDialog, as<F_inputA38>([](F_inputA38& f) {
                t::click(f.Opt_shp(1));
                f.Cb4.set_text("0.5");
                f.Cb7.set_text("Vb");
                f.Cb8.set_text("2");
                pick(f.Cb9, "3.技術指標#3");
            }));
    const auto& p = d().dlg_params;
    EXPECT_EQ((std::vector<std::string>{p[4], p[5], p[6], p[7], p[11]}),
              (std::vector<std::string>{"1", "0.5", "Vb", "2", "3"}));
}

TEST_F(DrawingDialogTest, SignalMarksAnswerSideColourAndOneSymbol) {
    struct Row {
        const char* dialog;
        std::function<void(ui::Form&)> edit;
        std::string side, colour, symbol;
    };
    const Row rows[] = {
        {"F_inputB27", nothing, "U", "16711935", "◎"},
        {"F_inputB27", as<F_inputB27>([](F_inputB27& f) {
             t::click(f.Opt2);
             pick(f.Cb_mark, "▼");
             t::answer_next_color(ui::RGB(0, 255, 0));
             t::click(f.C_clr);
         }),
         "D", "65280", "▼"},
        {"F_inputB27", as<F_inputB27>([](F_inputB27& f) { f.Cb_mark.set_text("AB"); }), "U", "16711935", "A"},
        {"F_input27", as<F_input27>([](F_input27& f) { f.T_mark.set_text("★x"); }), "U", "16711935", "★"},
        {"F_inputA27", as<F_inputA27>([](F_inputA27& f) { pick(f.Cb_mark, "※"); }), "D", "16777215", "※"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dialog);
        confirm(r.dialog, r.edit);
        EXPECT_EQ((std::vector<std::string>{d().dlg_result, d().dlg_result2, d().dlg_extra[0]}),
                  (std::vector<std::string>{r.side, r.colour, r.symbol}));
    }
    EXPECT_EQ(sig_symbols().size(), 14u);

    // Cancel answers "X" and keeps the other answers; Esc in the symbol list is a cancel.
    const auto escape = [](ui::ComboBox& mark) {
        mark.set_text("▲");
        t::press_key(mark, ui::keys::escape);
    };
    const std::pair<const char*, std::function<void(ui::Form&)>> cancels[] = {
        {"F_inputB27", as<F_inputB27>([&](F_inputB27& f) { escape(f.Cb_mark); })},
        {"F_inputA27", as<F_inputA27>([&](F_inputA27& f) { escape(f.Cb_mark); })},
        {"F_input27", as<F_input27>([](F_input27& f) { t::click(f.C_cancle); })},
    };
    for (const auto& [dialog, cancel] : cancels) {
        d() = {};
        d().dlg_result2 = "255";
        d().dlg_extra[0] = "★";
        t::on_modal(dialog, cancel);
        ui::show_form_modal(dialog);
        EXPECT_EQ((std::vector<std::string>{d().dlg_result, d().dlg_result2, d().dlg_extra[0]}),
                  (std::vector<std::string>{"X", "255", "★"}));
    }

    // An emptied symbol field says so when it is left and takes the focus back.
    t::reset();
    on_dialog<F_input27>("F_input27", [](F_input27& f) {
        f.activate();
        QCoreApplication::processEvents();
        f.T_mark.set_focus();
        f.T_mark.set_text("");
        t::answer_next_message(ui::Button::ok);
        f.C_clr.set_focus();
        EXPECT_EQ(messages(), std::vector<std::string>{kEmptySymbolMessage});
        EXPECT_TRUE(f.T_mark.has_focus());
        t::click(f.C_cancle);
    });
    ui::show_form_modal("F_input27");
    EXPECT_EQ(d().dlg_result, "X");
}

TEST_F(DrawingDialogTest, ColourDialogsAnswerTheirButtonsColours) {
    confirm("F_input55", nothing);
    EXPECT_EQ((std::vector<std::string>{d().dlg_result, d().dlg_params[1], d().dlg_params[2], d().dlg_params[3]}),
              (std::vector<std::string>{"255", "0", "255", "16777215"}));
    // An outline colour chosen, then the outline switched off: the colour is still answered.
    confirm("F_input55", as<F_input55>([](F_input55& f) {
                EXPECT_FALSE(f.C_color(1).enabled());
                t::click(f.Chk1);
                EXPECT_TRUE(f.C_color(1).enabled());
                EXPECT_TRUE(f.Label3.enabled());
                t::answer_next_color(ui::RGB(0, 0, 255));
                t::click(f.C_color(1));
                t::click(f.Chk1);
                EXPECT_FALSE(f.Label3.enabled());
            }));
    EXPECT_EQ(d().dlg_params[1], "0");
    EXPECT_EQ(d().dlg_params[2], "16711680");

    // Enter on a colour button confirms; the dialog opened with the focus on 確定.
    d() = {};
    on_dialog<F_input56>("F_input56", [](F_input56& f) {
        f.activate();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.C_ok.has_focus());
        t::press_key(f.C_color, ui::keys::enter);
    });
    ui::show_form_modal("F_input56");
    EXPECT_EQ(d().dlg_result, "255");
}

TEST_F(DrawingDialogTest, TextDialogsCheckTheirNumbersAndMarkListedTexts) {
    struct Row {
        const char* dialog;
        std::function<void(ui::Form&)> edit;
        std::string refusal;
        std::string answer;  // dlg_result when taken
    };
    const auto x = [](const char* s) { return as<F_inputA39>([s](F_inputA39& f) { f.Cb1.set_text(s); }); };
    const auto row = [](const char* s) { return as<F_inputA43>([s](F_inputA43& f) { f.Cb1.set_text(s); }); };
    const Row rows[] = {
        {kTextDialog, x("Va"), "", "Va"},
        {kTextDialog, x("1.5"), "", "1.5"},
        {kTextDialog, x("abc"), "定位X軸必須是數字!!", ""},
        {kTextDialog, as<F_inputA39>([](F_inputA39& f) { f.Cb2.set_text("y"); }), "定位Y軸必須是數字!!", ""},
        {kInfoDialog, row("0"), "", "0"},
        {kInfoDialog, row("21"), "", "21"},
        {kInfoDialog, row("2.5"), "", "2.5"},
        {kInfoDialog, row("Vc"), "", "Vc"},
        {kInfoDialog, row("22"), "資訊列序號必須介於0~21之間!!", ""},
        {kInfoDialog, row("-1"), "資訊列序號必須介於0~21之間!!", ""},
        {kInfoDialog, row("x"), "資訊列序號必須是數字!!", ""},
        {kInfoDialog, as<F_inputA43>([](F_inputA43& f) { f.Cb3.set_text("買/賣"); }), kSlashMessage, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer + r.refusal);
        confirm(r.dialog, r.edit, r.refusal);
        EXPECT_EQ(d().dlg_result, r.answer);
    }

    const std::pair<const char*, const char*> texts[] = {
        {"S3$", "&S3$"}, {"memo#", "&memo#"}, {"買進", "買進"}, {"Va", "&Va"}};
    for (const auto& [typed, answered] : texts) {
        confirm(kTextDialog, as<F_inputA39>([&](F_inputA39& f) { f.Cb3.set_text(typed); }));
        EXPECT_EQ(d().dlg_params[6], answered);
    }

    // Font, colours and alignment come from the sample and the options.
    confirm(kInfoDialog, as<F_inputA43>([](F_inputA43& f) {
                t::answer_next_font(ui::FontSpec{"Noto Sans CJK TC", 12, true, true});
                t::click(f.C_font);
                t::answer_next_color(ui::RGB(255, 0, 0));
                t::click(f.C_color);
                t::answer_next_color(ui::RGB(0, 0, 0));
                t::click(f.C_color2);
                t::click(f.Opt1(1));
                t::click(f.Chk_last);
            }));
    const auto& p = d().dlg_params;
    EXPECT_EQ((std::vector<std::string>{p[3], p[4], p[5], p[7], p[8], p[9], p[10], d().dlg_result2}),
              (std::vector<std::string>{"012", "1", "1", "Noto Sans CJK TC", "255", "0", "1", "0"}));
    confirm(kTextDialog, as<F_inputA39>([](F_inputA39& f) {
                t::answer_next_color(ui::RGB(0, 255, 0));
                t::click(f.C_color);
                EXPECT_EQ(f.C_color.back_color(), ui::colors::white);  // only the sample takes it
                pick(f.Cb7, "2.技術指標#2");
            }));
    EXPECT_EQ(d().dlg_params[8], "65280");
    EXPECT_EQ(d().dlg_params[10], "2");
}

TEST_F(DrawingDialogTest, RowInfoAndMessageMarkTextsTheirOwnWays) {
    confirm(kRowInfoDialog, nothing);
    const auto& p = d().dlg_params;
    EXPECT_EQ((std::vector<std::string>{d().dlg_result, d().dlg_result2, p[1], p[2], p[3], p[4], p[5], p[6]}),
              (std::vector<std::string>{"0", "1", "0", "0", "數值", "100", "U@U", "16777215"}));

    struct Row {
        std::string x, info;
        std::string refusal, answered;
    };
    const Row rows[] = {
        {"Vg", "Vc", "", "Vc"},
        {"up#", "S1$", "", "S1$"},
        {"S2$", "memo#", "", "memo#"},
        {"5", "今日收盤", "", "U@U今日收盤"},
        {"left", "Vc", "X軸必須是數字!!", ""},
        {"5", "a/b", kSlashMessage, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x + " " + r.info);
        confirm(kRowInfoDialog, as<F_input63>([&](F_input63& f) {
                    f.Cb1.set_text(r.x);
                    f.Cb2.set_text(r.info);
                }),
                r.refusal);
        EXPECT_EQ(d().dlg_params[5], r.answered);
    }
    on_dialog<F_input63>(kRowInfoDialog, [](F_input63& f) {
        EXPECT_EQ(f.Cb1.list_count(), 28);  // the numeric variables and the custom names
        EXPECT_EQ(f.Cb2.list_count(), 38);
        f.unload();
    });
    d().dlg_spec = all_names();
    d().dlg_result = "up/memo";
    ui::show_form_modal(kRowInfoDialog);

    const std::pair<const char*, const char*> messages_in[] = {{"Vc", "&Vc"},    {"S10$", "&S10$"}, {"memo#", "memo#"},
                                                               {"12.5", "12.5"}, {"注意", "注意"},  {"", ""}};
    for (const auto& [typed, answered] : messages_in) {
        confirm(kMessageDialog, as<F_input72>([&](F_input72& f) {
                    EXPECT_EQ(f.L_title.caption(), "顯示訊息");
                    f.Cb1.set_text(typed);
                }));
        EXPECT_EQ(d().dlg_result, answered);
    }
    confirm(kMessageDialog, as<F_input72>([](F_input72& f) { f.Cb1.set_text("a|b"); }), kBarMessage);
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(DrawingDialogTest, DialogsOpenReadableAndTheSampleShowsItsColours) {
    const char* dialogs[] = {"F_inputB27", "F_input27",  "F_inputA27", "F_inputA34", "F_inputA35",
                             "F_inputA36", "F_inputA37", "F_inputA38", "F_input55",  "F_input56",
                             "F_inputA39", "F_inputA43", "F_inputA42", "F_input63",  "F_input72"};
    for (const char* name : dialogs) {
        SCOPED_TRACE(name);
        confirm(name, [](ui::Form& f) {
            EXPECT_EQ(f.caption(), "輸入");
            test::expect_readable(f);
        });
    }

    // The information dialog with red text on a black ground.
    confirm(kInfoDialog, as<F_inputA43>([](F_inputA43& f) {
                t::answer_next_color(ui::RGB(255, 0, 0));
                t::click(f.C_color);
                t::answer_next_color(ui::RGB(0, 0, 0));
                t::click(f.C_color2);
                const QImage img = f.snapshot().image();
                const auto count = [&](const ui::Control& c, auto&& pred) {
                    int n = 0;
                    for (int y = c.top() / 15; y < (c.top() + c.height()) / 15 && y < img.height(); ++y)
                        for (int x = c.left() / 15; x < (c.left() + c.width()) / 15 && x < img.width(); ++x)
                            if (pred(QColor(img.pixel(x, y)))) ++n;
                    return n;
                };
                const auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
                const auto black = [](QColor c) { return c.red() < 30 && c.green() < 30 && c.blue() < 30; };
                const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 100; };
                // the ground behind the sample is black, the sample's text red, centred
                EXPECT_GT(count(f.Shape1, black), count(f.Shape1, [](QColor) { return true; }) / 2);
                EXPECT_GT(count(f.L_sample, red), 20);
                const int mid = (f.L_sample.left() + f.L_sample.width() / 2) / 15;
                int left = 0, right = 0;
                for (int y = f.L_sample.top() / 15; y < (f.L_sample.top() + f.L_sample.height()) / 15; ++y)
                    for (int x = f.L_sample.left() / 15; x < (f.L_sample.left() + f.L_sample.width()) / 15; ++x)
                        if (red(QColor(img.pixel(x, y)))) ++(x < mid ? left : right);
                EXPECT_GT(left, 10);
                EXPECT_GT(right, 10);
                // the title in yellow, the text colour on the button's face
                EXPECT_GT(count(f.L_title, yellow), 20);
                EXPECT_GT(count(f.C_color, [](QColor c) { return c.red() > 200 && c.green() < 160 && c.blue() < 160; }),
                          100);
                const std::string png =
                    (QCoreApplication::applicationDirPath() + "/strategy_info_row_sample.png").toStdString();
                EXPECT_TRUE(t::save_png(f, png));
            }));
}
