#include <gtest/gtest.h>

#include "strategy/editor/palette/builder_dialogs.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class BuildLoTest : public t::WindowTest {
protected:
    BuildLoTest() {
        register_builder_dialogs();
        common::dialog_vars() = {};
    }

    BuilderResult build(int code) { return build_lo_token(code, {program, names}); }

    Program program{std::vector<std::string>{"270up|008|0251", "270k|008|0252"}};
    VarNames names;
};

// The answers of each builder's dialog, the token they make and its display
// text, which the token's rendering gives back.
const Built kCases[] = {
    {0, nullptr, {}, "000", "+"},
    {4, nullptr, {}, "004", "\\"},
    {20, nullptr, {}, "020", "End If"},
    {23, nullptr, {}, "023", "Exit"},
    {22, kInputDialog, {"0"}, "0220", "Goto( 0 )"},
    {22, kInputDialog, {"120"}, "022120", "Goto( 120 )"},
    {24, kShowDialog, {"D", "255", {}, "▲"}, "024D▲255", "Show [ 股票代號 名稱 ]K線下方 , ▲"},
    {24, kShowDialog, {"U", "0"}, "024U◎0", "Show [ 股票代號 名稱 ]K線上方 , ◎"},
    {25, kInputDialog, {"3.5"}, "0253.5", "3.5"},
    {25, kInputDialog, {"-12"}, "025-12", "-12"},
    {28, kVarDialog, {"112"}, "028112", "Int( Vm )"},
    {28, kVarDialog, {"k#"}, "028k#", "Int( k# )"},
    {29, kRoundDialog, {"102", "2"}, "0291022", "Round( Vc , 2 )"},
    {29, kRoundDialog, {"up#", "3"}, "029###3[up#", "Round( up# , 3 )"},
    {30, kPrintDialog, {"99", "代號"}, "030099代號", "Print( 代號 , 股票代號 )"},
    {30, kPrintDialog, {"300", "總計"}, "030300總計", "Print( 總計 , S1$ )"},
    {34, kDataItemDialog, {" ", "日"}, "0340L", "日_收盤價"},
    {37, kDataItemDialog, {"前2", "5分"}, "0372D", "前2_5分_成交量"},
    {31, kDataItemDialog, {"Vc", "週"}, "031cM", "前Vc_週_開盤價"},
    {34, kDataItemDialog, {"up#", "日"}, "034#Lup", "前up#_日_收盤價"},
    {38, kDataItemDialog, {"前1", "月"}, "0381N", "前1_月_成交金額"},
    {58, kDataItemDialog, {" ", "日"}, "0580L", "日_漲停未鎖"},
    {91, kDataItemDialog, {" ", "日"}, "0910L", "日_進出貨增減幅"},
    {92, kDataItemDialog, {"前3", "日"}, "0923L", "前3_日_進出貨位階"},
    {54, kInstitutionDialog, {"投信", "180"}, "054投信180", "法人區間買賣( 投信 , 180 )"},
    {54, kInstitutionDialog, {"外資", "Vd"}, "054外資Vd", "法人區間買賣( 外資 , Vd )"},
    {59, kIndicatorDialog, {" ", "日", P{"20"}}, "0590L20", "日_均量( 20 )"},
    {59, kIndicatorDialog, {" ", "日", P{"180"}}, "0590L180", "日_均量( 180 )"},
    {60, kIndicatorDialog, {" ", "日", P{"10", "", "", "", "1"}}, "0600L0101", "日_EMA( 10 )"},
    {60, kIndicatorDialog, {" ", "日", P{"10"}}, "0600L010", "日_均價( 10 )"},
    {60, kIndicatorDialog, {" ", "日", P{"Va"}}, "0600LVa ", "日_均價( Va )"},
    {60, kIndicatorDialog, {"up#", "日", P{"10"}}, "060#L010[up", "前up#_日_均價( 10 )"},
    {61, kIndicatorDialog, {" ", "日", P{"10", "20"}}, "0610L010020", "日_均線交叉( 10 , 20 )"},
    {61, kIndicatorDialog, {" ", "日", P{"10", "20", "", "", "1"}}, "0610L0100201", "日_EMA交叉( 10 , 20 )"},
    {61, kIndicatorDialog, {" ", "日", P{"Va", "300"}}, "0610LVa 300", "日_均線交叉( Va , 300 )"},
    {61, kIndicatorDialog, {" ", "日", P{"k#", "20", "", "", "1"}}, "0610L#  0201[k", "日_EMA交叉( k# , 20 )"},
    {64, kIndicatorDialog, {" ", "日", P{"-5"}}, "0640L-5", "日_短線漲跌幅( -5 )"},
    {65, kIndicatorDialog, {"up#", "日", P{"k#"}}, "065#L#  [up[k", "前up#_日_股價位階( k# )"},
    {65, kIndicatorDialog, {"前3", "週", P{"0"}}, "0653M0", "前3_週_股價位階( 0 )"},
    {69, kIndicatorDialog, {"Vc", "日", P{"Vb"}}, "069cLVb", "前Vc_日_KD_k( Vb )"},
    {72, kIndicatorDialog, {" ", "週", P{"6", "6", "9"}}, "0720M006006009", "週_MACD快速線( 6 , 6 , 9 )"},
    {75,
     kIndicatorDialog,
     {" ", "日", P{"6", "6", "9", "500"}},
     "0750L006006009500",
     "日_快速線位階( 6 , 6 , 9 , 500 )"},
    {76, kIndicatorDialog, {" ", "日", P{"15", "10"}}, "0760L015010", "日_MTM_mtm( 15 , 10 )"},
    {76, kIndicatorDialog, {"前2", "週", P{"Vc", "10"}}, "0762MVc 010", "前2_週_MTM_mtm( Vc , 10 )"},
    {76, kIndicatorDialog, {"up#", "日", P{"k#", "10"}}, "076#L#  010[up[k", "前up#_日_MTM_mtm( k# , 10 )"},
    {79, kIndicatorDialog, {" ", "日", P{"10", "6", "120"}}, "0790L010006120", "日_mtm位階( 10 , 6 , 120 )"},
    {80, kIndicatorDialog, {" ", "日", P{"9"}}, "0800L9", "日_RSI( 9 )"},
    {80, kIndicatorDialog, {" ", "日", P{"Vc"}}, "0800LVc", "日_RSI( Vc )"},
    {80, kIndicatorDialog, {" ", "日", P{"9.4"}}, "0800L9", "日_RSI( 9 )"},
    {81, kIndicatorDialog, {" ", "日", P{"10.5"}}, "0810L10", "日_wRSI( 10 )"},
    {82, kIndicatorDialog, {" ", "日", P{"11.5"}}, "0820L12", "日_BIAS( 12 )"},
    {84, kIndicatorDialog, {" ", "135分", P{"14"}}, "0840K14", "135分_DMI_+DI( 14 )"},
    {87, kIndicatorDialog, {" ", "日", P{"15", "800"}}, "0870L015800", "日_+DI位階( 15 , 800 )"},
    {89, kIndicatorDialog, {" ", "60分", P{"k#"}}, "0890I#  [k", "60分_CCI( k# )"},
    {95, kIndicatorDialog, {" ", "日", P{"9", "80"}}, "0950L009080", "日_BIAS位階( 9 , 80 )"},
};

}  // namespace

TEST_F(BuildLoTest, AnswersMakeTheTokenAndItsDisplayTextWhichTheRendererGivesBack) {
    expect_built(
        kCases, [this](int code) { return build(code); }, &names);
}

TEST_F(BuildLoTest, GotoKeepsTheLineAsTyped) {
    answer(kInputDialog, {" 010"});
    const BuilderResult r = build(22);
    EXPECT_EQ(r.token, "022 010");
    EXPECT_EQ(r.display, "Goto(  010 )");
}

TEST_F(BuildLoTest, DialogsGetTheirTitleSpecAndTheProgramsCustomNames) {
    answer(kIndicatorDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "均線交叉");
        EXPECT_EQ(d.dlg_spec, "a10快速線   20慢速線");
        EXPECT_EQ(d.dlg_result, "up/k");
        EXPECT_EQ(d.dlg_ema_opt, -1);
    });
    build(61);
    answer(kIndicatorDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_spec, "a09BIAS  80K線數");
        EXPECT_EQ(d.dlg_ema_opt, 0);
    });
    build(95);
    // Items that cannot name a custom variable are offered none.
    answer(kIndicatorDialog, {}, [](const common::DialogVars& d) { EXPECT_EQ(d.dlg_result, ""); });
    build(66);
    answer(kDataItemDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "外資買賣超");
        EXPECT_EQ(d.dlg_spec, "m");
        EXPECT_EQ(d.dlg_result, "");
    });
    build(46);
    answer(kDataItemDialog, {}, [](const common::DialogVars& d) { EXPECT_EQ(d.dlg_result, "up/k"); });
    build(33);
    answer(kVarDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "請選擇變數名稱");
        EXPECT_EQ(d.dlg_spec.substr(0, 9), "Va|Vb|Vc|");
    });
    build(28);
    common::dialog_vars().dlg_spec = "7";  // a keypad digit typed before the number dialog
    answer(kInputDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "請輸入數值");
        EXPECT_EQ(d.dlg_spec, "7");
    });
    build(25);
}

TEST_F(BuildLoTest, RefusedAnswersShowTheirMessageAndBuildNothing) {
    using namespace palette;
    const Refusal cases[] = {
        {22, kInputDialog, {"15"}, "行號必須是10的倍數!!"},
        {22, kInputDialog, {"abc"}, "abc不是數字!!"},
        {25, kInputDialog, {"abc"}, "abc不是數字!!"},
        {54, kInstitutionDialog, {"投信", "200"}, "天數不可大於180天!!"},
        {54, kInstitutionDialog, {"外資", "x"}, "x不是數字!!"},
        {59, kIndicatorDialog, {" ", "日", P{"181"}}, "K線數不可大於180!!"},
        {64, kIndicatorDialog, {" ", "日", P{"61"}}, "K線數不可大於60!!"},
        {64, kIndicatorDialog, {" ", "日", P{"k#"}}, "k#不是數字!!"},  // takes no custom variable
        {69, kIndicatorDialog, {" ", "日", P{"abc"}}, "abc不是數字!!"},
        {80, kIndicatorDialog, {" ", "日", P{"181"}}, "RSI不可大於180!!"},
        {81, kIndicatorDialog, {" ", "日", P{"181"}}, "wRSI不可大於180!!"},
        {60, kIndicatorDialog, {" ", "日", P{"241"}}, "K線數不可大於240!!"},
        {61, kIndicatorDialog, {" ", "日", P{"241", "20"}}, "K線數不可大於240!!"},
        {61, kIndicatorDialog, {" ", "日", P{"Va", "abc"}}, "K線數必須是數字!!"},
        {61, kIndicatorDialog, {" ", "日", P{"Vab", "20"}}, "K線數必須是數字!!"},
        {72, kIndicatorDialog, {" ", "日", P{"6", "181", "9"}}, "參數不可大於180!!"},
        {76, kIndicatorDialog, {" ", "日", P{"15", "181"}}, "參數不可大於180!!"},
        {90, kIndicatorDialog, {" ", "日", P{"181", "80"}}, "CCI不可大於180!!"},
        {95, kIndicatorDialog, {" ", "日", P{"181", "80"}}, "BIAS不可大於180!!"},
        // A number that does not fit its slot of three characters.
        {61, kIndicatorDialog, {" ", "日", P{"Va", "1000"}}, kSlotRangeMessage},
        {79, kIndicatorDialog, {" ", "日", P{"10", "6", "1000"}}, kSlotRangeMessage},
        {75, kIndicatorDialog, {" ", "日", P{"6", "6", "9", "-1"}}, kSlotRangeMessage},
        {87, kIndicatorDialog, {" ", "日", P{"-15", "80"}}, kSlotRangeMessage},
        // A number beyond 16 bits.
        {80, kIndicatorDialog, {" ", "日", P{"-40000"}}, kWholeRangeMessage},
        {22, kInputDialog, {"1e12"}, kWholeRangeMessage},
        // A custom bar offset the token could not name.
        {65, kIndicatorDialog, {"up#", "日", P{"80"}}, "K線位置使用自訂變數時，參數也必須是自訂變數!!"},
        {80, kIndicatorDialog, {"up#", "日", P{"Va"}}, "K線位置使用自訂變數時，參數也必須是自訂變數!!"},
        {38, kDataItemDialog, {"up#", "月"}, "此項目的K線位置不可使用自訂變數!!"},
        {91, kDataItemDialog, {"up#", "日"}, "此項目的K線位置不可使用自訂變數!!"},
        // Names and texts the line could not carry.
        {34, kDataItemDialog, {"a|b#", "日"}, "變數名稱請勿使用 [|] 字元"},
        {76, kIndicatorDialog, {" ", "日", P{"a[b#", "10"}}, "變數名稱請勿使用 [[] 字元"},
        {30, kPrintDialog, {"100", "a|b"}, "文字請勿使用 [|] 字元"},
    };
    expect_refusals(cases, [this](int code) { return build(code); });
}

// An average reads n + k bars of its period (an EMA 20 more, a cross one
// more): the longest length is what the period holds, 250 days, 100 weeks,
// 62 months, less those; at that length the term is built.
TEST_F(BuildLoTest, AveragesAreLimitedToTheBarsOfTheirPeriod) {
    const Built built[] = {
        {60, kIndicatorDialog, {" ", "週", P{"80", "", "", "", "1"}}, "0600M0801", "週_EMA( 80 )"},
        {60, kIndicatorDialog, {" ", "月", P{"42", "", "", "", "1"}}, "0600N0421", "月_EMA( 42 )"},
        {60, kIndicatorDialog, {" ", "週", P{"100"}}, "0600M100", "週_均價( 100 )"},
        {60, kIndicatorDialog, {" ", "日", P{"240"}}, "0600L240", "日_均價( 240 )"},
        {61, kIndicatorDialog, {" ", "月", P{"10", "61"}}, "0610N010061", "月_均線交叉( 10 , 61 )"},
        {59, kIndicatorDialog, {" ", "月", P{"62"}}, "0590N62", "月_均量( 62 )"},
    };
    expect_built(
        built, [this](int code) { return build(code); }, &names);
    const Refusal refused[] = {
        {60, kIndicatorDialog, {" ", "週", P{"81", "", "", "", "1"}}, "K線數不可大於80!!"},
        {60, kIndicatorDialog, {" ", "月", P{"43", "", "", "", "1"}}, "K線數不可大於42!!"},
        {60, kIndicatorDialog, {"前2", "月", P{"41", "", "", "", "1"}}, "K線數不可大於40!!"},
        {60, kIndicatorDialog, {" ", "週", P{"101"}}, "K線數不可大於100!!"},
        {60, kIndicatorDialog, {"前9", "月", P{"54"}}, "K線數不可大於53!!"},
        {60, kIndicatorDialog, {" ", "日", P{"231", "", "", "", "1"}}, "K線數不可大於230!!"},
        {61, kIndicatorDialog, {" ", "週", P{"10", "80", "", "", "1"}}, "K線數不可大於79!!"},
        {61, kIndicatorDialog, {"前1", "月", P{"61", "10"}}, "K線數不可大於60!!"},
        {59, kIndicatorDialog, {" ", "月", P{"63"}}, "K線數不可大於62!!"},
    };
    expect_refusals(refused, [this](int code) { return build(code); });
}

TEST_F(BuildLoTest, CancelledDialogsAndEmptyAnswersBuildNothingSilently) {
    const struct {
        int code;
        const char* dialog;
        Answers answers;
    } cases[] = {
        {22, kInputDialog, {}},
        {24, kShowDialog, {"X", "0", {}, "◎"}},
        {25, kInputDialog, {}},
        {28, kVarDialog, {}},
        {29, kRoundDialog, {}},
        {30, kPrintDialog, {}},
        {34, kDataItemDialog, {}},
        {54, kInstitutionDialog, {}},
        {54, kInstitutionDialog, {"投信", ""}},
        {59, kIndicatorDialog, {}},
        {61, kIndicatorDialog, {" ", "日", P{"Va", ""}}},  // one answer left empty
        {76, kIndicatorDialog, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        answer(c.dialog, c.answers);
        EXPECT_EQ(build(c.code).cancel, -1);
    }
    // 099 has no builder: nothing is built and no dialog is asked, whatever
    // windows other tests registered.
    const std::size_t shown = t::modal_windows().size();
    EXPECT_EQ(build(99).cancel, -1);
    EXPECT_EQ(t::modal_windows().size(), shown);
    EXPECT_TRUE(t::messages().empty());
}
