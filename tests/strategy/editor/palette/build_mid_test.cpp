#include <gtest/gtest.h>

#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_input53.h"
#include "strategy/editor/dialogs/f_inputa13.h"
#include "strategy/editor/dialogs/f_inputa8.h"
#include "strategy/editor/f_multi6.h"
#include "strategy/editor/palette/builder_dialogs.h"
#include "strategy/editor/palette/family_builders.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class BuildMidTest : public t::WindowTest {
protected:
    BuildMidTest() {
        register_builder_dialogs();
        for (const char* name :
             {kVarsDialog, kSarDialog, kForDialog, kSoundDialog, kWriteFileDialog, kReadFileDialog, kTimeDialog,
              kFindDataDialog, kStepDialog, kDistanceDialog, kRangeSortDialog, kLoadArrayDialog})
            register_stub_dialog(name);
        common::dialog_vars() = {};
    }

    // Codes below 100 go to their own builder, as the palette sends them.
    BuilderResult build(int code) {
        const BuildContext cx{program, names};
        return code < 100 ? build_lo_token(code, cx) : build_mid_token(code, cx);
    }

    Program program{std::vector<std::string>{"270up|008|0251", "270k|008|0252"}};
    VarNames names;
};

const std::string k8(8, ' ');

// What each builder makes of its dialog's answers; the display is the one
// the token's rendering gives back, so a reload shows what was inserted.
const Built kCases[] = {
    // SAR, Max, Min, Abs
    {93, kSarDialog, {" ", "日", P{"3", "0.02", "0.2"}}, "0930L0030.020.20", "日_SAR回補價( 3 , 0.02 , 0.2 )"},
    {94, kSarDialog, {"前2", "週", P{"50", "0.5", "1"}}, "0942M0500.501.00", "前2_週_SAR賣出價( 50 , 0.5 , 1 )"},
    {93, kSarDialog, {" ", "日", P{"0", "0", "0"}}, "0930L0000.000.00", "日_SAR回補價( 0 , 0 , 0 )"},
    {93, kSarDialog, {" ", "日", P{"3", "Vc", "0.2"}}, "0930L003Vc  0.20", "日_SAR回補價( 3 , Vc , 0.2 )"},
    {93,
     kSarDialog,
     {"k#", "日", P{"up#", "0.02", "Vd"}},
     "093#L#  0.02Vd  [k[up",
     "前k#_日_SAR回補價( up# , 0.02 , Vd )"},
    {96, kVarsDialog, {"0025"}, "0960025", "Max( Va , Vz )"},
    {97, kVarsDialog, {"0003##", {}, P{"", "up#"}}, "0970003##[up#", "Min( Va , Vd , up# )"},
    {96, kVarsDialog, {"##01##", {}, P{"", "up#k#"}}, "096##01##[up#k#", "Max( up# , Vb , k# )"},
    {98, kVarDialog, {"112"}, "098112", "Abs( Vm )"},
    {98, kVarDialog, {"up#"}, "098up#", "Abs( up# )"},
    // variables, blocks, files, math, time
    {100, nullptr, {}, "100", "Va"},
    {111, nullptr, {}, "111", "Vl"},
    {140, nullptr, {}, "140", "A1{}"},
    {149, nullptr, {}, "149", "A10{}"},
    {116, nullptr, {}, "116", "End Sub"},
    {119, nullptr, {}, "119", "Next"},
    {120, nullptr, {}, "120", "^"},
    {121, nullptr, {}, "121", "Xor"},
    {122, nullptr, {}, "122", "Exit For"},
    {123, nullptr, {}, "123", "Exit Sub"},
    {118, kForDialog, {"112", "1", {}, "Va", "2"}, "1181121/Va/2", "For  Vm  =  1  To  Va  Step  2"},
    {118, kForDialog, {"100", "up#", {}, "10", "-1"}, "118100up#/10/-1", "For  Va  =  up#  To  10  Step  -1"},
    {125, kSoundDialog, {"ding.wav", "單次"}, "125ding.wav單", "播放聲音( ding.wav , 單次 )"},
    {125, kSoundDialog, {"ding.wav", "不限"}, "125ding.wav", "播放聲音( ding.wav , 不限 )"},
    {127, kWriteFileDialog, {"&Va", "c:\\a.txt"}, "127&Va/c:\\a.txt", "寫入檔案( c:\\a.txt , Va )"},
    {127, kWriteFileDialog, {"買進", "out.txt"}, "127買進/out.txt", "寫入檔案( out.txt , 買進 )"},
    {128, kReadFileDialog, {"Vb", "in.txt"}, "128Vb/in.txt", "檔案讀出( in.txt , Vb )"},
    {130, kVarDialog, {"總和#"}, "130總和#", "Sqr( 總和# )"},
    {137, kVarDialog, {"105"}, "137105", "Atn( Vf )"},
    {138, kTimeDialog, {"05月"}, "13805月", "目前時間( 月 )"},
    {138, kTimeDialog, {"09西元年4碼"}, "13809西元年4碼", "目前時間( 西元年4碼 )"},
    {139, kFindDataDialog, {"2", "in.txt", {}, "&S1$"}, "1392/&S1$/in.txt", "尋找資料( in.txt , 第2筆 , S1$ )"},
    // one-count series
    {150, kIndicatorDialog, {" ", "日", P{"22"}}, "1500L22", "日_區間最低價( 22 )"},
    {150, kIndicatorDialog, {" ", "日", P{"240"}}, "1500L240", "日_區間最低價( 240 )"},
    {150, kIndicatorDialog, {" ", "日", P{"22.5"}}, "1500L22", "日_區間最低價( 22 )"},
    {150, kIndicatorDialog, {" ", "日", P{"23.5"}}, "1500L24", "日_區間最低價( 24 )"},
    {150, kIndicatorDialog, {" ", "日", P{"-5"}}, "1500L-5", "日_區間最低價( -5 )"},
    {151, kIndicatorDialog, {"前2", "週", P{"Vc"}}, "1512MVc", "前2_週_區間最高價( Vc )"},
    {152, kIndicatorDialog, {" ", "日", P{"180"}}, "1520L180", "日_保歷加上限( 180 )"},
    {158, kIndicatorDialog, {"Va", "60分", P{"10"}}, "158aI10", "前Va_60分_區間最大當沖( 10 )"},
    {185, kIndicatorDialog, {" ", "日", P{"20"}}, "1850L20", "日_W%R( 20 )"},
    {188, kIndicatorDialog, {"k#", "日", P{"ma#"}}, "188#L#  [k[ma", "前k#_日_區間最小量( ma# )"},
    // divergences
    {172, kIndicatorDialog, {" ", "日", P{"6", "6", "9"}}, "1720L006006009", "日_高檔指標背離( 6 , 6 , 9 )"},
    {173, kIndicatorDialog, {" ", "日", P{"6", "Va", "m#"}}, "1730L006Va #  [m", "日_低檔指標背離( 6 , Va , m# )"},
    {175, kIndicatorDialog, {" ", "日", P{"180"}}, "1750L180", "日_高檔均價背離( 180 )"},
    {176, kIndicatorDialog, {"k#", "日", P{"9"}}, "176#L009[k", "前k#_日_低檔均價背離( 9 )"},
    // bar flags, patterns, constants
    {155, kDataItemDialog, {" ", "日"}, "1550L", "日_實體K線%"},
    {180, kDataItemDialog, {"k#", "週"}, "180#Mk", "前k#_週_上影線%"},
    {186, kDataItemDialog, {"前1", "日"}, "1861L", "前1_日_進出貨量"},
    {156, kStepDialog, {"-3"}, "1560A-3", "上3檔_成交集中指數"},
    {156, kStepDialog, {"0"}, "1560A0", "平盤_成交集中指數"},
    {156, kStepDialog, {"10"}, "1560A10", "下10檔_成交集中指數"},
    {164, kDistanceDialog, {"Vc", "Vd", {}, "週"}, "1640Mcd", "週_K線距離(Vc , Vd)"},
    {162, nullptr, {}, "162", "篩選日"},
    {168, nullptr, {}, "168", "位階最小日"},
    {177, nullptr, {}, "177", "交叉類型"},
    {189, nullptr, {}, "189", "Rnd"},
    // range sort: "0" is the descending order
    {187,
     kRangeSortDialog,
     {" ", "進出貨量", P{"40", "10", "1", "005"}},
     "1870L進出貨量  40    10     " + k8 + "05",
     "日_區間條件排序( 進出貨量 , 40 , >= 0 , 遞減 , 5 )"},
    {187,
     kRangeSortDialog,
     {"前1", "收盤價", P{"Va", "2Vb", "5100", "111"}},
     "1871L收盤價   Va    2Vb    15100   11",
     "前1_日_區間條件排序( 收盤價 , Va , > Vb Or < 100 , 遞增 , 1 )"},
    {187,
     kRangeSortDialog,
     {" ", "成交量", P{"20", "3abc", " ", "01x"}},
     "1870L成交量   20    30     " + k8 + "15",
     "日_區間條件排序( 成交量 , 20 , = 0 , 遞增 , 5 )"},
    // array load
    {190,
     kLoadArrayDialog,
     {"12", "03收盤價", {}, "01"},
     "1900L03收盤價" + std::string(15, ' ') + "01",
     "載入陣列[ 日_收盤價 , 收盤價 -> 陣列1 ]"},
    {190,
     kLoadArrayDialog,
     {"12", "22009KD", {}, "010200"},
     "1900L22009KD" + std::string(13, ' ') + "010200",
     "載入陣列[ 日_KD( 9 ) , K值 -> 陣列1 , D值 -> 陣列2 , J值 -> 不輸出 ]"},
    {190,
     kLoadArrayDialog,
     {"11", "23012026009MACD", {}, "0304"},
     "1900K23012026009MACD     0304",
     "載入陣列[ 135分_MACD( 12 , 26 , 9 ) , DIF -> 陣列3 , Macd -> 陣列4 ]"},
    {190,
     kLoadArrayDialog,
     {"13", "35Vc", {}, "04"},
     "1900M35Vc" + std::string(16, ' ') + "04",
     "載入陣列[ Vc , Vc -> 陣列4 ]"},
};

}  // namespace

TEST_F(BuildMidTest, AnswersMakeTheTokenAndItsDisplayTextWhichTheRendererGivesBack) {
    expect_built(
        kCases, [this](int code) { return build(code); }, &names);
}

TEST_F(BuildMidTest, TypedTextsComeFromTheInputBox) {
    const struct {
        int code;
        const char* text;
        const char* token;
        const char* display;
    } cases[] = {
        {114, "買進條件", "114買進條件", "// 買進條件"},
        {115, "sub1", "115sub1", "Sub sub1"},
        {117, "sub1", "117sub1", "GoSub sub1"},
        {124, "輸入價位", "124輸入價位", "輸入方塊( 輸入價位 )"},
        {126, "notepad.exe", "126notepad.exe", "外部程式( notepad.exe )"},
        {129, "c:\\a.txt", "129c:\\a.txt", "刪除檔案( c:\\a.txt )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        t::answer_next_input(c.text);
        const BuilderResult r = build(c.code);
        EXPECT_EQ(r.token, c.token);
        EXPECT_EQ(r.display, c.display);
    }
    EXPECT_EQ(t::inputs()[0].prompt, "請輸入註解文字");
    EXPECT_EQ(t::inputs()[5].prompt, "輸入欲刪除之檔案路徑");
    t::answer_next_input("");
    EXPECT_EQ(build(114).cancel, -1);
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(BuildMidTest, DialogsGetTheirTitleSpecAndTheProgramsNames) {
    names.scalar[0] = "成本";
    answer(kSarDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "SAR賣出價");
        EXPECT_EQ(d.dlg_spec, "a");
        EXPECT_EQ(d.dlg_result, "up/k");
    });
    build(94);
    answer(kVarsDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "Min變數名稱");
        EXPECT_EQ(d.dlg_spec.substr(0, 10), "成本|Vb|");
        EXPECT_EQ(d.dlg_result, "up/k");
    });
    build(97);
    answer(kIndicatorDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "區間最大進貨");
        EXPECT_EQ(d.dlg_spec, "d80K線數");
        EXPECT_EQ(d.dlg_result, "");  // no custom variables offered
        EXPECT_EQ(d.dlg_ema_opt, 0);
    });
    common::dialog_vars().dlg_ema_opt = -1;  // left so by an earlier build
    build(182);
    answer(kIndicatorDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_spec, "a06MACD  06快速線   09慢速線");
        EXPECT_EQ(d.dlg_result, "up/k");
    });
    build(172);
    answer(kDataItemDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, "前波高點");
        EXPECT_EQ(d.dlg_spec, "m");
        EXPECT_EQ(d.dlg_result, "");
    });
    build(160);
    answer(kLoadArrayDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title.substr(0, 10), "成本|Vb|");
        EXPECT_EQ(d.dlg_spec, "up/k");
    });
    build(190);
    answer(kFindDataDialog, {}, [](const common::DialogVars& d) {
        EXPECT_EQ(d.dlg_title, list_str_names());
        EXPECT_EQ(d.dlg_result, "up/k");
    });
    build(139);
    // A renamed variable shows its new name.
    EXPECT_EQ(build(100).display, "成本");
    answer(kVarsDialog, {"0001"});
    EXPECT_EQ(build(96).display, "Max( 成本 , Vb )");
}

TEST_F(BuildMidTest, RefusedAnswersShowTheirMessageAndBuildNothing) {
    using namespace palette;
    const std::string long_name(19, 'x');
    const Refusal cases[] = {
        // SAR limits, and slots that cannot hold the number
        {93, kSarDialog, {" ", "日", P{"51", "0.02", "0.2"}}, "參數錯誤!!"},
        {93, kSarDialog, {" ", "日", P{"3", "0.51", "0.2"}}, "參數錯誤!!"},
        {94, kSarDialog, {" ", "日", P{"3", "0.02", "1.01"}}, "參數錯誤!!"},
        {93, kSarDialog, {" ", "日", P{"3", "abc", "0.2"}}, "K線數必須是數字!!"},
        {93, kSarDialog, {" ", "日", P{"3", "-0.02", "0.2"}}, "參數必須介於0到9.99之間!!"},
        {93, kSarDialog, {" ", "日", P{"Va", "10", "0.2"}}, "參數必須介於0到9.99之間!!"},
        {93, kSarDialog, {" ", "日", P{"1000", "Va", "0.2"}}, kSlotRangeMessage},
        // counts
        {150, kIndicatorDialog, {" ", "日", P{"241"}}, "K線數不可大於240!!"},
        {150, kIndicatorDialog, {"前2", "月", P{"61"}}, "K線數不可大於60!!"},  // 62 months
        {150, kIndicatorDialog, {" ", "日", P{"40000"}}, "K線數不可大於240!!"},
        {152, kIndicatorDialog, {" ", "日", P{"181"}}, "均線不可大於180!!"},
        {185, kIndicatorDialog, {" ", "日", P{"181"}}, "W%R不可大於180!!"},
        {150, kIndicatorDialog, {" ", "日", P{"abc"}}, "abc不是數字!!"},
        {158, kIndicatorDialog, {" ", "日", P{"k#"}}, "k#不是數字!!"},
        {172, kIndicatorDialog, {" ", "日", P{"6", "181", "9"}}, "參數不可大於180!!"},
        {172, kIndicatorDialog, {" ", "日", P{"6", "Va", "x"}}, "K線數必須是數字!!"},
        {172, kIndicatorDialog, {" ", "日", P{"1000", "Va", "9"}}, kSlotRangeMessage},
        {175, kIndicatorDialog, {" ", "日", P{"181"}}, "參數不可大於180!!"},
        {175, kIndicatorDialog, {" ", "日", P{"abc"}}, "K線數必須是數字!!"},
        {176, kIndicatorDialog, {" ", "日", P{"-1"}}, kSlotRangeMessage},
        // a custom bar offset the token could not name
        {150, kIndicatorDialog, {"k#", "日", P{"22"}}, kUnnamedBarParamMessage},
        {159, kDataItemDialog, {"k#", "日"}, kUnnamedBarMessage},
        // names and texts the token could not carry
        {96, kVarsDialog, {"##", {}, P{"", "a[b#"}}, "變數名稱請勿使用 [[] 字元"},
        {118, kForDialog, {"100", "1", {}, "1/2", "1"}, "文字請勿使用 [/] 字元"},
        {127, kWriteFileDialog, {"a", "c:/x.txt"}, "文字請勿使用 [/] 字元"},
        {187, kRangeSortDialog, {" ", "成交量", P{"1234567", "10", "1", "005"}}, "欄位資料不可超過6個字元!!"},
        {187, kRangeSortDialog, {" ", "成交量", P{"abc", "10", "1", "005"}}, "K線數必須是數字!!"},
        {187, kRangeSortDialog, {" ", "成交量", P{"20", "11234567", "1", "005"}}, "欄位資料不可超過6個字元!!"},
        {190, kLoadArrayDialog, {"12", "35" + long_name + "#", {}, "01"}, "變數名稱過長，無法載入陣列!!"},
        {190, kLoadArrayDialog, {"12", "201000均量", {}, "01"}, "錯誤的參數，請重新設定!!"},
    };
    expect_refusals(cases, [this](int code) { return build(code); });
}

TEST_F(BuildMidTest, CancelledDialogsAndEmptyAnswersBuildNothingSilently) {
    const struct {
        int code;
        const char* dialog;
        Answers answers;
    } cases[] = {
        {93, kSarDialog, {}},        {93, kSarDialog, {" ", "日", P{"3", "", "Va"}}},
        {96, kVarsDialog, {}},       {98, kVarDialog, {}},
        {118, kForDialog, {}},       {125, kSoundDialog, {}},
        {127, kWriteFileDialog, {}}, {138, kTimeDialog, {}},
        {150, kIndicatorDialog, {}}, {173, kIndicatorDialog, {" ", "日", P{"6", "", "9"}}},
        {155, kDataItemDialog, {}},  {156, kStepDialog, {}},
        {164, kDistanceDialog, {}},  {187, kRangeSortDialog, {}},
        {190, kLoadArrayDialog, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        answer(c.dialog, c.answers);
        EXPECT_EQ(build(c.code).cancel, -1);
    }
    EXPECT_TRUE(t::messages().empty());
}

// The real dialogs' answers make the tokens their defaults promise.
class BuildMidDialogTest : public DialogTest {
protected:
    BuilderResult build(int code) {
        const BuildContext cx{program, names};
        return code < 100 ? build_lo_token(code, cx) : build_mid_token(code, cx);
    }
    Program program{std::vector<std::string>{""}};
    VarNames names;
};

TEST_F(BuildMidDialogTest, DefaultsOfTheRealDialogs) {
    on_dialog<dialogs::F_inputA8>("F_inputA8", [](dialogs::F_inputA8& f) { t::click(f.C_ok); });
    BuilderResult r = build(93);
    EXPECT_EQ(r.token, "0930L0030.020.20");
    EXPECT_EQ(r.display, "日_SAR回補價( 3 , 0.02 , 0.2 )");

    on_dialog<dialogs::F_inputA13>("F_inputA13", [](dialogs::F_inputA13& f) { t::click(f.C_ok); });
    r = build(187);
    EXPECT_EQ(r.token, "1870L進出貨量  40    10     " + k8 + "05");
    EXPECT_EQ(r.display, "日_區間條件排序( 進出貨量 , 40 , >= 0 , 遞減 , 5 )");

    on_dialog<dialogs::F_input53>("F_input53", [](dialogs::F_input53& f) {
        pick(f.Cb_kind, "日線");
        t::click(f.Opt1(22));
        t::click(f.C_ok);
    });
    r = build(190);
    EXPECT_EQ(r.token, "1900L22009KD" + std::string(13, ' ') + "010203");
    EXPECT_EQ(r.display, "載入陣列[ 日_KD( 9 ) , K值 -> 陣列1 , D值 -> 陣列2 , J值 -> 陣列3 ]");

    // The dialog passes a parameter of four digits, which would push the
    // series name out of its place.
    on_dialog<dialogs::F_input53>("F_input53", [](dialogs::F_input53& f) {
        pick(f.Cb_kind, "日線");
        t::click(f.Opt1(22));
        f.T_var(1, 22).set_text("1000");
        t::click(f.C_ok);
    });
    t::answer_next_message(ui::Button::ok);
    EXPECT_EQ(build(190).cancel, -1);
    EXPECT_EQ(messages().back(), "錯誤的參數，請重新設定!!");
}

// The scan-list buttons insert nothing: 自選股 names the picked file as the
// scan's list, 清除 empties it; both act with a hidden program loaded.
class ScanListTest : public t::WindowTest {
protected:
    ScanListTest() {
        register_windows();
        register_stub_dialog(kStockListDialog);
        common::dialog_vars() = {};
    }
};

TEST_F(ScanListTest, PickAndClearSetTheScanListAndInsertNothing) {
    auto& w = static_cast<F_multi6&>(ui::show_form("F_multi6"));
    w.Timer1.set_enabled(false);
    w.Timer3.tick();
    P loaded;
    w.builders.load_include_list = [&](const std::string& name) { loaded.push_back(name); };
    w.state.prg_hidden = -1;

    ui::test::on_modal(kStockListDialog, [](ui::Form& f) {
        const common::DialogVars& d = common::dialog_vars();
        EXPECT_EQ(d.file_dlg_filter, "*.stk;*.sel");
        EXPECT_EQ(d.file_dlg_open, -1);
        common::dialog_vars().file_dlg_path = "C:\\data\\mine.sel";
        f.unload();
    });
    w.C_op_Click(kPickScanListCode);
    EXPECT_EQ(common::dialog_vars().file_dlg_open, 0);
    ui::test::on_modal(kStockListDialog, [](ui::Form& f) {
        common::dialog_vars().file_dlg_path.clear();
        f.unload();
    });
    w.C_op_Click(kPickScanListCode);  // cancelled: the list stays
    w.C_op_Click(kClearScanListCode);
    EXPECT_EQ(loaded, (P{"mine.sel", ""}));
    EXPECT_EQ(w.state.program.line(1), "");
    EXPECT_TRUE(t::messages().empty());
}
