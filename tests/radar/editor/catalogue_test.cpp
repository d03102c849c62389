#include "radar/editor/catalogue.h"

#include <gtest/gtest.h>

#include "radar/editor/radar_dialogs.h"
#include "ui_support/harness.h"

using namespace radar;
using namespace radar::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class CatalogueTest : public t::WindowTest {
protected:
    CatalogueTest() {
        register_stand_ins();
        install_catalogue();
        common::dialog_vars() = {};
    }

    ScalarNames names;
};

struct Case {
    int code;
    const char* dialog;  // nullptr: none is shown
    Answer answer;
    const char* token;
    const char* display;
};

// Dialog answers, the token they build and its display, which the stored
// token renders back to.
const Case kCases[] = {
    {0, nullptr, {}, "000", "+"},
    {20, nullptr, {}, "020", "End If"},
    {23, nullptr, {}, "023", "Exit"},
    {27, nullptr, {}, "027", "否"},
    {22, kTextDialog, {"120"}, "022120", "Goto( 120 )"},
    {22, kTextDialog, {"-10"}, "022-10", "Goto( -10 )"},
    {24, kShowDialog, {"D", "255", {}, "★"}, "024D★255", "Show [ K線下方 , ★ ]"},
    {24, kShowDialog, {"U", "0", {}, ""}, "024U◎0", "Show [ K線上方 , ◎ ]"},
    {25, kTextDialog, {"3.5"}, "0253.5", "3.5"},
    {28, kVarDialog, {"100"}, "028100", "Int( Va )"},
    {29, kRoundDialog, {"101", "2"}, "0291012", "Round( Vb , 2 )"},
    {30, kPrintDialog, {"99", "代號:"}, "030099代號:", "Print( 代號: , 股票代號 )"},
    {30, kPrintDialog, {"103", "量"}, "030103量", "Print( 量 , Vd )"},
    {31, kDataItemDialog, {" ", "日"}, "0310A", "開盤價"},
    {31, kDataItemDialog, {"前3", "週"}, "0313B", "前3_週_開盤價"},
    {31, kDataItemDialog, {"Vc", "60分"}, "031cI", "前Vc_60分_開盤價"},
    {38, kDataItemDialog, {"前1", "月"}, "0381C", "前1_月_成交金額"},
    {58, kDataItemDialog, {" ", "日"}, "0580A", "跌停未鎖"},
    {57, kDataItemDialog, {" ", "日"}, "0570A", "漲停未鎖"},
    {54, kInstitutionDialog, {"投信", "20"}, "054投信20", "法人區間買賣( 投信 , 20 )"},
    {54, kInstitutionDialog, {"投信", "Vb"}, "054投信Vb", "法人區間買賣( 投信 , Vb )"},
    {59, kIndicatorDialog, {" ", "日", P{"180"}}, "0590A180", "均量( 180 )"},
    {59, kIndicatorDialog, {"前2", "週", P{"Vk"}}, "0592BVk", "前2_週_均量( Vk )"},
    {60, kIndicatorDialog, {" ", "日", P{"10"}}, "0600A10", "均價( 10 )"},
    {60, kIndicatorDialog, {" ", "日", P{"10", "", "", "", "", "", "", "", "", "1"}}, "0600A-10", "EMA( 10 )"},
    // An EMA reads 20 bars before its term, of the 250 a series holds.
    {60, kIndicatorDialog, {" ", "日", P{"230", "", "", "", "", "", "", "", "", "1"}}, "0600A-230", "EMA( 230 )"},
    {60,
     kIndicatorDialog,
     {"前9", "週", P{"221", "", "", "", "", "", "", "", "", "1"}},
     "0609B-221",
     "前9_週_EMA( 221 )"},
    {60, kIndicatorDialog, {" ", "日", P{"Va", "", "", "", "", "", "", "", "", "1"}}, "0600AVaE", "EMA( Va )"},
    {61, kIndicatorDialog, {"前2", "週", P{"10", "20"}}, "0612B010020", "前2_週_均線交叉( 10 , 20 )"},
    {61,
     kIndicatorDialog,
     {" ", "日", P{"10", "20", "", "", "", "", "", "", "", "1"}},
     "0610A010020E",
     "EMA交叉( 10 , 20 )"},
    {61, kIndicatorDialog, {" ", "日", P{"Va", "20"}}, "0610AVa 020", "均線交叉( Va , 20 )"},
    {64, kIndicatorDialog, {" ", "日", P{"12.5"}}, "0640A12", "短線漲跌幅( 12 )"},
    {64, kIndicatorDialog, {" ", "日", P{"13.5"}}, "0640A14", "短線漲跌幅( 14 )"},
    {69, kIndicatorDialog, {"前1", "日", P{"9"}}, "0691A9", "前1_日_KD_k( 9 )"},
    {72, kIndicatorDialog, {" ", "日", P{"180", "60", "60"}}, "0720A180060060", "MACD快速線( 180 , 60 , 60 )"},
    {74, kIndicatorDialog, {" ", "日", P{"Va", "6", "9"}}, "0740AVa 006009", "MACD交叉( Va , 6 , 9 )"},
    {75, kIndicatorDialog, {" ", "日", P{"6", "6", "9", "999"}}, "0750A006006009999", "快速線位階( 6 , 6 , 9 , 999 )"},
    {78, kIndicatorDialog, {" ", "日", P{"15", "10"}}, "0780A015010", "MTM交叉( 15 , 10 )"},
    {79,
     kIndicatorDialog,
     {"Vl", "120分", P{"15", "Vl", "80"}},
     "079lK015Vl 080",
     "前Vl_120分_mtm位階( 15 , Vl , 80 )"},
    {105, nullptr, {}, "105", "Vf"},
    {121, nullptr, {}, "121", "Xor"},
    {130, kVarDialog, {"105"}, "130105", "Sqr( Vf )"},
    {131, kVarDialog, {"100"}, "131100", "Sgn( Va )"},
    {149, nullptr, {}, "149", "A10{}"},
};

}  // namespace

TEST_F(CatalogueTest, AnswersBuildTokensThatRenderBackTheSame) {
    for (const Case& c : kCases) {
        if (c.dialog) answer(c.dialog, c.answer);
        const auto built = build_palette_token(c.code, names);
        ASSERT_TRUE(built) << c.token;
        EXPECT_EQ(built->token, c.token);
        EXPECT_EQ(built->display, c.display) << c.token;
        std::string stored = built->token;
        EXPECT_EQ(render_token(stored, names), c.display) << c.token;
    }
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(CatalogueTest, DialogsAreHandedTitleSpecAndTheEmaBox) {
    common::dialog_vars().dlg_ema_opt = -1;
    answer(kDataItemDialog, {" ", "日"}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "內盤量");
        EXPECT_EQ(d.dlg_spec, "d");
        EXPECT_EQ(d.dlg_ema_opt, 0);
    });
    build_palette_token(39, names);
    answer(kIndicatorDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "均價");
        EXPECT_EQ(d.dlg_spec, "a10K線數");
        EXPECT_EQ(d.dlg_ema_opt, -1);
    });
    build_palette_token(60, names);
    answer(kIndicatorDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_spec, "a06MACD  06快速線   09慢速線   80K線數");
        EXPECT_EQ(d.dlg_ema_opt, 0);
    });
    build_palette_token(75, names);
    names.set_name(0, "X1");
    answer(kVarDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "請選擇變數名稱");
        EXPECT_EQ(d.dlg_spec, "X1|Vb|Vc|Vd|Ve|Vf|Vg|Vh|Vi|Vj|Vk|Vl");
    });
    build_palette_token(28, names);
}

TEST_F(CatalogueTest, RefusalsShowTheirMessageAndBuildNothing) {
    struct Refusal {
        int code;
        const char* dialog;
        Answer answer;
        const char* message;
    };
    const Refusal cases[] = {
        {22, kTextDialog, {"125"}, "行號必須是10的倍數!!"},
        {22, kTextDialog, {"abc"}, "abc不是數字!!"},
        {22, kTextDialog, {"40000"}, "數值超出範圍!!"},
        {25, kTextDialog, {"1e"}, "1e不是數字!!"},
        {30, kPrintDialog, {"100", "a|b"}, kEntryCharMessage},
        {24, kShowDialog, {"U", "0", {}, "\""}, kEntryCharMessage},
        {54, kInstitutionDialog, {"外資", "181"}, "天數不可大於180天!!"},
        {54, kInstitutionDialog, {"外資", "x"}, "x不是數字!!"},
        {54, kInstitutionDialog, {"外資", "VA"}, "VA不是數字!!"},
        {59, kIndicatorDialog, {" ", "日", P{"181"}}, "K線數不可大於180!!"},
        {60, kIndicatorDialog, {" ", "日", P{"241"}}, "K線數不可大於240!!"},
        {60, kIndicatorDialog, {" ", "日", P{"231", "", "", "", "", "", "", "", "", "1"}}, "K線數不可大於230!!"},
        {60, kIndicatorDialog, {"前9", "日", P{"222", "", "", "", "", "", "", "", "", "1"}}, "K線數不可大於221!!"},
        {60, kIndicatorDialog, {" ", "日", P{"241", "", "", "", "", "", "", "", "", "1"}}, "K線數不可大於240!!"},
        // The five-minute series holds 249 bars, the others 250.
        {60, kIndicatorDialog, {" ", "5分", P{"230", "", "", "", "", "", "", "", "", "1"}}, "K線數不可大於229!!"},
        {61, kIndicatorDialog, {"前9", "5分", P{"10", "240"}}, "K線數不可大於239!!"},
        {64, kIndicatorDialog, {" ", "日", P{"61"}}, "K線數不可大於60!!"},
        {62, kIndicatorDialog, {" ", "日", P{"abc"}}, "abc不是數字!!"},
        {62, kIndicatorDialog, {" ", "日", P{"Vm"}}, "Vm不是數字!!"},
        {62, kIndicatorDialog, {" ", "日", P{"0"}}, kCountRangeMessage},
        {60, kIndicatorDialog, {" ", "日", P{"-10"}}, kCountRangeMessage},
        {69, kIndicatorDialog, {" ", "日", P{"181"}}, "KD不可大於180!!"},
        {61, kIndicatorDialog, {" ", "日", P{"300", "20"}}, "K線數不可大於240!!"},
        {61, kIndicatorDialog, {" ", "日", P{"abc", "20"}}, "K線數必須是數字!!"},
        {72, kIndicatorDialog, {" ", "日", P{"6", "61", "9"}}, "參數不可大於180!!"},
        {75, kIndicatorDialog, {" ", "日", P{"6", "6", "9", "1000"}}, kCountRangeMessage},
        {74, kIndicatorDialog, {" ", "日", P{"Va", "-6", "9"}}, kCountRangeMessage},
        {74, kIndicatorDialog, {" ", "日", P{"Va", "1000", "9"}}, kCountRangeMessage},
        {74, kIndicatorDialog, {" ", "日", P{"VA", "6", "9"}}, "K線數必須是數字!!"},
        {79, kIndicatorDialog, {" ", "日", P{"15", "x", "80"}}, "K線數必須是數字!!"},
    };
    for (const Refusal& c : cases) {
        answer(c.dialog, c.answer);
        t::answer_next_message(ui::Button::ok);
        const std::size_t shown = t::messages().size();
        EXPECT_FALSE(build_palette_token(c.code, names)) << c.message;
        ASSERT_EQ(t::messages().size(), shown + 1) << c.message;
        EXPECT_EQ(t::messages().back().text, c.message);
        EXPECT_EQ(t::messages().back().title, "錯誤");
        EXPECT_EQ(t::messages().back().buttons, ui::Buttons::ok);
    }
}

TEST_F(CatalogueTest, CancelsBuildNothingAndSayNothing) {
    struct Cancel {
        int code;
        const char* dialog;
        Answer answer;
    };
    const Cancel cases[] = {
        {22, kTextDialog, {""}},
        {24, kShowDialog, {"X"}},
        {28, kVarDialog, {""}},
        {31, kDataItemDialog, {""}},
        {31, kDataItemDialog, {" ", "180分"}},  // no letter: never stored
        {39, kDataItemDialog, {" ", "週"}},     // not offered for a daily-only item
        {31, kDataItemDialog, {"前10", "日"}},
        {54, kInstitutionDialog, {"外資", ""}},
        {59, kIndicatorDialog, {" ", "日", P{""}}},
        {59, kIndicatorDialog, {"", "", P{"10"}}},  // closed by its frame
        {61, kIndicatorDialog, {" ", "日", P{"10", ""}}},
        {74, kIndicatorDialog, {" ", "日", P{"Va", "", "9"}}},
        {72, kIndicatorDialog, {" ", "180分", P{"6", "6", "9"}}},
    };
    for (const Cancel& c : cases) {
        answer(c.dialog, c.answer);
        EXPECT_FALSE(build_palette_token(c.code, names)) << c.code;
    }
    // A dialog that is not there counts as cancelled.
    EXPECT_FALSE(build_palette_token(99, names));
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(CatalogueTest, StoredTokensRenderByTheirFields) {
    names.set_name(0, "X1");
    const std::pair<std::string, std::string> cases[] = {
        {"0220030", "Goto( 30 )"},
        {"0251234567890123456789012345", "12345678901234567890"},
        {"024", "Show [ K線上方 , ◎ ]"},
        {"02910012", "Round( X1 , 1 )"},
        {"028100", "Int( X1 )"},
        {"028555", "Int( 555 )"},  // a damaged variable code shows its digits
        {"100", "X1"},
        {"131100", "Sgn( X1 )"},
        {"0600A-20", "EMA( 20 )"},
        {"0600A0", "EMA( 0 )"},
        {"0610AVa 020E", "EMA交叉( Va , 20 )"},
        {"0310L", "_開盤價"},
        {"0580A", "跌停未鎖"},
        {"054外資10", "法人區間買賣( 外資 , 10 )"},
    };
    for (const auto& [token, display] : cases) {
        std::string t = token;
        EXPECT_EQ(render_token(t, names), display) << token;
    }
}
