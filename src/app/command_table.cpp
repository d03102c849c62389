#include "app/command_table.h"

namespace app {

namespace {

using C = Command;
constexpr bool yes = true;
constexpr bool no = false;

constexpr TopMenuDef kTopMenus[] = {
    {"m1", "看盤室(&A)", yes, no},       {"m2", "我的股票(&M)", no, no},  {"m3", "行情相關報表(&R)", yes, no},
    {"m4", "法人進出(&F)", yes, no},     {"ma", "融資融券(&L)", yes, no}, {"m5", "技術報表(&T)", yes, no},
    {"m6", "公司財務資料(&I)", yes, no}, {"m7", "股票異動(&C)", yes, no}, {"m9", "設定(&S)", yes, no},
    {"mb", "功能視窗(&W)", yes, yes},    {"mc", "關於(&Z)", yes, no},
};

constexpr MenuItemDef kMenuItems[] = {
    // 看盤室
    {"m1", "m11", "看盤系統", C::show, "f_pan", yes},
    {"m1", "m12", "個股收盤行情", C::show, "F_final", yes},
    {"m1", "m13", "個股走勢及成交明細", C::show, "F_detail", yes},
    {"m1", "m14", "類股走勢及資金比例", C::show, "F_class1", yes},
    {"m1", "m1a", "類股族群漲跌幅排行", C::show, "F_cept_arg", yes},
    {"m1", "m19", "類股趨勢", C::show, "F_class_trade", yes},
    {"m1", "m17", "大盤資訊", C::show, "F_daily_pan", yes},
    {"m1", "m18", "外國股市", C::show, "F_for_stock", yes},
    {"m1", "m21", "個人股票管理", C::show, "F_operation", yes},
    // 行情相關報表
    {"m3", "m31", "成交量排行", C::show, "F_rep_1", yes},
    {"m3", "m32", "漲/跌停個股", C::show, "F_rep_8", yes},
    {"m3", "m33", "漲/跌幅排行", C::show, "F_rep_48", yes},
    {"m3", "m34", "成交金額排行", C::show, "F_rep_2", yes},
    {"m3", "m35", "震幅排行", C::show, "F_rep_49", yes},
    {"m3", "m36", "漲/跌停打開", C::show, "F_rep_9", yes},
    {"m3", "m38", "大單買/賣", C::show, "F_rep_51", yes},
    {"m3", "m3k", "大單/散戶買賣超相異", C::show, "F_rep_52", yes},
    {"m3", "m39", "波段漲跌幅排行", C::show, "F_rep_53", yes},
    {"m3", "m3a", "當沖比例排行", C::show, "F_rep_12", yes},
    {"m3", "m3b", "週轉率偏高", C::show, "F_rep_46", yes},
    {"m3", "m3d", "爆大量個股", C::show, "F_rep_34", yes},
    {"m3", "m3e", "創新高/破底", C::show, "F_rep_35", yes},
    {"m3", "m3f", "帶量上漲/下跌", C::show, "F_rep_36", yes},
    {"m3", "m3l", "盤整突破", C::show, "F_rep_60", yes},
    {"m3", "m3g", "收十字線", C::show, "F_rep_37", yes},
    {"m3", "m3h", "跳空向上/下", C::show, "F_rep_38", yes},
    {"m3", "m3i", "開盤強/弱勢股", C::show, "F_rep_44", yes},
    {"m3", "m3c", "拉/殺尾盤", C::show, "F_rep_45", yes},
    {"m3", "m3j", "最後一盤大單買/賣", C::show, "F_rep_50", yes},
    // 法人進出
    {"m4", "m41", "外資買賣超", C::show, "F_rep_3", yes},
    {"m4", "m42", "投信買賣超", C::show, "F_rep_4", yes},
    {"m4", "m43", "自營商買賣超", C::show, "F_rep_5", yes},
    {"m4", "m45", "三大法人買賣超", C::show, "F_rep_7", yes},
    {"m4", "m48", "法人同步買/賣超", C::show, "F_rep_47", yes},
    {"m4", "m46", "法人連日買/賣超", C::show, "F_rep_54", yes},
    {"m4", "m49", "法人絕對買/賣超", C::show, "F_rep_57", yes},
    {"m4", "m47", "外資持股比排行", C::show, "F_rep_14", yes},
    {"m4", "m4a", "法人籌碼估算", C::show, "F_f_chip", yes},
    // 融資融券
    {"ma", "ma1", "融資增/減排行", C::show, "F_rep_23", yes},
    {"ma", "ma3", "融券增/減排行", C::show, "F_rep_24", yes},
    {"ma", "ma2", "融資暴增/減", C::show, "F_rep_55", yes},
    {"ma", "ma4", "融券暴增/減", C::show, "F_rep_56", yes},
    {"ma", "mae", "融資使用率排行", C::show, "F_rep_62", yes},
    {"ma", "ma5", "融資高檔", C::show, "F_rep_25", yes},
    {"ma", "ma6", "融資低檔", C::show, "F_rep_26", yes},
    {"ma", "ma7", "融券高檔", C::show, "F_rep_27", yes},
    {"ma", "ma8", "融券低檔", C::show, "F_rep_28", yes},
    {"ma", "ma9", "融資高/融券高", C::show, "F_rep_29", yes},
    {"ma", "maa", "融資高/融券低", C::show, "F_rep_30", yes},
    {"ma", "mab", "融資低/融券高", C::show, "F_rep_31", yes},
    {"ma", "mac", "融資低/融券低", C::show, "F_rep_32", yes},
    {"ma", "mad", "券資比排行", C::show, "F_rep_13", yes},
    // 技術報表
    {"m5", "m52", "KD高/低檔交叉", C::show, "F_rep_16", yes},
    {"m5", "m5m", "60分KD高/低檔交叉", C::show, "F_rep_39", yes},
    {"m5", "m53", "MACD差離柱轉向", C::show, "F_rep_18", yes},
    {"m5", "m55", "KD高/低檔轉平", C::show, "F_rep_17", yes},
    {"m5", "m56", "MACD轉折", C::show, "F_rep_19", yes},
    {"m5", "m57", "所有均線之上/下", C::show, "F_rep_40", yes},
    {"m5", "m54", "所有均線向上/下", C::show, "F_rep_41", yes},
    {"m5", "m5c", "技術資料複式篩選", C::show, "F_multi_sel", yes},
    {"m5", "m5d", "rud股解碼器", C::show, "F_yellow_tape", yes},
    {"m5", "m5h", "本益比排行", C::show, "F_rep_15", yes},
    {"m5", "m5i", "RSI高/低檔", C::show, "F_rep_20", yes},
    {"m5", "m5j", "威廉指標高/低檔", C::show, "F_rep_21", yes},
    {"m5", "m5k", "均線黃金/死亡交叉", C::show, "F_rep_22", yes},
    {"m5", "m5l", "BIAS高/低檔", C::show, "F_rep_33", yes},
    {"m5", "m5n", "上有壓/下有撐", C::show, "F_rep_42", yes},
    {"m5", "m5p", "上升/下降缺口", C::show, "F_rep_61", yes},
    {"m5", "m5o", "人質量", C::show, "F_rep_43", yes},
    // 公司財務資料
    {"m6", "m61", "公司基本資料", C::show, "F_profile1", yes},
    {"m6", "m62", "月/季報營收資料", C::show, "F_report1", yes},
    {"m6", "m64", "資產負債表", C::show, "F_fu_tsai1", yes},
    {"m6", "m65", "損益表", C::show, "F_soon_ii1", yes},
    {"m6", "m66", "現金流量表", C::none, "", yes},
    {"m6", "m67", "董監事持股", C::show, "F_mhold1", yes},
    {"m6", "m68", "營收創新高/低個股", C::show, "F_income_hl", yes},
    {"m6", "m69", "股價低於淨值個股", C::show, "F_rep_59", yes},
    // 股票異動
    {"m7", "m71", "除權息資訊公告", C::show, "F_div1", yes},
    {"m7", "m73", "股東會資訊", C::show, "F_stk_meet", yes},
    {"m7", "m74", "大股東申報轉讓", C::show, "F_msale", yes},
    // 設定
    {"m9", "m91", "技術指標參數設定", C::show_modal, "F_tec_setup", yes},
    {"m9", "m92", "技術資料重算", C::show, "F_re_count", yes},
    {"m9", "m94", "資料庫維護", C::show, "F_db_maintain", yes},
    // 功能視窗
    {"mb", "mb1", "看盤系統", C::show, "f_pan", yes},
    {"mb", "mb2", "個人股票管理", C::show, "F_operation", yes},
    {"mb", "mb6", "rud股搜尋", C::show, "F_yellow_tape", yes},
    {"mb", "mbf", "交叉篩選", C::show, "F_cross_filter", yes},
    {"mb", "mbg", "股票自動驗算", C::show, "F_check_after", yes},
    {"mb", "mbh", "支撐/壓力線自動偵測", C::show, "F_cut_line", yes},
    {"mb", "mbi", "個股雷達預警", C::show, "F_day_sugest", yes},
    {"mb", "mbj", "策略選股", C::show, "F_dss", yes},
    {"mb", "mbk", "指標背離偵測", C::show, "F_beily", yes},
    {"mb", "mbm", "量價指標背離彙整", C::show, "F_bali", yes},
    {"mb", "mbl", "zadu", C::show, "F_multi2", yes},
    {"mb", "mbo", "K線型態辨識", C::show, "F_kstylus", yes},
    {"mb", "mbn", "多重分割視窗", C::show, "F_stocks", yes},
    {"mb", "mbp", "股價盤整個股監控", C::show, "F_bol", yes},
    {"mb", "mbq", "投機指數", C::show, "F_agiotage", yes},
    {"mb", "mbr", "進出貨指標彙整報表", C::show, "F_inout", yes},
    {"mb", "mbs", "多空評分表", C::show, "F_score", yes},
    {"mb", "mba", "資料下載", C::show, "F_download", yes},
    // 關於
    {"mc", "mc1", "版本", C::show, "F_version", yes},
    {"mc", "mc2", "免責聲明", C::show_modal, "F_anno", yes},
    {"mc", "mc4", "站務公告", C::show, "F_board", yes},
    {"mc", "mc5", "操作手冊", C::show, "F_book", yes},
    {"mc", "mc6", "Tovek網站", C::show, "F_site", yes},
};

constexpr ToolButtonDef kToolButtons[] = {
    {1, no, "看盤系統", C::show, "f_pan", yes},
    {2, no, "個股收盤行情", C::show, "F_final", yes},
    {3, no, "族群集團漲跌幅排行", C::cept_panel, "", yes},
    {4, no, "類股漲跌幅排行", C::class_panel, "", yes},
    {5, no, "大盤資訊", C::show, "F_daily_pan", yes},
    {6, no, "外國股市", C::show, "F_for_stock", yes},
    {7, yes, "", C::none, "", yes},
    {8, no, "期指行情", C::show, "F_day_fex", yes},
    {9, no, "期指走勢及成交明細", C::show, "F_fex_detail", yes},
    {10, no, "選擇權行情", C::show, "F_day_option", yes},
    {11, yes, "", C::none, "", yes},
    {12, no, "個人股票管理", C::show, "F_operation", yes},
    {13, yes, "", C::none, "", yes},
    {14, no, "外資買賣超", C::show, "F_rep_3", yes},
    {15, no, "投信買賣超", C::show, "F_rep_4", yes},
    {16, no, "自營商買賣超", C::show, "F_rep_5", yes},
    {17, no, "融資增減排行", C::show, "F_rep_23", yes},
    {18, no, "融券增減排行", C::show, "F_rep_24", yes},
    {19, yes, "", C::none, "", yes},
    {20, no, "多重分割視窗", C::show, "F_stocks", yes},
    {21, no, "法人籌碼估算", C::show, "F_f_chip", yes},
    {22, no, "zadu", C::show, "F_multi2", yes},
    {23, no, "K線型態辨識", C::show, "F_kstylus", yes},
    {24, no, "支撐/壓力線自動偵測", C::show, "F_cut_line", yes},
    {25, yes, "", C::none, "", yes},
    {26, no, "公司基本資料", C::show, "F_profile1", yes},
    {27, no, "月/季報營收資料", C::show, "F_report2", yes},
    {28, no, "資產負債表", C::show, "F_fu_tsai1", yes},
    {29, no, "損益表", C::show, "F_soon_ii1", yes},
    {30, no, "現金流量表", C::show, "F_news1", yes},
    {31, no, "除權息資訊", C::show, "F_div1", yes},
    {32, no, "大股東申報轉讓", C::show, "F_msale", yes},
    {33, yes, "", C::none, "", yes},
    {34, no, "技術指標設定", C::tec_setup, "F_tec_setup", yes},
    {35, no, "量價指標背離彙整", C::show, "F_bali", yes},
    {36, no, "資料下載", C::show, "F_download", yes},
    {37, yes, "", C::none, "", yes},
    {38, no, "個股速覽", C::quick_view, "", yes},
    {39, no, "個股預警雷達", C::show, "F_day_sugest", yes},
    {40, no, "策略選股", C::show, "F_dss", yes},
    {41, no, "股價盤整個股監控", C::show, "F_bol", yes},
    {42, no, "個股即時監控", C::show, "F_online", yes},
    {43, no, "即時選股", C::show, "F_multi6", yes},
};

}  // namespace

std::span<const TopMenuDef> top_menus() { return kTopMenus; }
std::span<const MenuItemDef> menu_items() { return kMenuItems; }
std::span<const ToolButtonDef> tool_buttons() { return kToolButtons; }

std::string_view required_window(Command command, std::string_view window) {
    switch (command) {
    case Command::show:
    case Command::show_modal:
    case Command::tec_setup: return window;
    case Command::cept_panel:
    case Command::class_panel: return kChartWindow;
    case Command::none:
    case Command::quick_view: return {};
    }
    return {};
}

}  // namespace app
