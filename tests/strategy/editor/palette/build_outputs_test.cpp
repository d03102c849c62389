#include <gtest/gtest.h>

#include "strategy/editor/palette/builder_dialogs.h"
#include "strategy/editor/palette/token_builders.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class BuildOutputsTest : public t::WindowTest {
protected:
    BuildOutputsTest() {
        register_builder_dialogs();
        for (const char* name : {kDebugDialog, kCommandFileDialog, kHistoryVariableDialog, kRowInfoDialog,
                                 kTriggerDialog, kSmsDialog, kOrderDialog, kDailyQuoteDialog, kCustomVariableDialog,
                                 kLinkedInfoDialog, kIndicatorLineDialog, kMessageDialog, kWaveDialog, kTangleDialog})
            register_stub_dialog(name);
        common::dialog_vars() = {};
    }

    BuilderResult build(int code) { return build_hi_token(code, {program, names}); }

    // Two custom variables, the second's name longer than a name may be.
    Program program{std::vector<std::string>{"270up|008|0251", "270abcdefghijklmnopqrstuvwxy|008|0251"}};
    VarNames names;
};

const Built kCases[] = {
    {258, kDebugDialog, {"&Va", {}, P{"", "a", "&Va"}}, "258a/&Va", "Debug( a , Va )"},
    {258, kDebugDialog, {"&k", {}, P{"", "a", "&k"}}, "258a/&k", "Debug( a , k# )"},
    {258, kDebugDialog, {"&S1$", {}, P{"", "a", "&S1$"}}, "258a/&S1$", "Debug( a , S1$ )"},
    {258, kDebugDialog, {"123", {}, P{"", "", "123"}}, "258/123", "Debug(  , 123 )"},
    {259,
     kCommandFileDialog,
     {"[yyyy]/[mm]", "c:\\a.txt", {}, "不限", "1"},
     "259[yyyy]/[mm]zc:\\a.txtz1",
     "輸出命令檔( c:\\a股票代號.txt , [yyyy]/[mm] , 不限 )"},
    {259,
     kCommandFileDialog,
     {"[Va],", "out.txt", {}, "單次", "0"},
     "259[Va],zout.txt單z0",
     "輸出命令檔( out.txt , [Va], , 單次 )"},
    {260, kHistoryVariableDialog, {"前1", "Va"}, "260前1Va", "前1K線_Va"},
    {260, kHistoryVariableDialog, {"Vc", "Vd"}, "260VcVd", "前VcK線_Vd"},
    {260, kHistoryVariableDialog, {"_k#", "Va"}, "260_k#Va", "前_k#K線_Va"},
    {262, kIndicatorDialog, {" ", "日", P{"14"}}, "2620L14", "日_DMI_ADXR( 14 )"},
    {262, kIndicatorDialog, {"前2", "週", P{"Vd"}}, "2622MVd", "前2_週_DMI_ADXR( Vd )"},
    {262, kIndicatorDialog, {"x#", "日", P{"d#"}}, "262#L#  [x[d", "前x#_日_DMI_ADXR( d# )"},
    {265,
     kRowInfoDialog,
     {"0", "1", P{"", "0", "1", "數值", "10", "Va", "255"}},
     "2650/1/數值/10/Va/255/1",
     "顯示橫排資訊[ 主畫面 , #1 , 名稱: 數值 , X軸: 10 , Va , 顏色: 255 , 最後 ]"},
    {265,
     kRowInfoDialog,
     {"2", "0", P{"", "2", "3", "價", "Vb", "U@U收盤", "0"}},
     "2652/3/價/Vb/U@U收盤/0/0",
     "顯示橫排資訊[ 技術2 , #3 , 名稱: 價 , X軸: Vb , 收盤 , 顏色: 0 ]"},
    {266, kTriggerDialog, {"1", {}, P{"", ">", "10"}}, "2661/>/10/", "條件觸發[ 成交價位一度>10點 ]"},
    {266, kTriggerDialog, {"2", {}, P{"", "5", "漲", "3"}}, "2662/5/漲/3", "條件觸發[ 自5根K線漲3點 ]"},
    {266, kTriggerDialog, {"7", {}, P{"", "a", "b", "c"}}, "2667/a/b/c", "條件觸發[ "},
    {267, kSmsDialog, {"0912345678", "收盤", {}, "1"}, "2670912345678/收盤/1", "發送簡訊[ 0912345678 , 收盤 , 1 ]"},
    {268,
     kOrderDialog,
     {"台指期", {}, P{"", "100", "1", "1", "1"}},
     "268台指期/100/1/1/1",
     "下單[ 台指期 , 操作價位:市價 , 最終部位:1 , 當沖 ]"},
    {268,
     kOrderDialog,
     {"2330", {}, P{"", "Va", "0", "-2", "0"}},
     "2682330/Va/0/-2/0",
     "下單[ 2330 , 操作價位:Va , 最終部位:-2 ]"},
    {269, kDailyQuoteDialog, {" ", "4.收盤價"}, "2690/4.收盤價", "日__收盤價"},
    {269, kDailyQuoteDialog, {"前1", "4.收盤價"}, "2691/4.收盤價", "前1_日__收盤價"},
    {270, kCustomVariableDialog, {"abc"}, "270abc", "abc#"},
    {271, nullptr, {}, "271", "結算日"},
    {272,
     kLinkedInfoDialog,
     {" ", "excel|book1", {}, "r1c1", "價"},
     "2720/excel=book1/r1c1/價",
     "引入資訊( excel|book1 , r1c1 , 價 )"},
    {272, kLinkedInfoDialog, {"k#", "t", {}, "i", "n"}, "272#k/t/i/n", "前k#_引入資訊( t , i , n )"},
    {272, kLinkedInfoDialog, {"Vb", "t", {}, "i", "n"}, "272b/t/i/n", "前Vb_引入資訊( t , i , n )"},
    {273, kIndicatorLineDialog, {"前2", "技術線3"}, "27323", "前2_技術線( 3 )"},
    {273, kIndicatorLineDialog, {" ", "技術線1"}, "27301", "技術線( 1 )"},
    {273, kIndicatorLineDialog, {"k#", "技術線2"}, "273#2k", "前k#_技術線( 2 )"},
    {274, nullptr, {}, "274", "股票代號"},
    {275, nullptr, {}, "275", "股票名稱"},
    {276, nullptr, {}, "276", "上市櫃"},
    {277, kMessageDialog, {"&Va"}, "277&Va", "顯示訊息( Va )"},
    {277, kMessageDialog, {"hello"}, "277hello", "顯示訊息( hello )"},
    {278, nullptr, {}, "278", "目前成交張數"},
    {279, nullptr, {}, "279", "前一成交張數"},
    {280,
     kWaveDialog,
     {"高點", {}, P{"", "2", "5", "1.最高價", "日"}},
     "280高點/2/5/1.最高價/日",
     "日_前2波高點( 5 , 最高價 )"},
    {327, kTangleDialog, {" ", "日", P{"10", "20", "0", "0"}}, "3270L010020000000", "日_均線糾結%( 10 , 20 , MA)"},
    {327,
     kTangleDialog,
     {"前3", "60分", P{"5", "10", "20", "60", "1"}},
     "3273I005010020060E",
     "前3_60分_均線糾結%( 5 , 10 , 20 , 60 , EMA)"},
    // Without a custom name: variables and numbers, no limit of 240.
    {327,
     kTangleDialog,
     {" ", "日", P{"Va", "300", "0", "0", "1"}},
     "3270LVa 300000000[E",
     "日_均線糾結%( Va , 300 , EMA)"},
    {327,
     kTangleDialog,
     {"x#", "週", P{"Va", "k#", "5", "0", "1"}},
     "327#MVa #  005000[x[k[E",
     "前x#_週_均線糾結%( Va , k# , 5 , EMA)"},
    {327, kTangleDialog, {" ", "日", P{"k#", "20", "0", "0"}}, "3270L#  020000000[k", "日_均線糾結%( k# , 20 , MA)"},
};

}  // namespace

TEST_F(BuildOutputsTest, AnswersMakeTheTokenAndItsDisplayText) {
    expect_built(kCases, [this](int code) { return build(code); });
}

TEST_F(BuildOutputsTest, DialogsGetTheirPresets) {
    const std::string scalars = list_scalar_names(names);
    const std::string all = list_all_names(names);
    const std::string customs = "up/abcdefghijklmnopqrst";
    const std::string spec = "變數1/" + customs;
    const struct {
        int code;
        const char* dialog;
        std::string title;
        std::string spec;
        std::string result;
        std::string result2;
    } cases[] = {
        {258, kDebugDialog, all, spec, "left over", "left over"},
        {260, kHistoryVariableDialog, "left over", spec, "left over", "left over"},
        {262, kIndicatorDialog, "DMI_ADXR", "a15DMI", customs, "left over"},
        {265, kRowInfoDialog, "left over", all, customs, "left over"},
        {266, kTriggerDialog, "left over", scalars, customs, "left over"},
        {267, kSmsDialog, "left over", "left over", "", "left over"},
        {268, kOrderDialog, "left over", scalars, customs, "left over"},
        {269, kDailyQuoteDialog, "left over", "left over", "", "left over"},
        {270, kCustomVariableDialog, "left over", spec, "left over", "left over"},
        {272, kLinkedInfoDialog, "left over", "left over", customs, "left over"},
        {273, kIndicatorLineDialog, "left over", "left over", customs, "left over"},
        {277, kMessageDialog, "顯示訊息", all, customs, "left over"},
        {280, kWaveDialog, "left over", scalars, customs, all},
        {327, kTangleDialog, "均線糾結%", "a", customs, "left over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto& d = common::dialog_vars();
        d.dlg_result = d.dlg_result2 = d.dlg_title = d.dlg_spec = "left over";
        answer(c.dialog, {}, [&](const common::DialogVars& seen) {
            EXPECT_EQ(seen.dlg_title, c.title);
            EXPECT_EQ(seen.dlg_spec, c.spec);
            EXPECT_EQ(seen.dlg_result, c.result);
            EXPECT_EQ(seen.dlg_result2, c.result2);
        });
        EXPECT_EQ(build(c.code).cancel, -1);
    }
}

namespace {

std::string taken_name(const std::string& name) {
    return "變數名稱 [" + name + "] 不可使用：不可空白、不可為數字，也不可與內建的變數、K線位置或週期同名!!";
}

}  // namespace

TEST_F(BuildOutputsTest, RefusedAnswersShowTheirMessageAndBuildNothing) {
    const Refusal cases[] = {
        {262, kIndicatorDialog, {" ", "日", P{"181"}}, "DMI不可大於180!!"},
        {262, kIndicatorDialog, {" ", "日", P{"abc"}}, "abc不是數字!!"},
        {262, kIndicatorDialog, {"x#", "日", P{"14"}}, "K線位置使用自訂變數時，參數也必須是自訂變數!!"},
        {327, kTangleDialog, {" ", "日", P{"10", "241", "0", "0"}}, "K線數不可大於240!!"},
        {327, kTangleDialog, {" ", "週", P{"10", "81", "0", "0", "1"}}, "K線數不可大於80!!"},  // 100 weeks
        {327, kTangleDialog, {" ", "月", P{"10", "63", "0", "0"}}, "K線數不可大於62!!"},
        {327, kTangleDialog, {" ", "日", P{"Va", "abc", "0", "0"}}, "K線數必須是數字!!"},
        {327, kTangleDialog, {" ", "日", P{"Va", "20", "", "0"}}, "K線數必須是數字!!"},
        {327, kTangleDialog, {" ", "日", P{"Va", "1000", "0", "0"}}, "參數必須介於0到999之間!!"},
        // Free texts: "|" would split the line, "/" shift the fields.
        {258, kDebugDialog, {"1", {}, P{"", "a/b", "1"}}, "文字請勿使用 [/] 字元"},
        {258, kDebugDialog, {"1", {}, P{"", "a|b", "1"}}, "文字請勿使用 [|] 字元"},
        {265, kRowInfoDialog, {"0", "0", P{"", "0", "1", "a", "1", "U@Ux/y", "0"}}, "文字請勿使用 [/] 字元"},
        {267, kSmsDialog, {"0912345678", "收|盤", {}, "1"}, "文字請勿使用 [|] 字元"},
        {272, kLinkedInfoDialog, {" ", "t", {}, "r/c", "n"}, "文字請勿使用 [/] 字元"},
        {272, kLinkedInfoDialog, {" ", "a=b", {}, "i", "n"}, "LinkTopic請勿使用 [=] 字元"},
        {277, kMessageDialog, {"a/b"}, "文字請勿使用 [/] 字元"},
        {280, kWaveDialog, {"高點", {}, P{"", "2", "5/6", "1.最高價", "日"}}, "文字請勿使用 [/] 字元"},
        // The command file's fields are separated by "z"; the stock code
        // goes before the extension.
        {259, kCommandFileDialog, {"[y]", "c:\\zz\\a.txt", {}, "不限", "0"}, "文字請勿使用 [z] 字元"},
        {259, kCommandFileDialog, {"[y]", "c:\\a", {}, "不限", "1"}, "檔案後加上股票代號時，命令檔路徑必須有副檔名!!"},
        {259, kCommandFileDialog, {"[y]", "a.單", {}, "單次", "0"}, "命令檔路徑不可以 [單] 結尾"},
        {270, kCustomVariableDialog, {"a#"}, "變數名稱請勿使用 [#] 字元"},
        // Names a dialog answer would mean otherwise.
        {270, kCustomVariableDialog, {"9"}, taken_name("9")},
        {270, kCustomVariableDialog, {"-1.5"}, taken_name("-1.5")},
        {270, kCustomVariableDialog, {"Va"}, taken_name("Va")},
        {270, kCustomVariableDialog, {"S3$"}, taken_name("S3$")},
        {270, kCustomVariableDialog, {"前1"}, taken_name("前1")},
        {270, kCustomVariableDialog, {"日"}, taken_name("日")},
        {270, kCustomVariableDialog, {"  "}, taken_name("  ")},
    };
    expect_refusals(cases, [this](int code) { return build(code); });
}

TEST_F(BuildOutputsTest, CancelsBuildNothingSilently) {
    const struct {
        int code;
        const char* dialog;
        Answers answers;
    } cases[] = {
        {258, kDebugDialog, {}},
        {259, kCommandFileDialog, {"", "a.txt", {}, "不限", "0"}},
        {259, kCommandFileDialog, {"[y]", "", {}, "不限", "0"}},
        {260, kHistoryVariableDialog, {}},
        {262, kIndicatorDialog, {" ", "日", P{""}}},
        {265, kRowInfoDialog, {}},
        {266, kTriggerDialog, {}},
        // The phone number must be a number of nine characters or more.
        {267, kSmsDialog, {"12345678", "a", {}, "1"}},
        {267, kSmsDialog, {"09x1234567", "a", {}, "1"}},
        {268, kOrderDialog, {}},
        {269, kDailyQuoteDialog, {}},
        {270, kCustomVariableDialog, {}},
        {272, kLinkedInfoDialog, {" ", ""}},
        {273, kIndicatorLineDialog, {}},
        {277, kMessageDialog, {}},
        {280, kWaveDialog, {}},
        {327, kTangleDialog, {}},
        {327, kTangleDialog, {" ", "日", P{"Va", "", "0", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        answer(c.dialog, c.answers);
        EXPECT_EQ(build(c.code).cancel, -1);
    }
    EXPECT_TRUE(t::messages().empty());
}
