#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/program/render.h"

using namespace strategy;

namespace {

struct Row {
    std::string token;
    std::string text;
};

void expect_texts(const std::vector<Row>& rows, const VarNames& names = {}) {
    for (const Row& row : rows) {
        std::string token = row.token;
        EXPECT_EQ(render_token(token, names), row.text) << row.token;
    }
}

const std::string kShow = "Show [ 股票代號 名稱 ]";

}  // namespace

TEST(RenderLo, OperatorsKeywordsAndSimpleStatements) {
    expect_texts({
        // The examples first.
        {"000", "+"},
        {"000xyz", "+"},
        {"024U◎0", kShow + "K線上方 , ◎"},
        {"024D*255", kShow + "K線下方 , *"},
        {"024X*", kShow + "K線上方 , *"},
        {"024U", kShow + "K線上方 , ◎"},
        {"022100", "Goto( 100 )"},
        {"022 30", "Goto( 30 )"},
        {"022010", "Goto( 10 )"},
        {"025-12.5", "-12.5"},
        {"025007", "007"},
        {"02512345678901234567890123", "12345678901234567890"},
        {"025", ""},
        {"099", ""},
        {"5", ""},
        // Every other code.
        {"001", "-"},
        {"002", "*"},
        {"003", "/"},
        {"004", "\\"},
        {"005", "Mod"},
        {"006", "("},
        {"007", ")"},
        {"008", "="},
        {"009", ">"},
        {"010", ">="},
        {"011", "<"},
        {"012", "<="},
        {"013", "<>"},
        {"014", "And"},
        {"015", "Or"},
        {"016", "Not"},
        {"017", "If"},
        {"018", "ElseIf"},
        {"019", "Else"},
        {"020", "End If"},
        {"021", "Then"},
        {"023", "Exit"},
        {"026", "是"},
        {"027", "否"},
    });
}

TEST(RenderLo, BareShowIsCompletedInTheCallersToken) {
    const VarNames names;
    std::string bare = "024";
    EXPECT_EQ(render_token(bare, names), kShow + "K線上方 , ◎");
    EXPECT_EQ(bare, "024U◎0");
    std::string full = "024D*255";
    render_token(full, names);
    EXPECT_EQ(full, "024D*255");
}

TEST(RenderLo, VariableFunctionsAndPrint) {
    expect_texts({
        {"028100", "Int( Va )"},
        {"028113", "Int( Vn )"},
        {"028abc#", "Int( abc# )"},
        {"0291002", "Round( Va , 2 )"},
        {"029###3[abc#", "Round( abc# , 3 )"},
        {"030300Total", "Print( Total , S1$ )"},
        {"030312x", "Print( x , Vm )"},
        {"030099代號", "Print( 代號 , 股票代號 )"},
        {"096001112", "Max( Va , Vl , Vm )"},
        {"096", "Max(  )"},
        {"0961", "Max( Vb )"},
        {"09700##[abc#", "Min( Va , abc# )"},
        {"0291255", "Round( Vz , 5 )"},
        {"096##25[x#", "Max( x# , Vz )"},
        {"098105", "Abs( Vf )"},
        {"098125", "Abs( Vz )"},
        {"098lo#", "Abs( lo# )"},
    });
}

TEST(RenderLo, VariableNamesFollowTheirRename) {
    VarNames names;
    names.scalar[0] = "Cost";
    names.scalar[12] = "Lot";
    expect_texts(
        {
            {"028100", "Int( Cost )"},
            {"0291122", "Round( Lot , 2 )"},
            {"030100x", "Print( x , Cost )"},
            {"09700##12[abc#", "Min( Cost , abc# , Lot )"},
            {"098112", "Abs( Lot )"},
            {"1181121/9/1", "For  Lot  =  1  To  9  Step  1"},
            {"100", "Cost"},
            {"130100", "Sqr( Cost )"},
        },
        names);
}

TEST(RenderLo, DataItems) {
    expect_texts({
        {"0340L", "日_收盤價"},
        {"0343L", "前3_日_收盤價"},
        {"034aM", "前Va_週_收盤價"},
        {"0371I", "前1_60分_成交量"},
        {"031#Lbase", "前base#_日_開盤價"},
        {"031#L123456789012345678901234", "前12345678901234567890#_日_開盤價"},
        {"041#L", "前V#_日_融資"},
        {"0580L", "日_漲停未鎖"},
        {"0570L", "日_漲停未鎖"},
        {"0920N", "月_進出貨位階"},
        {"054外資10", "法人區間買賣( 外資 , 10 )"},
        {"054投信Vc", "法人區間買賣( 投信 , Vc )"},
        {"0340Z", "_收盤價"},
        {"0322D", "前2_5分_最高價"},
        {"0330E", "10分_最低價"},
        {"035#Fup", "前up#_15分_漲跌"},
        {"0360G", "20分_漲跌幅"},
        {"0380H", "30分_成交金額"},
        {"0390J", "90分_內盤量"},
        {"0400K", "135分_外盤量"},
        {"0420A", "日_融券"},
        {"0430B", "週_當沖量"},
        {"0440C", "月_本益比"},
        {"0450L", "日_週轉率"},
        {"0460L", "日_外資買賣超"},
        {"0470L", "日_投信買賣超"},
        {"0480L", "日_自營商買賣超"},
        {"0490L", "日_外資持股"},
        {"0500L", "日_外資持股比"},
        {"0510L", "日_外資買賣相抵"},
        {"0520L", "日_投信買賣相抵"},
        {"0530L", "日_自營商買賣相抵"},
        {"0550L", "日_漲停板"},
        {"0560L", "日_跌停板"},
        {"091zL", "前Vz_日_進出貨增減幅"},
    });
}

TEST(RenderLo, IndicatorFunctions) {
    expect_texts({
        {"0690L009", "日_KD_k( 9 )"},
        {"0723I006006009", "前3_60分_MACD快速線( 6 , 6 , 9 )"},
        {"0820MVa ", "週_BIAS( Va )"},
        {"0820L 14", "日_BIAS( 14 )"},
        {"0800L#  [myp", "日_RSI( myp# )"},
        {"080#L014[base", "前base#_日_RSI( 14 )"},
        {"080#L#  [base[myp", "前base#_日_RSI( myp# )"},
        {"0600L0101", "日_EMA( 10 )"},
        {"0600L010", "日_均價( 10 )"},
        {"0600L#  1[x", "日_EMA( x# )"},
        {"0600L#  [x1", "日_均價( x1# )"},
        {"0610L005020", "日_均線交叉( 5 , 20 )"},
        {"0610L0050201", "日_EMA交叉( 5 , 20 )"},
        {"0610L#  0201[f", "日_EMA交叉( f# , 20 )"},
        {"0610L#  020[f[1", "日_均線交叉( f# , 20 )"},  // the EMA flag is character 12, not a name's last
        {"0870L015#  [k", "日_+DI位階( 15 , k# )"},
        {"0870L#  Vb [k", "日_+DI位階( k# , Vb )"},
        {"0930L0030.020.20", "日_SAR回補價( 3 , 0.02 , 0.2 )"},
        {"0640L#  ", "日_短線漲跌幅( # )"},
        {"064#L020", "前V#_日_短線漲跌幅( 20 )"},
        {"0590L005", "日_均量( 5 )"},
        {"0620L060", "日_成交量位階( 60 )"},
        {"0630L060", "日_當沖量位階( 60 )"},
        {"0650L120", "日_股價位階( 120 )"},
        {"066#L020", "前V#_日_融資位階( 20 )"},
        {"0670L#  ", "日_融券位階( # )"},
        {"0680M010", "週_外資持股位階( 10 )"},
        {"0700L009", "日_KD_d( 9 )"},
        {"0710L009", "日_KD交叉( 9 )"},
        {"0730L012026009", "日_MACD慢速線( 12 , 26 , 9 )"},
        {"0740L012026#  [sig", "日_MACD交叉( 12 , 26 , sig# )"},
        {"0750L012026009120", "日_快速線位階( 12 , 26 , 9 , 120 )"},
        {"0760L010006", "日_MTM_mtm( 10 , 6 )"},
        {"0770L010006", "日_MTM_avg( 10 , 6 )"},
        {"0780L010Vc", "日_MTM交叉( 10 , Vc )"},
        {"0790L010006120", "日_mtm位階( 10 , 6 , 120 )"},
        {"0810L014", "日_wRSI( 14 )"},
        {"0830L012", "日_PSY( 12 )"},
        {"0840L014", "日_DMI_+DI( 14 )"},
        {"0850L014", "日_DMI_-DI( 14 )"},
        {"0860L014", "日_DMI_ADX( 14 )"},
        {"0880L014120", "日_-DI位階( 14 , 120 )"},
        {"0890L014", "日_CCI( 14 )"},
        {"0900L014120", "日_CCI位階( 14 , 120 )"},
        {"0940L#  #   0.20[n[f", "日_SAR賣出價( n# , f# , 0.2 )"},
        {"0950L010120", "日_BIAS位階( 10 , 120 )"},
    });
}

TEST(RenderLo, TwoTokensInARowShowOnlyTheirOwnNames) {
    const VarNames names;
    std::string first = "080#L#  [base[myp";
    std::string second = "0800L#  [other";
    EXPECT_EQ(render_token(first, names), "前base#_日_RSI( myp# )");
    EXPECT_EQ(render_token(second, names), "日_RSI( other# )");
}

TEST(RenderMid, Tokens100To139) {
    const std::string comment60(60, 'c');
    const std::string name70(70, 'w');
    expect_texts({
        // The examples first.
        {"114" + comment60, "// " + comment60.substr(0, 50)},
        {"1181121/10/1", "For  Vm  =  1  To  10  Step  1"},
        {"125" + name70 + "單", "播放聲音( " + name70 + " , 單次 )"},
        {"125" + name70, "播放聲音( " + name70.substr(0, 50) + " , 不限 )"},
        {"127&abcdefghijklmn/c:\\out.txt", "寫入檔案( c:\\out.txt , abcdefghij )"},
        {"127abcdefghijklmn/c:\\out.txt", "寫入檔案( c:\\out.txt , abcdefghijklmn )"},
        {"130105", "Sqr( Vf )"},
        {"130speed#", "Sqr( speed# )"},
        {"112", ""},
        {"113", ""},
        {"13805小時", "目前時間( 小時 )"},
        // Every other code.
        {"100", "Va"},
        {"101", "Vb"},
        {"102", "Vc"},
        {"103", "Vd"},
        {"104", "Ve"},
        {"105", "Vf"},
        {"106", "Vg"},
        {"107", "Vh"},
        {"108", "Vi"},
        {"109", "Vj"},
        {"110", "Vk"},
        {"111", "Vl"},
        {"115Calc", "Sub Calc"},
        {"116", "End Sub"},
        {"117Calc", "GoSub Calc"},
        {"119", "Next"},
        {"120", "^"},
        {"121", "Xor"},
        {"122", "Exit For"},
        {"123", "Exit Sub"},
        {"124請輸入張數", "輸入方塊( 請輸入張數 )"},
        {"126c:\\prg\\x.exe", "外部程式( c:\\prg\\x.exe )"},
        {"128&Vb/c:\\in.txt", "檔案讀出( c:\\in.txt , &Vb )"},
        {"129c:\\tmp\\old.txt", "刪除檔案( c:\\tmp\\old.txt )"},
        {"131100", "Sgn( Va )"},
        {"132125", "Exp( Vz )"},
        {"133x#", "Log( x# )"},
        {"134101", "Sin( Vb )"},
        {"135102", "Cos( Vc )"},
        {"136103", "Tan( Vd )"},
        {"137111", "Atn( Vl )"},
        {"1393/&Va/2330", "尋找資料( 2330 , 第3筆 , Va )"},
        {"1391/text/abc", "尋找資料( abc , 第1筆 , text )"},
    });
}

// A damaged token shows what it holds; the display never stops.
TEST(RenderLoMid, DamagedTokensShowAFallbackText) {
    expect_texts({
        {"022abc", "Goto( abc )"},
        {"022", "Goto(  )"},
        {"02299999999999999", "Goto( 99999999999999 )"},
        {"028150", "Int( 150 )"},
        {"0281.5", "Int( 1.5 )"},
        {"029999", "Round( 999 ,  )"},
        {"030999x", "Print( x , 999 )"},
        {"030", "Print(  ,  )"},
        {"096##", "Max( # )"},
        {"09699", "Max( 99 )"},
        {"0690L#  ", "日_KD_k( # )"},
        {"080#L014", "前#_日_RSI( 14 )"},
        {"0720L#  #  [a", "日_MACD快速線( a# , # ,  )"},
        {"0930L0031e99", "日_SAR回補價( 3 , 1E+99 ,  )"},
        {"034", "前V__收盤價"},
        {"118abc1/2/3", "For  abc  =  1  To  2  Step  3"},
        {"118100", "For  Va  =    To    Step  "},
        {"130999", "Sqr( 999 )"},
        {"127", "寫入檔案(  ,  )"},
        {"139", "尋找資料(  , 第筆 ,  )"},
        {"125單", "播放聲音(  , 單次 )"},
        {"02", ""},
        {"", ""},
        {"x01", ""},
    });
}

TEST(RenderToken, SendsEachCodeRangeToItsRenderer) {
    expect_texts({
        {"099", ""},
        {"100", "Va"},
        {"139", "尋找資料(  , 第筆 ,  )"},
    });
}
