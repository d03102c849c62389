#include <gtest/gtest.h>

#include "strategy/editor/palette/builder_dialogs.h"
#include "strategy/editor/palette/token_builders.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class BuildBarSignalsTest : public t::WindowTest {
protected:
    BuildBarSignalsTest() {
        register_builder_dialogs();
        for (const char* name : {kCounterDialog, kPositionDialog, kCandleColourDialog, kBackgroundDialog,
                                 kSystemParamDialog, kHistoryQuoteDialog, kWriteFileDialog, kTradeSignalDialog})
            register_stub_dialog(name);
        common::dialog_vars() = {};
    }

    BuilderResult build(int code) { return build_hi_token(code, {program, names}); }

    Program program{std::vector<std::string>{"270up|008|0251"}};
    VarNames names;
};

// The 31 blanks of a per-entry position item's caption.
const std::string kGap(31, ' ');

const Built kCases[] = {
    {235, kDataItemDialog, {" ", "日"}, "2350L", "日_下影線"},
    {236, kDataItemDialog, {"前3", "60分"}, "2363I", "前3_60分_上影線"},
    {237, kDataItemDialog, {"up#", "週"}, "237#Mup", "前up#_週_實體K線"},
    {257, kDataItemDialog, {"y#", "5分"}, "257#Dy", "前y#_5分_轉折精靈一號"},
    {238, kCounterDialog, {"971118", {}, P{"", "1145", "0", "1"}}, "238971118/1145/0/1", "單K計數器( 目前K線 , 0 )"},
    {238, kCounterDialog, {"971118", {}, P{"", "13", "Vc", "0"}}, "238971118/13/Vc/0", "單K計數器( 971118 , 13 , Vc )"},
    {239, nullptr, {}, "239", "最後K線"},
    {240, kCounterDialog, {"971118", {}, P{"", "1145", "0", "1"}}, "240971118/1145/1", "K線序號( 目前K線 )"},
    {240, kCounterDialog, {"up#", {}, P{"", "1145", "0", "0"}}, "240up#/1145/0", "K線序號( up# , 1145 )"},
    {242, kPositionDialog, {"0平均成本價位", {}, P{"", "1"}}, "2420平均成本價位/1", "目前部位( 平均成本價位 )"},
    {242, kPositionDialog, {"A總暫結績效", {}, P{"", "1"}}, "242A總暫結績效/1", "目前部位( 總暫結績效 )"},
    {242,
     kPositionDialog,
     {"4第" + kGap + "次成本價位", {}, P{"", "3"}},
     "2424第" + kGap + "次成本價位/3",
     "目前部位( 第 3 次成本價位 )"},
    {242,
     kPositionDialog,
     {"B第" + kGap + "次交易最大獲利", {}, P{"", "Vc"}},
     "242B第" + kGap + "次交易最大獲利/Vc",
     "目前部位( 第 Vc 次交易最大獲利 )"},
    {243,
     kCandleColourDialog,
     {"255", {}, P{"", "1", "0", "65280"}},
     "243255/1/0/65280",
     "K線顏色( 棒身 255 , 加框 0 , 影線 65280 )"},
    {243,
     kCandleColourDialog,
     {"255", {}, P{"", "0", "0", "65280"}},
     "243255/0/0/65280",
     "K線顏色( 棒身 255 , 影線 65280 )"},
    {244, kBackgroundDialog, {"16777215"}, "24416777215", "背景顏色( 16777215 )"},
    {245, kWriteFileDialog, {"&Va", "out.txt"}, "245&Va/out.txt", "輸出文字檔( out.txt , Va )"},
    {245,
     kWriteFileDialog,
     {"&今天買進訊號出現了", "a.txt"},
     "245&今天買進訊號出現了/a.txt",
     "輸出文字檔( a.txt , 今天買進訊號出現了 )"},
    {246, kIndicatorDialog, {" ", "日", P{"10", "20"}}, "2460L010020", "日_均線交叉狀態( 10 , 20 )"},
    {246, kIndicatorDialog, {" ", "日", P{"Va", "20"}}, "2460LVa 020", "日_均線交叉狀態( Va , 20 )"},
    {246, kIndicatorDialog, {"up#", "日", P{"k#", "300"}}, "246#L#  300[up[k", "前up#_日_均線交叉狀態( k# , 300 )"},
    {247, kIndicatorDialog, {" ", "日", P{"9"}}, "2470L9", "日_KD交叉狀態( 9 )"},
    {247, kIndicatorDialog, {" ", "日", P{"180"}}, "2470L180", "日_KD交叉狀態( 180 )"},
    {247, kIndicatorDialog, {"前2", "週", P{"Vd"}}, "2472MVd", "前2_週_KD交叉狀態( Vd )"},
    {248, kIndicatorDialog, {" ", "日", P{"6", "6", "9"}}, "2480L006006009", "日_MACD交叉狀態( 6 , 6 , 9 )"},
    {248, kIndicatorDialog, {" ", "日", P{"Va", "300", "9"}}, "2480LVa 300009", "日_MACD交叉狀態( Va , 300 , 9 )"},
    {249, kIndicatorDialog, {" ", "日", P{"Va", "10"}}, "2490LVa 010", "日_MTM交叉狀態( Va , 10 )"},
    {250,
     kTradeSignalDialog,
     {"3.多單平倉", {}, P{"", "全數", "收盤價", ""}},
     "2503.多單平倉/全數/收盤價/",
     "操作訊號( 多單平倉 , 全數 , 收盤價 )"},
    {250,
     kTradeSignalDialog,
     {"1.多單建倉", {}, P{"", "2", "100", "&Va"}},
     "2501.多單建倉/2/100/&Va",
     "操作訊號( 多單建倉 , 2口 , 100 , Va )"},
    {250,
     kTradeSignalDialog,
     {"2.空單建倉", {}, P{"", "Vb", "up#", "停損"}},
     "2502.空單建倉/Vb/up#/停損",
     "操作訊號( 空單建倉 , Vb口 , up# , 停損 )"},
    {251, kIndicatorDialog, {" ", "日", P{"10", "", "", "", "1"}}, "2510L0101", "日_EMA步差( 10 )"},
    {251, kIndicatorDialog, {" ", "日", P{"Vb", "", "", "", "1"}}, "2510LVb 1", "日_EMA步差( Vb )"},
    {251, kIndicatorDialog, {" ", "日", P{"Vb"}}, "2510LVb ", "日_均線步差( Vb )"},
    {251, kIndicatorDialog, {"up#", "日", P{"k#", "", "", "", "1"}}, "251#L#  1[up[k", "前up#_日_EMA步差( k# )"},
    {252, kIndicatorDialog, {"x#", "日", P{"k#"}}, "252#L#  [x[k", "前x#_日_KD_J( k# )"},
    {253, kIndicatorDialog, {"前1", "日", P{"12", "26", "9"}}, "2531L012026009", "前1_日_MACD差柱( 12 , 26 , 9 )"},
    {254, kSystemParamDialog, {"3"}, "2543", "系統參數( 3 )"},
    {255, nullptr, {}, "255", "初始K線"},
};

}  // namespace

TEST_F(BuildBarSignalsTest, AnswersMakeTheTokenAndItsDisplayText) {
    expect_built(kCases, [this](int code) { return build(code); });
}

TEST_F(BuildBarSignalsTest, HistoricalQuoteTakesBarPeriodTimeAndItem) {
    t::on_modal(kHistoryQuoteDialog, [](ui::Form& f) {
        auto& d = common::dialog_vars();
        d.dlg_result = " ";
        d.dlg_result2 = "日";
        d.dlg_extra[0] = "850";
        d.dlg_extra[1] = "4.收盤價";
        f.unload();
    });
    BuilderResult r = build(256);
    EXPECT_EQ(r.token, "2560/L/850/4.收盤價");
    EXPECT_EQ(r.display, "日_850_收盤價");

    t::on_modal(kHistoryQuoteDialog, [](ui::Form& f) {
        auto& d = common::dialog_vars();
        d.dlg_result = "前2";
        d.dlg_result2 = "5分";
        d.dlg_extra[0] = "8:50";  // a typed time the dialog let through
        d.dlg_extra[1] = "5.成交量";
        f.unload();
    });
    t::answer_next_message(ui::Button::ok);
    r = build(256);
    EXPECT_EQ(r.cancel, -1);
    ASSERT_FALSE(t::messages().empty());
    EXPECT_EQ(t::messages().back().text, "K線時間必須是數字!!");
}

TEST_F(BuildBarSignalsTest, DialogsGetTheirPresets) {
    const struct {
        int code;
        const char* dialog;
        const char* title;
        const char* spec_start;
        const char* result;
        int ema;
    } cases[] = {
        {235, kDataItemDialog, "下影線", "a", "up", 0},
        {237, kDataItemDialog, "實體K線", "a", "up", 0},
        {257, kDataItemDialog, "轉折精靈一號", "5", "up", 0},
        {238, kCounterDialog, "單K計數器", "Va|Vb|", "up", 0},
        {240, kCounterDialog, "K線序號", "Va|Vb|", "up", 0},
        {242, kPositionDialog, "left over", "Va|Vb|", "up", 0},
        {245, kWriteFileDialog, "輸出文字檔", "Va|Vb|", "up", 0},
        {246, kIndicatorDialog, "均線交叉狀態", "a10快速線   20慢速線", "up", 0},
        {248, kIndicatorDialog, "MACD交叉狀態", "a06MACD  06快速線   09慢速線", "up", 0},
        {249, kIndicatorDialog, "MTM交叉狀態", "a15mtm   10avg", "up", 0},
        {251, kIndicatorDialog, "均線步差", "a10K線數", "up", -1},
        {252, kIndicatorDialog, "KD_J", "a09KD", "up", 0},
        {250, kTradeSignalDialog, "left over", "Va|Vb|", "up", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto& d = common::dialog_vars();
        d.dlg_result = "left over";
        d.dlg_title = "left over";
        d.dlg_spec = "left over";
        d.dlg_ema_opt = -1;
        answer(c.dialog, {}, [&](const common::DialogVars& seen) {
            EXPECT_EQ(seen.dlg_title, c.title);
            EXPECT_EQ(seen.dlg_spec.substr(0, std::string(c.spec_start).size()), c.spec_start);
            EXPECT_EQ(seen.dlg_result, c.result);
            EXPECT_EQ(seen.dlg_ema_opt, c.ema);
            if (c.code == 250) {
                EXPECT_TRUE(seen.dlg_result2.starts_with("Va|Vb|"));
                EXPECT_TRUE(seen.dlg_result2.ends_with("Vz|S1$|S2$|S3$|S4$|S5$|S6$|S7$|S8$|S9$|S10$"));
            }
        });
        EXPECT_EQ(build(c.code).cancel, -1);
    }
}

TEST_F(BuildBarSignalsTest, RefusedAnswersShowTheirMessageAndBuildNothing) {
    const Refusal cases[] = {
        {246, kIndicatorDialog, {" ", "日", P{"10", "241"}}, "K線數不可大於240!!"},
        {246, kIndicatorDialog, {" ", "日", P{"10", "abc"}}, "K線數必須是數字!!"},
        {247, kIndicatorDialog, {" ", "日", P{"181"}}, "KD不可大於180!!"},
        {252, kIndicatorDialog, {" ", "日", P{"x"}}, "x不是數字!!"},
        {248, kIndicatorDialog, {" ", "日", P{"181", "6", "9"}}, "參數不可大於180!!"},
        {253, kIndicatorDialog, {" ", "日", P{"12", "abc", "9"}}, "K線數必須是數字!!"},
        {251, kIndicatorDialog, {" ", "日", P{"241"}}, "K線數不可大於240!!"},
        {251, kIndicatorDialog, {" ", "週", P{"80", "", "", "", "1"}}, "K線數不可大於79!!"},  // 100 weeks
        // The KD token ends with its unpadded period: no room for the name
        // of a custom bar offset unless the period is a custom name too.
        {247, kIndicatorDialog, {"up#", "日", P{"9"}}, "K線位置使用自訂變數時，參數也必須是自訂變數!!"},
        {252, kIndicatorDialog, {"up#", "日", P{"Vc"}}, "K線位置使用自訂變數時，參數也必須是自訂變數!!"},
        // Free texts: "|" would split the line, "/" shift the fields.
        {250, kTradeSignalDialog, {"1.多單建倉", {}, P{"", "1", "收盤價", "a/b"}}, "文字請勿使用 [/] 字元"},
        {250, kTradeSignalDialog, {"1.多單建倉", {}, P{"", "1", "收盤價", "a|b"}}, "文字請勿使用 [|] 字元"},
        {245, kWriteFileDialog, {"&x", "dir/out.txt"}, "文字請勿使用 [/] 字元"},
        {245, kWriteFileDialog, {"&a/b", "out.txt"}, "文字請勿使用 [/] 字元"},
        {237, kDataItemDialog, {"a/b#", "日"}, "變數名稱請勿使用 [/] 字元"},
    };
    expect_refusals(cases, [this](int code) { return build(code); });
}

TEST_F(BuildBarSignalsTest, CancelsBuildNothingSilently) {
    const struct {
        int code;
        const char* dialog;
        Answers answers;
    } cases[] = {
        {235, kDataItemDialog, {"", "日"}},
        {238, kCounterDialog, {}},
        {240, kCounterDialog, {}},
        {242, kPositionDialog, {}},
        {243, kCandleColourDialog, {}},
        {244, kBackgroundDialog, {}},
        {245, kWriteFileDialog, {}},
        {246, kIndicatorDialog, {" ", "日", P{"10", ""}}},
        {248, kIndicatorDialog, {" ", "日", P{"Va", "", "9"}}},
        {247, kIndicatorDialog, {" ", "日", P{""}}},
        {250, kTradeSignalDialog, {}},
        {254, kSystemParamDialog, {}},
        {254, kSystemParamDialog, {"7"}},
        {256, kHistoryQuoteDialog, {}},
        {257, kDataItemDialog, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        answer(c.dialog, c.answers);
        EXPECT_EQ(build(c.code).cancel, -1);
    }
    EXPECT_TRUE(t::messages().empty());
}
