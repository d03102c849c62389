// The catalogue of the oscillators, flows, SAR, ranges, divergences, array
// operations and trend functions: dialog answers against tokens and
// displays, refusals, cancels and the display of stored tokens.

#include <gtest/gtest.h>

#include <functional>

#include "radar/editor/catalogue.h"
#include "radar/editor/radar_dialogs.h"
#include "ui_support/harness.h"

using namespace radar;
using namespace radar::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

inline constexpr const char* kFurtherDialogs[] = {"F_input5",  "F_input8",  "F_input11", "F_input12",    "F_input14",
                                                  "F_input15", "F_input16", "F_input17", "F_input18",    "F_input19",
                                                  "F_input20", "F_input21", "F_input22", "F_input23",    "F_input24",
                                                  "F_input25", "F_input28", "F_input73", "F_array_input"};

template <int N>
class FurtherStandIn : public ui::Form {
public:
    FurtherStandIn() : ui::Form(kFurtherDialogs[N]) {}
};

template <int... N>
void register_further(std::integer_sequence<int, N...>) {
    ((ui::is_form_registered(kFurtherDialogs[N]) ? void() : ui::register_form<FurtherStandIn<N>>(kFurtherDialogs[N])),
     ...);
}

// The next showing of the dialog answers what `fill` writes (after the
// dialog's answers were emptied, as the dialogs do when they open).
void answer_with(const char* dialog, std::function<void(common::DialogVars&)> fill) {
    t::on_modal(dialog, [fill = std::move(fill)](ui::Form& f) {
        common::DialogVars& d = common::dialog_vars();
        d.dlg_result.clear();
        d.dlg_result2.clear();
        d.dlg_extra = {};
        fill(d);
        f.unload();
    });
}

class CatalogueFunctionsTest : public t::WindowTest {
protected:
    CatalogueFunctionsTest() {
        register_stand_ins();
        register_further(std::make_integer_sequence<int, std::size(kFurtherDialogs)>{});
        install_catalogue();
        common::dialog_vars() = {};
    }

    // Builds the code after the dialog answered; checks the stored token
    // renders back to the display the build showed.
    std::optional<TokenBuild> build(int code) {
        const auto built = build_palette_token(code, names);
        if (built) {
            std::string stored = built->token;
            EXPECT_EQ(render_token(stored, names), built->display) << built->token;
        }
        return built;
    }

    ScalarNames names;
};

struct Case {
    int code;
    const char* dialog;
    Answer answer;
    const char* token;
    const char* display;
};

// Codes whose dialogs answer in dlg_result, dlg_result2, dlg_params and dlg_extra[0].
const Case kCases[] = {
    {80, kIndicatorDialog, {" ", "日", P{"180"}}, "0800A180", "RSI( 180 )"},
    {81, kIndicatorDialog, {" ", "日", P{"Vc"}}, "0810AVc", "wRSI( Vc )"},
    {83, kIndicatorDialog, {" ", "日", P{"6.5"}}, "0830A6", "PSY( 6 )"},
    {83, kIndicatorDialog, {" ", "日", P{"7.5"}}, "0830A8", "PSY( 8 )"},
    {210, kIndicatorDialog, {"前1", "週", P{"14"}}, "2101B14", "前1_週_DMI_DX( 14 )"},
    {87, kIndicatorDialog, {" ", "日", P{"14", "80"}}, "0870A014080", "+DI位階( 14 , 80 )"},
    {87, kIndicatorDialog, {" ", "日", P{"14", "500"}}, "0870A014500", "+DI位階( 14 , 500 )"},
    {88, kIndicatorDialog, {" ", "日", P{"Va", "80"}}, "0880AVa 080", "-DI位階( Va , 80 )"},
    {90, kIndicatorDialog, {"Va", "日", P{"Vb", "80"}}, "090aAVb 080", "前Va_日_CCI位階( Vb , 80 )"},
    {90, kIndicatorDialog, {" ", "日", P{"200", "Vb"}}, "0900A200Vb ", "CCI位階( 200 , Vb )"},
    {95, kIndicatorDialog, {"前1", "日", P{"9", "80"}}, "0951A009080", "前1_日_BIAS位階( 9 , 80 )"},
    {91, kDataItemDialog, {" ", "日"}, "0910A", "進出貨增減幅"},
    {92, kDataItemDialog, {"前1", "日"}, "0921A", "前1_日_進出貨位階"},
    {93, "F_input8", {" ", "日", P{"3", "0.02", "0.2"}}, "0930A0030.020.20", "SAR回補價( 3 , 0.02 , 0.2 )"},
    {93, "F_input8", {" ", "日", P{"10", "0.5", "1"}}, "0930A0100.501.00", "SAR回補價( 10 , 0.5 , 1 )"},
    {94, "F_input8", {" ", "日", P{"Va", "0.02", "0.2"}}, "0940AVa 0.020.20", "SAR賣出價( Va , 0.02 , 0.2 )"},
    {94, "F_input8", {" ", "日", P{"3", "Vb", "0.2"}}, "0940A003Vb  0.20", "SAR賣出價( 3 , Vb , 0.2 )"},
    {94, "F_input8", {" ", "60分", P{"20", "Vb", "0.2"}}, "0940I020Vb  0.20", "60分_SAR賣出價( 20 , Vb , 0.2 )"},
    {96, "F_input5", {"0003"}, "0960003", "Max( Va , Vd )"},
    {97, "F_input5", {"11"}, "09711", "Min( Vl )"},
    {98, kVarDialog, {"102"}, "098102", "Abs( Vc )"},
    {150, kIndicatorDialog, {" ", "日", P{"240"}}, "1500A240", "區間最低價( 240 )"},
    {151, kIndicatorDialog, {"前3", "週", P{"Va"}}, "1513BVa", "前3_週_區間最高價( Va )"},
    {155, kDataItemDialog, {"Vb", "60分"}, "155bI", "前Vb_60分_實體K線%"},
    {158, kIndicatorDialog, {" ", "週", P{"22"}}, "1580B22", "週_區間最大當沖( 22 )"},
    {156, "F_input11", {"-3"}, "1560A-3", "上3檔_成交集中指數"},
    {156, "F_input11", {"0"}, "1560A0", "平盤_成交集中指數"},
    {156, "F_input11", {"10"}, "1560A10", "下10檔_成交集中指數"},
    {164, "F_input12", {"Va", "Vc", {}, "月"}, "1640Cac", "月_K線距離(Va , Vc)"},
    {164, "F_input12", {"Va", "Vb", {}, "日"}, "1640Aab", "K線距離(Va , Vb)"},
    {162, nullptr, {}, "162", "篩選日"},
    {168, nullptr, {}, "168", "位階最小日"},
    {177, nullptr, {}, "177", "交叉類型"},
    {172, kIndicatorDialog, {" ", "日", P{"6", "6", "9"}}, "1720A006006009", "高檔指標背離( 6 , 6 , 9 )"},
    {173, kIndicatorDialog, {" ", "日", P{"Va", "100", "9"}}, "1730AVa 100009", "低檔指標背離( Va , 100 , 9 )"},
    {175, kIndicatorDialog, {" ", "週", P{"9"}}, "1750B009", "週_高檔均價背離( 9 )"},
    {176, kIndicatorDialog, {" ", "日", P{"Vc"}}, "1760AVc ", "低檔均價背離( Vc )"},
    {185, kIndicatorDialog, {" ", "日", P{"20"}}, "1850A20", "W%R( 20 )"},
    {183, kIndicatorDialog, {" ", "日", P{"80"}}, "1830A80", "區間最大出貨( 80 )"},
    {179, kDataItemDialog, {" ", "日"}, "1790A", "當沖比"},
    {201, "F_input24", {"2", {}, P{"1", "0", "1"}}, "2010B101", "支撐壓力線( 週線 , 短長 )"},
    {201, "F_input24", {"1", {}, P{"0", "0", "0"}}, "2010A000", "支撐壓力線( 日線 ,  )"},
    {202, "F_input25", {"40", "12"}, "2020A040012", "盤整區塊( 距離 <= 40 , 寬度 >= 12 )"},
    {202, "F_input25", {"40", "905"}, "2020A040905", "盤整區塊( 距離 <= 40 , 寬度 >= Ve )"},
    {203, nullptr, {}, "203", "股本"},
    {205, kDataItemDialog, {"前1", "週"}, "2051B", "前1_週_成交筆數"},
    {207, kIndicatorDialog, {" ", "日", P{"10", "", "", "", "", "", "", "", "", "1"}}, "2070A-10", "EMA趨勢( 10 )"},
    {207, kIndicatorDialog, {" ", "日", P{"Vc", "", "", "", "", "", "", "", "", "1"}}, "2070AVcE", "EMA趨勢( Vc )"},
    {208, kIndicatorDialog, {" ", "日", P{"20"}}, "2080A20", "均線斜度( 20 )"},
    {252, kIndicatorDialog, {" ", "日", P{"180"}}, "2520A180", "KD_J( 180 )"},
    {209, "F_input28", {"前1", "週", P{"2", "14"}}, "2091B214", "前1_週_穹嵐MFI( 14 )"},
    {209, "F_input28", {" ", "日", P{"1", "Vd"}}, "2090A1Vd", "MFI( Vd )"},
    {327,
     "F_input73",
     {" ", "日", P{"10", "20", "0", "0", "", "0"}},
     "3270A0000010020000000",
     "均線糾結%( 10 , 20 , MA )"},
    {327,
     "F_input73",
     {" ", "日", P{"Va", "20", "0", "0", "", "1"}},
     "3270A0001Va 020000000",
     "均線糾結%( Va , 20 , EMA )"},
    {327,
     "F_input73",
     {" ", "日", P{"5", "10", "20", "60", "", "0"}},
     "3270A0000005010020060",
     "均線糾結%( 5 , 10 , 20 , 60 , MA )"},
};

}  // namespace

TEST_F(CatalogueFunctionsTest, AnswersBuildTokensThatRenderBackTheSame) {
    for (const Case& c : kCases) {
        if (c.dialog) answer(c.dialog, c.answer);
        const auto built = build(c.code);
        ASSERT_TRUE(built) << c.token;
        EXPECT_EQ(built->token, c.token);
        EXPECT_EQ(built->display, c.display) << c.token;
    }
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(CatalogueFunctionsTest, ArrayDialogsAnswersBecomeFixedFields) {
    struct ArrayCase {
        int code;
        const char* dialog;
        std::function<void(common::DialogVars&)> fill;
        std::string token;
        const char* display;
    };
    const ArrayCase cases[] = {
        {190, "F_array_input", [](auto& d) { d.dlg_result = "2", d.dlg_result2 = "03收盤價", d.dlg_extra[0] = "01"; },
         "1900B03收盤價" + std::string(15, ' ') + "01", "載入陣列[ 週_收盤價 , 收盤價 -> 陣列1 ]"},
        {190, "F_array_input", [](auto& d) { d.dlg_result = "1", d.dlg_result2 = "22009KD", d.dlg_extra[0] = "0000"; },
         "1900A22009KD" + std::string(13, ' ') + "0000", "載入陣列[ 日_KD( 9 ) , K值 -> 不輸出 , D值 -> 不輸出 ]"},
        {190, "F_array_input",
         [](auto& d) { d.dlg_result = "1", d.dlg_result2 = "29010DMI", d.dlg_extra[0] = "010203"; },
         "1900A29010DMI" + std::string(12, ' ') + "010203",
         "載入陣列[ 日_DMI( 10 ) , +DI -> 陣列1 , -DI -> 陣列2 , ADX -> 陣列3 ]"},
        {190, "F_array_input",
         [](auto& d) { d.dlg_result = "9", d.dlg_result2 = "23010010020MACD", d.dlg_extra[0] = "0410"; },
         "1900I23010010020MACD" + std::string(5, ' ') + "0410",
         "載入陣列[ 60分_MACD( 10 , 10 , 20 ) , DIF -> 陣列4 , Macd -> 陣列10 ]"},
        {191, "F_input14", [](auto& d) { d.dlg_result = "01901"; }, "19101901", "陣列1值( Va )"},
        {191, "F_input14", [](auto& d) { d.dlg_result = "010"; }, "191010", "陣列1值( 0 )"},
        {191, "F_input14", [](auto& d) { d.dlg_result = "03250"; }, "19103250", "陣列3值( 250 )"},
        {192, "F_input15",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "250", d.dlg_extra = {"A", "1"};
         },
         "19200125001A", "陣列排序( 陣列1 , 1 ~ 250 , 遞增 )"},
        {192, "F_input15",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "250", d.dlg_extra = {"D2", "1"};
         },
         "19200125001D2", "陣列排序( 陣列1 , 1 ~ 250 , 遞減 , 相對位置 -> 陣列2 )"},
        {192, "F_input15",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "250", d.dlg_extra = {"A10", "1"};
         },
         "19200125001A10", "陣列排序( 陣列1 , 1 ~ 250 , 遞增 , 相對位置 -> 陣列10 )"},
        {193, "F_input16",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "*", d.dlg_extra[0] = "N";
             d.dlg_params[1] = "1", d.dlg_params[2] = "250", d.dlg_params[3] = "1.5";
         },
         "19301001250*N1.5", "陣列運算( 陣列1 , 1 ~ 250 , * , 1.5 )"},
        {193, "F_input16",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "+", d.dlg_extra[0] = "N";
             d.dlg_params[1] = "1", d.dlg_params[2] = "250", d.dlg_params[3] = "9999903";
         },
         "19301001250+N9999903", "陣列運算( 陣列1 , 1 ~ 250 , + , Vc )"},
        {193, "F_input16",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "+", d.dlg_extra[0] = "A";
             d.dlg_params[1] = "1", d.dlg_params[2] = "250", d.dlg_params[3] = "2";
         },
         "19301001250+A2", "陣列運算( 陣列1 , 1 ~ 250 , + , 陣列2 )"},
        {194, "F_input17", [](auto& d) { d.dlg_result = "1", d.dlg_result2 = "1", d.dlg_extra[0] = "250"; },
         "19401001250", "陣列區間加總( 陣列1 , 1 ~ 250 )"},
        {195, "F_input18",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "L", d.dlg_extra = {"904", "0"};
         },
         "19501L9040", "陣列平移( 陣列1 , 向左位移 Vd , 空位補 0 )"},
        {196, "F_input19", [](auto& d) { d.dlg_result = "2", d.dlg_result2 = "903", d.dlg_extra[0] = "250"; },
         "19602903250", "陣列位階( 陣列2 , Vc ~ 250 )"},
        {197, "F_input20",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "1", d.dlg_extra = {"250", "0"};
         },
         "197010012500", "陣列填值( 陣列1 , 1 ~ 250 , 填入 0 )"},
        {198, "F_input21",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "2", d.dlg_params = {"905", "-1", "2", "-2"};
         },
         "1980102 905  -1   2  -2", "陣列交叉( 陣列1 , 陣列2 , 黃金=Ve , 死亡=-1 , A>B=2 , A<B=-2 )"},
        {199, "F_input22",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "2", d.dlg_params = {"3", "22", "-1", "1"}, d.dlg_extra[0] = "0";
         },
         "1990102   3  22  -1   1   0", "陣列背離( 陣列1 , 陣列2 , 限制間距=3 ~ 22 , 高檔=-1 , 低檔=1 , 未背離=0 )"},
        {200, "F_input23",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_params = {"1", "250", "4"};
         },
         "2000100001250004", "陣列高低點( 陣列1 , 1 ~ 250 , 級數=4 )"},
        {200, "F_input23",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "2", d.dlg_params = {"1", "250", "4"};
         },
         "2000102001250004", "陣列高低點( 陣列1 , 1 ~ 250 , 級數=4 , 相對位置 -> 陣列2 )"},
    };
    for (const ArrayCase& c : cases) {
        answer_with(c.dialog, c.fill);
        const auto built = build(c.code);
        ASSERT_TRUE(built) << c.token;
        EXPECT_EQ(built->token, c.token);
        EXPECT_EQ(built->display, c.display) << c.token;
    }
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(CatalogueFunctionsTest, RefusalsShowTheirMessageAndBuildNothing) {
    struct Refusal {
        int code;
        const char* dialog;
        std::function<void(common::DialogVars&)> fill;
        const char* message;
    };
    const auto params = [](std::string r, std::string r2, P p) {
        return [=](common::DialogVars& d) {
            d.dlg_result = r, d.dlg_result2 = r2;
            for (std::size_t i = 0; i < p.size(); ++i) d.dlg_params[i] = p[i];
        };
    };
    const auto day = [&params](P p) { return params(" ", "日", std::move(p)); };
    const Refusal cases[] = {
        {80, kIndicatorDialog, day({"181"}), "RSI不可大於180!!"},
        {81, kIndicatorDialog, day({"x"}), "x不是數字!!"},
        {81, kIndicatorDialog, day({"VA"}), "VA不是數字!!"},
        {210, kIndicatorDialog, day({"0"}), kCountRangeMessage},
        {87, kIndicatorDialog, day({"200", "80"}), "參數不可大於180!!"},
        {87, kIndicatorDialog, day({"14", "1000"}), kCountRangeMessage},
        {88, kIndicatorDialog, day({"Va", "abc"}), "K線數必須是數字!!"},
        {88, kIndicatorDialog, day({"Va", "-5"}), kCountRangeMessage},
        {95, kIndicatorDialog, day({"181", "80"}), "BIAS不可大於180!!"},
        {93, "F_input8", day({"11", "0.02", "0.2"}), "參數錯誤!!"},
        {93, "F_input8", day({"3", "0.6", "0.2"}), "參數錯誤!!"},
        {93, "F_input8", day({"3", "0.02", "1.5"}), "參數錯誤!!"},
        {93, "F_input8", day({"0", "0.02", "0.2"}), kCountRangeMessage},
        {94, "F_input8", day({"Va", "x", "0.2"}), "K線數必須是數字!!"},
        {94, "F_input8", day({"Va", "-0.1", "0.2"}), "參數錯誤!!"},
        {94, "F_input8", day({"Va", "0.02", "12"}), "參數錯誤!!"},
        {94, "F_input8", day({"-3", "Vb", "0.2"}), kCountRangeMessage},
        {150, kIndicatorDialog, day({"241"}), "K線數不可大於240!!"},
        {152, kIndicatorDialog, day({"181"}), "均線不可大於180!!"},
        {152, kIndicatorDialog, day({"abc"}), "abc不是數字!!"},
        {172, kIndicatorDialog, day({"181", "6", "9"}), "參數不可大於180!!"},
        {172, kIndicatorDialog, day({"6", "61", "9"}), "參數不可大於180!!"},
        {175, kIndicatorDialog, day({"181"}), "參數不可大於180!!"},
        {175, kIndicatorDialog, day({"x"}), "K線數必須是數字!!"},
        {185, kIndicatorDialog, day({"181"}), "W%R不可大於180!!"},
        {208, kIndicatorDialog, day({"241"}), "K線數不可大於240!!"},
        {208, kIndicatorDialog, day({"abc"}), "abc不是數字!!"},
        {252, kIndicatorDialog, day({"181"}), "KD不可大於180!!"},
        {209, "F_input28", day({"1", "241"}), "K線數不可大於240!!"},
        {209, "F_input28", day({"1", "x"}), "x不是數字!!"},
        {327, "F_input73", day({"10", "20", "300", "0"}), "K線數不可大於240!!"},
        {327, "F_input73", day({"Va", "20", "300", "0"}), "K線數不可大於240!!"},
        {327, "F_input73", day({"Va", "x", "0", "0"}), "K線數必須是數字!!"},
        {327, "F_input73", day({"10", "-5", "0", "0"}), "參數必須介於0到999之間!!"},
        {202, "F_input25", params("-40", "12", {}), "欄位資料超出範圍，請檢查確認!!"},
        {191, "F_input14", params("01869", "", {}), "欄位資料超出範圍，請檢查確認!!"},  // "VA"
        {199, "F_input22",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "2", d.dlg_params = {"-3", "22", "-1", "1"}, d.dlg_extra[0] = "0";
         },
         "欄位資料超出範圍，請檢查確認!!"},
        {198, "F_input21",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "2", d.dlg_params = {"1", "-1000", "2", "-2"};
         },
         "欄位資料超出範圍，請檢查確認!!"},
        {195, "F_input18",
         [](auto& d) {
             d.dlg_result = "1", d.dlg_result2 = "R", d.dlg_extra = {"1", "abc"};
         },
         "欄位資料超出範圍，請檢查確認!!"},
        {190, "F_array_input", [](auto& d) { d.dlg_result = "1", d.dlg_result2 = "221000KD", d.dlg_extra[0] = "0102"; },
         "錯誤的參數，請重新設定!!"},
        {190, "F_array_input", [](auto& d) { d.dlg_result = "1", d.dlg_result2 = "22009KD", d.dlg_extra[0] = "01"; },
         "錯誤的參數，請重新設定!!"},
    };
    for (const Refusal& c : cases) {
        answer_with(c.dialog, c.fill);
        t::answer_next_message(ui::Button::ok);
        const std::size_t shown = t::messages().size();
        EXPECT_FALSE(build_palette_token(c.code, names)) << c.code << " " << c.message;
        ASSERT_EQ(t::messages().size(), shown + 1) << c.code << " " << c.message;
        EXPECT_EQ(t::messages().back().text, c.message) << c.code;
        EXPECT_EQ(t::messages().back().title, "錯誤");
        EXPECT_EQ(t::messages().back().buttons, ui::Buttons::ok);
    }
}

TEST_F(CatalogueFunctionsTest, CancelsBuildNothingAndSayNothing) {
    struct Cancel {
        int code;
        const char* dialog;
        Answer answer;
    };
    const Cancel cases[] = {
        {91, kDataItemDialog, {""}},
        {92, kDataItemDialog, {" ", "週"}},  // daily only
        {93, "F_input8", {" ", "日", P{"3", "", "0.2"}}},
        {93, "F_input8", {" ", "180分", P{"3", "0.02", "0.2"}}},
        {96, "F_input5", {""}},
        {97, "F_input5", {"0012"}},  // no twelfth-plus variable
        {98, kVarDialog, {""}},
        {80, kIndicatorDialog, {" ", "180分", P{"9"}}},
        {87, kIndicatorDialog, {" ", "日", P{"14", ""}}},
        {156, "F_input11", {""}},
        {164, "F_input12", {""}},
        {164, "F_input12", {"Va", "Vb", {}, "5分"}},
        {175, kIndicatorDialog, {" ", "60分", P{"9"}}},        // 日 週 月 only
        {190, "F_array_input", {"12", "03收盤價", {}, "01"}},  // 180 minutes: no series
        {191, "F_input14", {""}},
        {201, "F_input24", {""}},
        {202, "F_input25", {""}},
        {207, kIndicatorDialog, {" ", "日", P{""}}},
        {327, "F_input73", {"", "", P{"", "", "", ""}}},
        {327, "F_input73", {" ", "180分", P{"10", "20", "0", "0"}}},
    };
    for (const Cancel& c : cases) {
        answer(c.dialog, c.answer);
        EXPECT_FALSE(build_palette_token(c.code, names)) << c.code;
    }
    // MFI's dialog leaves dlg_params alone: a cancel ignores what an earlier
    // dialog left there.
    common::dialog_vars().dlg_params[0] = "1";
    common::dialog_vars().dlg_params[1] = "14";
    answer_with("F_input28", [](common::DialogVars&) {});
    EXPECT_FALSE(build_palette_token(209, names));
    // The hidden codes have no build.
    for (const int code : {184, 187, 204}) EXPECT_FALSE(catalogue_builds(code)) << code;
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(CatalogueFunctionsTest, DialogsAreHandedTitleSpecAndEmaBox) {
    common::DialogVars& d = common::dialog_vars();
    // The SAR and tangle dialogs list every period whatever the last dialog
    // was handed.
    d.dlg_spec = "d";
    answer("F_input8", {}, [](const common::DialogVars& v) {
        EXPECT_EQ(v.dlg_title, "SAR回補價");
        EXPECT_EQ(v.dlg_spec, "a");
    });
    build_palette_token(93, names);
    d.dlg_spec = "m";
    answer("F_input73", {}, [](const common::DialogVars& v) {
        EXPECT_EQ(v.dlg_title, "均線糾結%");
        EXPECT_EQ(v.dlg_spec, "a");
    });
    build_palette_token(327, names);
    struct Asked {
        int code;
        const char* title;
        const char* spec;
        int ema;
    };
    const Asked indicator_cases[] = {
        {95, "BIAS位階", "a09BIAS  80K線數", 0}, {175, "高檔均價背離", "m09K線數", 0},
        {182, "區間最大進貨", "d80K線數", 0},    {185, "W%R", "a20W%R", 0},
        {207, "均線趨勢", "a10K線數", -1},       {252, "KD_J", "a09KD", 0},
    };
    for (const Asked& c : indicator_cases) {
        d.dlg_ema_opt = -1 - c.ema;  // the other value: the build sets it
        answer(kIndicatorDialog, {}, [c](const common::DialogVars& v) {
            EXPECT_EQ(v.dlg_title, c.title);
            EXPECT_EQ(v.dlg_spec, c.spec);
            EXPECT_EQ(v.dlg_ema_opt, c.ema) << c.code;
        });
        build_palette_token(c.code, names);
    }
    names.set_name(3, "量");
    answer("F_input5", {}, [](const common::DialogVars& v) {
        EXPECT_EQ(v.dlg_title, "Max變數名稱");
        EXPECT_EQ(v.dlg_spec, "Va|Vb|Vc|量|Ve|Vf|Vg|Vh|Vi|Vj|Vk|Vl");
    });
    build_palette_token(96, names);
}

TEST_F(CatalogueFunctionsTest, StoredTokensRenderByTheirFields) {
    names.set_name(0, "A");
    names.set_name(3, "D");
    const std::pair<std::string, std::string> cases[] = {
        {"0855A21", "前5_日_DMI_-DI( 21 )"},
        {"0860C014", "月_DMI_ADX( 14 )"},
        {"0960003", "Max( A , D )"},
        {"0940AVa Vb  0.20", "SAR賣出價( Va , Vb , 0.2 )"},
        {"1840A", "天地訊"},
        {"1870A進出貨量  40    10     " + std::string(8, ' ') + "05",
         "區間條件排序( 進出貨量 , 40 , >= 0 , 遞減 , 5 )"},
        {"1870A成交量   Va    5100   01200   15", "區間條件排序( 成交量 , Va , < 100 And >= 200 , 遞增 , 5 )"},
        {"1560A-3", "上3檔_成交集中指數"},
        {"2041C月營收", "前1_月_月營收"},
        {"2043C月營收_年累計", "前3_月_月營收_年累計"},
        {"3270A0001010020030000", "均線糾結%( 10 , 20 , 30 , EMA )"},
        {"3270A0000010000000000", "均線糾結%( 10 , MA )"},
        {"2070A0", "均線趨勢( 0 )"},
        {"2080A-20", "EMA斜度( 20 )"},
        {"1900L03收盤價" + std::string(15, ' ') + "01", "載入陣列[ _收盤價 , 收盤價 -> 陣列1 ]"},
        // A damaged value beyond every whole number shows as stored.
        {"19701001250" + std::string(11, '9'), "陣列填值( 陣列1 , 1 ~ 250 , 填入 99999999999 )"},
        {"19501L9049019999901", "陣列平移( 陣列1 , 向左位移 Vd , 空位補 9019999901 )"},
    };
    for (const auto& [token, display] : cases) {
        std::string t = token;
        EXPECT_EQ(render_token(t, names), display) << token;
    }
}
