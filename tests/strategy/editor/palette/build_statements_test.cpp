#include <gtest/gtest.h>

#include "strategy/editor/palette/builder_dialogs.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class BuildStatementsTest : public t::WindowTest {
protected:
    BuildStatementsTest() {
        register_builder_dialogs();
        for (const char* name :
             {kSupportLineDialog, kConsolidationDialog, kRevenueDialog, kMoneyFlowDialog, kStraightLineDialog,
              kRectangleDialog, kStepLineDialog, kCircleDialog, kEllipseDialog, kTextDialog, kColumnDialog, kInfoDialog,
              kCustomIndicatorDialog, kSystemIndicatorDialog, kLeftRightDialog, kMidDialog, kInstrDialog, kHotKeyDialog,
              kOneValueDialog})
            register_stub_dialog(name);
        common::dialog_vars() = {};
    }

    BuilderResult build(int code) { return build_hi_token(code, {program, names}); }

    Program program{std::vector<std::string>{"270up|008|0251"}};
    VarNames names;
};

// Line-drawing answers: p1..p13 as the dialogs give them (p0 unused).
const P kLine{"", "0", "100", "0", "5", "120", "1", "1", "0", "255", "0", "0", "", ""};

const Built kCases[] = {
    {201, kSupportLineDialog, {"2", {}, P{"0", "0", "1"}}, "2010B001", "支撐壓力線( 週線 , 長 )"},
    {201, kSupportLineDialog, {"1", {}, P{"1", "1", "0"}}, "2010A110", "支撐壓力線( 日線 , 短中 )"},
    {202, kConsolidationDialog, {"40", "12", {}, "日"}, "2020L040012", "日_盤整區塊( 距離 <= 40 , 寬度 >= 12 )"},
    {202, kConsolidationDialog, {"903", "5", {}, "週"}, "2020M903005", "週_盤整區塊( 距離 <= Vc , 寬度 >= 5 )"},
    {203, nullptr, {}, "203", "股本"},
    {204, kRevenueDialog, {"前2", "營收年增率"}, "2042N營收年增率", "前2_月_營收年增率"},
    {205, kDataItemDialog, {" ", "日"}, "2050L", "日_成交筆數"},
    {206, kDataItemDialog, {"前1", "日"}, "2061L", "前1_日_融資使用率%"},
    {207, kIndicatorDialog, {" ", "日", P{"10", "", "", "", "1"}}, "2070L0101", "日_EMA趨勢( 10 )"},
    {207, kIndicatorDialog, {" ", "日", P{"Vc"}}, "2070LVc ", "日_均線趨勢( Vc )"},
    {207, kIndicatorDialog, {" ", "日", P{"Vc", "", "", "", "1"}}, "2070LVc 1", "日_EMA趨勢( Vc )"},
    {208, kIndicatorDialog, {"up#", "日", P{"20"}}, "208#L020[up", "前up#_日_均線斜度( 20 )"},
    {209, kMoneyFlowDialog, {" ", "日", P{"1", "14"}}, "2090L1014", "日_MFI( 14 )"},
    {209, kMoneyFlowDialog, {"前1", "週", P{"1", "98"}}, "2091M1098", "前1_週_MFI( 98 )"},
    {209, kMoneyFlowDialog, {"up#", "週", P{"2", "k#"}}, "209#M2#  [up[k", "前up#_週_穹嵐MFI( k# )"},
    // Kind 2 reads its own window alone: every week and month held.
    {209, kMoneyFlowDialog, {" ", "週", P{"2", "100"}}, "2090M2100", "週_穹嵐MFI( 100 )"},
    {209, kMoneyFlowDialog, {" ", "月", P{"2", "62"}}, "2090N2062", "月_穹嵐MFI( 62 )"},
    {210,
     kStraightLineDialog,
     {"0", {}, kLine},
     "2100/100/0/5/120/1/1/0/255/0/0//",
     "直線[ ( 0 , 100 ) - (5 , 120 )延展 , 主畫面 , 寬度: 1 , 樣式: 0 , 顏色: 255 ]"},
    {211,
     kRectangleDialog,
     {"1", {}, P{"", "1", "2", "3", "4", "1", "1", "0", "255", "", "2"}},
     "2111/2/3/4/1/1/0/255/2",
     "矩形[ ( 1 , 2 ) - (3 , 4 ) , 填滿 , 技術2 , 寬度: 1 , 樣式: 0 , 顏色: 255 ]"},
    {213,
     kCircleDialog,
     {"0", {}, P{"", "0", "50", "3", "2", "0", "1.5", "1", "0", "255", "0"}},
     "2130/50/3/2/0/1.5/1/0/255/0",
     "扇形[ ( 0 , 50 ) , 半徑: 3 , 角度: 0 ~ 1.5 , 主畫面 , 寬度: 1 , 樣式: 0 , 顏色: 255 ]"},
    {215,
     kTextDialog,
     {"0", {}, P{"", "0", "100", "12", "1", "0", "&買進", "細明體", "255", "", "0"}},
     "2150/100/12/1/0/&買進/細明體/255/0",
     "顯示文字[ 買進 , 主畫面 , ( 0 , 100 ) , 字型: 細明體 , 大小: 12 , 粗體 , 顏色: 255 ]"},
    {220,
     kInfoDialog,
     {"1", "1", P{"", "1", "", "9", "0", "1", "Va", "新細明體", "0", "16777215", "2"}},
     "2201/inp2/9/0/1/Va/新細明體/0/16777215/2/1",
     "顯示資訊[ Va , 序號: 1 , 大小: 9 , 斜體 , 文字色: 0 , 背景色: 16777215 , 靠右 , 字型: 新細明體 , 最後 ]"},
    {217, kDataItemDialog, {"up#", "日"}, "217#Lup", "前up#_日_K線日期"},
    {218, kDataItemDialog, {" ", "60分"}, "2180I", "60分_K線時間"},
    {221, kCustomIndicatorDialog, {"1", {}, P{"", "2", "我的指標"}}, "2212我的指標", "自訂技術指標[ #2 , 我的指標 ]"},
    {222,
     kSystemIndicatorDialog,
     {"1", {}, P{"", "1", "12.威廉指標", "14", "0", "0"}},
     "2221/12.威廉指標/14/0/0",
     "設定系統指標[ #1 , 威廉指標 , 參數1: 14 ]"},
    {222,
     kSystemIndicatorDialog,
     {"1", {}, P{"", "3", "2.MACD", "12", "26", "9"}},
     "2223/2.MACD/12/26/9",
     "設定系統指標[ #3 , MACD , 參數1: 12 , 參數2: 26 , 參數3: 9 ]"},
    {223, kInputDialog, {"", {}, P{"", "", "", "", "ok"}}, "223^", "''"},
    {223, kInputDialog, {"買進", {}, P{"", "", "", "", "ok"}}, "223^買進", "'買進'"},
    {224, kVarDialog, {"102"}, "224102", "Len( S3$ )"},
    {229, kVarDialog, {"109"}, "229109", "Trim( S10$ )"},
    {225, kLeftRightDialog, {"300", {}, P{"", "5"}}, "225300/5", "Left( S1$ , 5 )"},
    {226, kLeftRightDialog, {"301", {}, P{"", "Vc"}}, "226301/Vc", "Right( S2$ , Vc )"},
    {227, kMidDialog, {"302", {}, P{"", "2", "3"}}, "227302/2/3", "Mid( S3$ , 2 , 3 )"},
    {228, kInstrDialog, {"301", {}, P{"", "1", "&S5$"}}, "228301/1/&S5$", "Instr( S2$ , 1 , S5$ )"},
    {230, kOneValueDialog, {"10"}, "23010", "Space( 10 )"},
    {231, kOneValueDialog, {"up#"}, "231up#", "Cstr( up# )"},
    {232, kOneValueDialog, {"S2$"}, "232S2$", "Cnum( S2$ )"},
    {234, kOneValueDialog, {"Vc"}, "234Vc", "時間延遲( Vc )"},
    {233, kHotKeyDialog, {"無", {}, P{"", "F5", "{F5}"}}, "233無/F5/{F5}", "輸出熱鍵( F5 )"},
    {233, kHotKeyDialog, {"CTRL", {}, P{"", "F5", "{F5}"}}, "233CTRL/F5/{F5}", "輸出熱鍵( CTRL + F5 )"},
};

}  // namespace

TEST_F(BuildStatementsTest, AnswersMakeTheTokenAndItsDisplayText) {
    expect_built(kCases, [this](int code) { return build(code); });
}

TEST_F(BuildStatementsTest, DialogsGetTheirPresets) {
    const struct {
        int code;
        const char* dialog;
        const char* title;
        const char* spec_start;
        const char* result;
    } cases[] = {
        {205, kDataItemDialog, "成交筆數", "m", ""},  // no field for a custom bar offset's name
        {217, kDataItemDialog, "K線日期", "a", "up"},
        {207, kIndicatorDialog, "均線趨勢", "a10K線數", "up"},
        {213, kCircleDialog, "圓形設定", "Va|Vb|", "up"},
        {215, kTextDialog, "Va|Vb|", "Va|Vb|", "up"},
        {224, kVarDialog, "Len函數設定", "S1$|S2$|", ""},
        {227, kMidDialog, "Mid函數設定", "S1$|S2$|", ""},
        {232, kOneValueDialog, "Cnum函數設定", "S1$|S2$|", "up"},
        {234, kOneValueDialog, "時間延遲設定", "Va|Vb|", "up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        common::dialog_vars().dlg_result = "left over";
        answer(c.dialog, {}, [&](const common::DialogVars& d) {
            EXPECT_EQ(d.dlg_title.substr(0, std::string(c.title).size()), c.title);
            EXPECT_EQ(d.dlg_spec.substr(0, std::string(c.spec_start).size()), c.spec_start);
            EXPECT_EQ(d.dlg_result, c.result);
        });
        EXPECT_EQ(build(c.code).cancel, -1);
    }
    answer(kIndicatorDialog, {}, [](const common::DialogVars& d) { EXPECT_EQ(d.dlg_ema_opt, -1); });
    build(208);
}

TEST_F(BuildStatementsTest, RefusedAnswersShowTheirMessageAndBuildNothing) {
    const Refusal cases[] = {
        {207, kIndicatorDialog, {" ", "日", P{"241"}}, "K線數不可大於240!!"},
        {207, kIndicatorDialog, {" ", "月", P{"42", "", "", "", "1"}}, "K線數不可大於41!!"},  // 62 months
        {208, kIndicatorDialog, {"前1", "週", P{"100"}}, "K線數不可大於98!!"},
        {208, kIndicatorDialog, {" ", "日", P{"abc"}}, "abc不是數字!!"},
        {209, kMoneyFlowDialog, {" ", "日", P{"1", "241"}}, "K線數不可大於240!!"},
        {209, kMoneyFlowDialog, {"前1", "週", P{"1", "99"}}, "K線數不可大於98!!"},  // and the bar before
        {209, kMoneyFlowDialog, {" ", "月", P{"1", "62"}}, "K線數不可大於61!!"},
        {209, kMoneyFlowDialog, {" ", "週", P{"2", "101"}}, "K線數不可大於100!!"},
        {209, kMoneyFlowDialog, {" ", "日", P{"1", "x"}}, "x不是數字!!"},
        // A free text with "|" would split the line; with "/" it would shift
        // the fields of a "/"-separated token.
        {223, kInputDialog, {"a|b", {}, P{"", "", "", "", "ok"}}, "文字請勿使用 [|] 字元"},
        {215,
         kTextDialog,
         {"0", {}, P{"", "0", "1", "12", "0", "0", "&a/b", "x", "0", "", "0"}},
         "文字請勿使用 [/] 字元"},
        {210,
         kStraightLineDialog,
         {"0", {}, P{"", "0", "1", "0", "1", "1", "0", "1", "0", "0", "0", "1", "1", "a/b"}},
         "文字請勿使用 [/] 字元"},
        {228, kInstrDialog, {"300", {}, P{"", "1", "a/b"}}, "文字請勿使用 [/] 字元"},
        {204, kRevenueDialog, {" ", "營收|x"}, "文字請勿使用 [|] 字元"},
    };
    expect_refusals(cases, [this](int code) { return build(code); });
}

TEST_F(BuildStatementsTest, CancelsBuildNothingSilently) {
    const struct {
        int code;
        const char* dialog;
        Answers answers;
    } cases[] = {
        {201, kSupportLineDialog, {}},
        {202, kConsolidationDialog, {}},
        {207, kIndicatorDialog, {" ", "日", P{""}}},
        {209, kMoneyFlowDialog, {}},
        {210, kStraightLineDialog, {}},
        {220, kInfoDialog, {}},
        {222, kSystemIndicatorDialog, {}},
        {223, kInputDialog, {"", {}, P{"", "", "", "", "cancle"}}},
        {224, kVarDialog, {}},
        {225, kLeftRightDialog, {}},
        {233, kHotKeyDialog, {}},
        {234, kOneValueDialog, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        answer(c.dialog, c.answers);
        EXPECT_EQ(build(c.code).cancel, -1);
    }
    t::answer_next_input("");
    EXPECT_EQ(build(216).cancel, -1);
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(BuildStatementsTest, DataCountAsksForThePath) {
    t::answer_next_input("c:\\data\\a.txt");
    const BuilderResult r = build(216);
    EXPECT_EQ(r.token, "216c:\\data\\a.txt");
    EXPECT_EQ(r.display, "資料數( c:\\data\\a.txt )");
    ASSERT_FALSE(t::inputs().empty());
    EXPECT_EQ(t::inputs().back().prompt, "輸入欲查詢之檔案路徑");
}
