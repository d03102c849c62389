#include "strategy/program/render.h"

#include <gtest/gtest.h>

#include <string>

#include "common/strings.h"
#include "strategy/program/variables.h"

using namespace strategy;

namespace {

struct Case {
    std::string token;
    std::string text;
};

std::string shown(std::string token) { return render_token(token, VarNames{}); }

void expect_table(const std::initializer_list<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(shown(c.token), c.text) << "token " << c.token;
}

// A field left-aligned and padded with blanks to `width` characters.
std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - common::char_count(text), ' ');
}

// A load-array token: period letter, series field, output fields.
std::string load_array(const char* period, const std::string& series, const std::string& outputs) {
    return "1900" + std::string(period) + padded(series, 20) + outputs;
}

// A range condition sort token of its fields.
std::string condition_sort(const char* first_op, const char* first_value, const char* join, const char* second_op,
                           const char* second_value, const char* order) {
    return "1870L" + padded("收盤價", 6) + padded("20", 6) + first_op + padded(first_value, 6) + join + second_op +
           padded(second_value, 6) + order + padded("成交量", 6);
}

TEST(RenderMidHi, RangeBollingerDivergenceAndPatternTokens150To189) {
    expect_table({
        {"1500L20", "日_區間最低價( 20 )"},
        {"1503L020", "前3_日_區間最低價( 20 )"},
        {"150aL#  [abc", "前Va_日_區間最低價( abc# )"},
        {"150#L#  [abc[xyz", "前abc#_日_區間最低價( xyz# )"},
        {"1720L#  012026[m", "日_高檔指標背離( m# , 12 , 26 )"},
        {"1560A-3", "上3檔_成交集中指數"},
        {"1560A0", "平盤_成交集中指數"},
        {"1560A5", "下5檔_成交集中指數"},
        {"155#Labc", "前abc#_日_實體K線%"},
        {"1580L#  ", "日_區間最大當沖( # )"},
        {"158#L010", "前V#_日_區間最大當沖( 10 )"},
        {"165xyz", "區間第二"},
        {"1500L5", "日_區間最低價( 5 )"},
        {"1510L010", "日_區間最高價( 10 )"},
        {"1520L020", "日_保歷加上限( 20 )"},
        {"1530LVb ", "日_保歷加下限( Vb )"},
        {"1542M020", "前2_週_保歷加寬度( 20 )"},
        {"1570L005", "日_區間最大量( 5 )"},
        {"1590L", "日_加權漲跌點"},
        {"160#L", "前V#_日_前波高點"},
        {"1610N", "月_前波低點"},
        {"162", "篩選日"},
        {"163x", "符合條件K"},
        {"1640Lab", "日_K線距離(Va , Vb)"},
        {"166", "區間第二日"},
        {"167", "位階最大日"},
        {"168", "位階最小日"},
        {"1690L010", "日_區間震幅( 10 )"},
        {"170#LAb", "前Ab#_日_高檔量價背離"},
        {"1711L", "前1_日_低檔量價背離"},
        {"1730L012026009", "日_低檔指標背離( 12 , 26 , 9 )"},
        {"173#L#  026#  [Ab[Cd[Ef", "前Ab#_日_低檔指標背離( Cd# , 26 , Ef# )"},
        {"174#L", "前V#_日_作價警示"},
        {"1750L010", "日_高檔均價背離( 10 )"},
        {"176#L#  [Ab[Cd", "前Ab#_日_低檔均價背離( Cd# )"},
        {"177", "交叉類型"},
        {"1780M", "週_跳空類型"},
        {"1790L", "日_當沖比"},
        {"180#LAb", "前Ab#_日_上影線%"},
        {"1810L", "日_下影線%"},
        {"1820L010", "日_區間最大進貨( 10 )"},
        {"1830LVc ", "日_區間最大出貨( Vc )"},
        {"1840L", "日_天地訊"},
        {"1850L014", "日_W%R( 14 )"},
        {"1860L", "日_進出貨量"},
        {"1880L#  [Ab", "日_區間最小量( Ab# )"},
        {"189", "Rnd"},
        {condition_sort("1", "100", "0", "4", "200", "0"),
         "日_區間條件排序( 收盤價 , 20 , >= 100 And <= 200 , 遞減 , 成交量 )"},
        {condition_sort("5", "100", "1", "6", "200", "1"),
         "日_區間條件排序( 收盤價 , 20 , < 100 Or <> 200 , 遞增 , 成交量 )"},
        {condition_sort("1", "100", "0", "0", "", "1"), "日_區間條件排序( 收盤價 , 20 , >= 100 , 遞增 , 成交量 )"},
        {condition_sort("2", "1", "0", "0", "", "0"), "日_區間條件排序( 收盤價 , 20 , > 1 , 遞減 , 成交量 )"},
        {condition_sort("3", "1", "0", "0", "", "0"), "日_區間條件排序( 收盤價 , 20 , = 1 , 遞減 , 成交量 )"},
        {condition_sort("9", "1", "0", "0", "", "0"), "日_區間條件排序( 收盤價 , 20 , 1 , 遞減 , 成交量 )"},
    });
}

TEST(RenderMidHi, ArrayTokens140To149And190To199) {
    expect_table({
        {"140", "A1{}"},
        {"141", "A2{}"},
        {"142", "A3{}"},
        {"143", "A4{}"},
        {"144", "A5{}"},
        {"145", "A6{}"},
        {"146", "A7{}"},
        {"147", "A8{}"},
        {"148", "A9{}"},
        {"149", "A10{}"},
        {"19103005", "陣列3值( 5 )"},
        {"19103901", "陣列3值( Va )"},
        {"192001010"
         "01"
         "D",
         "陣列排序( 陣列1 , 1 ~ 10 , 遞減 )"},
        {"192001010"
         "01"
         "D"
         "02",
         "陣列排序( 陣列1 , 1 ~ 10 , 遞減 , 相對位置 -> 陣列2 )"},
        {"192001926"
         "10"
         "A"
         "03",
         "陣列排序( 陣列10 , 1 ~ Vz , 遞增 , 相對位置 -> 陣列3 )"},
        {"193"
         "01"
         "001"
         "010"
         "+"
         "N"
         "2.6       ",
         "陣列運算( 陣列1 , 1 ~ 10 , + , 3 )"},
        {"193"
         "01"
         "001"
         "010"
         "+"
         "N"
         "2.5       ",
         "陣列運算( 陣列1 , 1 ~ 10 , + , 2 )"},
        {"193"
         "01"
         "001"
         "010"
         "-"
         "N"
         "9999902   ",
         "陣列運算( 陣列1 , 1 ~ 10 , - , Vb )"},
        {"193"
         "01"
         "001"
         "010"
         "*"
         "A"
         "02",
         "陣列運算( 陣列1 , 1 ~ 10 , * , 陣列2 )"},
        {"194"
         "01"
         "001"
         "010",
         "陣列區間加總( 陣列1 , 1 ~ 10 )"},
        {"195"
         "01"
         "R"
         "002"
         "0.5       ",
         "陣列平移( 陣列1 , 向右位移 2 , 空位補 0.5        )"},
        {"195"
         "01"
         "L"
         "902"
         "9999901   ",
         "陣列平移( 陣列1 , 向左位移 Vb , 空位補 Va )"},
        {"196"
         "01"
         "001"
         "010",
         "陣列位階( 陣列1 , 1 ~ 10 )"},
        {"197"
         "01"
         "001"
         "010"
         "0.5       ",
         "陣列填值( 陣列1 , 1 ~ 10 , 填入 0.5 )"},
        {"197"
         "02"
         "901"
         "902"
         "9999926   ",
         "陣列填值( 陣列2 , Va ~ Vb , 填入 Vz )"},
        {"198"
         "01"
         "02"
         "0001"
         "0002"
         "0901"
         "0000",
         "陣列交叉( 陣列1 , 陣列2 , 黃金=1 , 死亡=2 , A>B=Va , A<B=0 )"},
        {"199"
         "01"
         "02"
         "0001"
         "0020"
         "0001"
         "0002"
         "0000"
         "0005",
         "陣列背離( 陣列1 , 陣列2 , 計算區間=1 ~ 20 , 級距=5 , 高檔=1 , 低檔=2 , 未背離=0 )"},
        {load_array("L", "22009KD", "010200"), "載入陣列[ 日_KD( 9 ) , K值 -> 陣列1 , D值 -> 陣列2 , J值 -> 不輸出 ]"},
        {load_array("L", "23012026009MACD", "03"),
         "載入陣列[ 日_MACD( 12 , 26 , 9 ) , DIF -> 陣列3 , Macd -> 不輸出 ]"},
        {load_array("L", "35外資", "04"), "載入陣列[ 外資 , 外資 -> 陣列4 ]"},
        {load_array("M", "05收盤價", "010203"), "載入陣列[ 週_收盤價 , 收盤價 -> 陣列1 ]"},
        {load_array("L", "24010005MTM", "0102"), "載入陣列[ 日_MTM( 10 , 5 ) , MTM -> 陣列1 , avg -> 陣列2 ]"},
        {load_array("L", "29014DMI", "010203"),
         "載入陣列[ 日_DMI( 14 ) , +DI -> 陣列1 , -DI -> 陣列2 , ADX -> 陣列3 ]"},
        {load_array("L", "33020布林", "0506"), "載入陣列[ 日_布林( 20 ) , 上限 -> 陣列5 , 下限 -> 陣列6 ]"},
        {load_array("L", "25000乖離", "01"), "載入陣列[ 日_乖離 , 乖離 -> 陣列1 ]"},
    });
}

TEST(RenderMidHi, MalformedTokensShowTheirStoredText) {
    expect_table({
        {"1560Aabc", "(無法顯示: 1560Aabc)"},
        {"191xx005", "(無法顯示: 191xx005)"},
        {"19103927", "(無法顯示: 19103927)"},
        {"197"
         "01"
         "001"
         "010"
         "abc",
         "(無法顯示: 19701001010abc)"},
        {"197"
         "01"
         "001"
         "010"
         "1e30",
         "(無法顯示: 197010010101e30)"},
        {"193"
         "01"
         "001"
         "010"
         "+"
         "N"
         "-1e30",
         "(無法顯示: 19301001010+N-1e30)"},
    });
    // A long token shows its first 30 characters.
    for (const std::string& token : {load_array("L", "22009KD", "01  03"), load_array("L", "xx收盤價", "01")})
        EXPECT_EQ(shown(token), "(無法顯示: " + common::left_chars(token, 30) + ")") << token;
}

}  // namespace
