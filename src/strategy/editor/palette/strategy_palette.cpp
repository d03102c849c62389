#include "strategy/editor/palette/strategy_palette.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace strategy {

namespace {

constexpr PaletteButton kOperatorsAndIndicators[] = {
    {0, "+"},
    {1, "-"},
    {2, "*"},
    {3, "/"},
    {4, "\\"},
    {5, "Mod"},
    {6, "("},
    {7, ")"},
    {8, "="},
    {9, ">"},
    {10, ">="},
    {11, "<"},
    {12, "<="},
    {13, "<>"},
    {14, "And"},
    {15, "Or"},
    {16, "Not"},
    {17, "If"},
    {18, "ElseIf"},
    {19, "Else"},
    {20, "End If"},
    {21, "Then"},
    {22, "Goto"},
    {23, " Exit"},
    {24, "Show"},
    {25, "數字"},
    {26, "是"},
    {27, "否"},
    {28, "Int"},
    {29, "Round"},
    {30, "Print"},
    {31, "開盤價"},
    {32, "最高價"},
    {33, "最低價"},
    {34, "收盤價"},
    {35, "漲跌"},
    {36, "漲跌幅"},
    {37, "成交量"},
    {59, "均量"},
    {60, "均價"},
    {61, "均線  交叉"},
    {62, "成交量位階"},
    {65, " 股價 位階"},
    {69, "KD_k"},
    {70, "KD_d"},
    {71, "KD    交叉"},
    {72, "MACD 快速線"},
    {73, "MACD 慢速線"},
    {74, "MACD 交叉"},
    {75, "快速線位階"},
    {76, "MTM_ mtm"},
    {77, "MTM_ avg"},
    {78, "MTM 交叉"},
    {79, "  mtm　 位階"},
    {80, "RSI"},
    {81, "wRSI"},
    {82, "BIAS"},
    {83, "PSY"},
    {84, "DMI_ +DI"},
    {85, "DMI_ -DI"},
    {86, "DMI_ ADX"},
    {87, "+DI　位階"},
    {88, "-DI　 位階"},
    {89, "CCI"},
    {90, "CCI　位階"},
    {93, "SAR   回補價"},
    {94, "SAR   賣出價"},
    {95, "BIAS  位階"},
    {96, "Max"},
    {97, "Min"},
    {98, "Abs"},
};

constexpr PaletteButton kVariablesAndFunctions[] = {
    {100, "Va"},
    {101, "Vb"},
    {102, "Vc"},
    {103, "Vd"},
    {104, "Ve"},
    {105, "Vf"},
    {106, "Vg"},
    {107, "Vh"},
    {108, "Vi"},
    {109, "Vj"},
    {110, "Vk"},
    {111, "Vl"},
    {114, "註解"},
    {115, "Sub"},
    {116, "End Sub"},
    {117, "GoSub"},
    {118, "For"},
    {119, "Next"},
    {120, "^"},
    {121, "Xor"},
    {122, "Exit For"},
    {123, "Exit Sub"},
    {124, "輸入方塊"},
    {125, "播放聲音"},
    {126, "外部程式"},
    {127, "寫入檔案"},
    {128, "讀出檔案"},
    {129, "刪除檔案"},
    {130, "Sqr"},
    {131, "Sgn"},
    {132, "Exp"},
    {133, "Log"},
    {134, "Sin"},
    {135, "Cos"},
    {136, "Tan"},
    {137, "Atn"},
    {138, "目前時間"},
    {139, "尋找資料"},
    {140, "A1{}"},
    {141, "A2{}"},
    {142, "A3{}"},
    {143, "A4{}"},
    {144, "A5{}"},
    {145, "A6{}"},
    {146, "A7{}"},
    {147, "A8{}"},
    {148, "A9{}"},
    {149, "A10{}"},
    {150, "區間  最低價"},
    {151, "區間  最高價"},
    {152, "保歷加上限"},
    {153, "保歷加下限"},
    {154, "保歷加寬度"},
    {155, "實體K線%"},
    {157, "區間  最大量"},
    {165, "區間  第二"},
    {169, "區間  震幅"},
    {170, "高檔量價背離"},
    {171, "低檔量價背離"},
    {172, "高檔指標背離"},
    {173, "低檔指標背離"},
    {175, "高檔均價背離"},
    {176, "低檔均價背離"},
    {177, "  交叉    類型"},
    {178, "跳空  類型"},
    {180, "上影線%"},
    {181, "下影線%"},
    {185, "威廉  指標"},
    {188, "區間  最小量"},
    {189, "Rnd"},
    {190, " 載入  陣列"},
    {191, "陣列值"},
    {192, "陣列  排序"},
    {193, "陣列  運算"},
    {194, "陣列區間加總"},
    {195, "陣列  平移"},
    {196, "陣列  位階"},
    {197, "陣列  填值"},
    {198, "陣列  交叉"},
    {199, "陣列  背離"},
};

constexpr PaletteButton kStatementsAndOutputs[] = {
    {200, "陣列  高低點"},
    {202, "盤整  區塊"},
    {207, "均線  趨勢"},
    {208, "均線  斜度"},
    {209, "MFI"},
    {210, "直線"},
    {212, "階梯線"},
    {215, "顯示文字"},
    {216, "資料數"},
    {217, "K線  日期"},
    {218, "K線  時間"},
    {219, "柱狀"},
    {221, "自訂技術指標"},
    {223, "文字"},
    {224, "Len"},
    {225, "Left"},
    {226, "Right"},
    {227, "Mid"},
    {228, "Instr"},
    {229, "Trim"},
    {230, "Space"},
    {231, "Cstr"},
    {232, "Cnum"},
    {235, "下影線"},
    {236, "上影線"},
    {237, "實體  K線"},
    {240, "K線  序號"},
    {241, "陣列單格填值"},
    {242, "目前    部位"},
    {245, "輸出文字檔"},
    {246, "均線交叉狀態"},
    {247, "KD交叉狀態"},
    {248, "MACD交叉狀態"},
    {249, "MTM交叉狀態"},
    {250, "操作 訊號"},
    {251, "均線  步差"},
    {252, "KD_J"},
    {253, "MACD 差柱"},
    {256, "歷史K線行情"},
    {258, "Debug"},
    {259, "輸出命令檔"},
    {260, " 歷史  變數"},
    {261, "陣列  均值"},
    {262, "DMI_ ADXR"},
    {263, "陣列  EMA"},
    {264, "陣列  標準差"},
    {270, " 自訂  變數"},
    {274, "股票  代號"},
    {275, "股票    名稱"},
    {276, "上市櫃"},
    {278, "目前成交張數"},
    {279, "前一成交張數"},
    {280, "前?波  高低點"},
    {300, "S1$"},
    {301, "S2$"},
    {302, "S3$"},
    {303, "S4$"},
    {304, "S5$"},
    {305, "S6$"},
    {306, "S7$"},
    {307, "S8$"},
    {308, "S9$"},
    {309, "S10$"},
    {312, "Vm"},
    {313, "Vn"},
    {314, "Vo"},
    {315, "Vp"},
    {316, "Vq"},
    {317, "Vr"},
    {318, "Vs"},
    {319, "Vt"},
    {320, "Vu"},
    {321, "Vv"},
    {322, "Vw"},
    {323, "Vx"},
    {324, "Vy"},
    {325, "Vz"},
    {327, "均線  糾結%"},
};

constexpr PaletteButton kScanList[] = {{112, "自選股"}, {113, "清除"}, {326, "暫存區"}};

constexpr std::array<PaletteGroup, 3> kGroups{{
    {"運算與指標", kOperatorsAndIndicators},
    {"變數與函數", kVariablesAndFunctions},
    {"敘述與輸出", kStatementsAndOutputs},
}};

}  // namespace

std::span<const PaletteGroup> palette_groups() { return kGroups; }

std::span<const PaletteButton> palette_buttons() {
    static const std::vector<PaletteButton> all = [] {
        std::vector<PaletteButton> v;
        for (const PaletteGroup& g : kGroups) v.insert(v.end(), g.buttons.begin(), g.buttons.end());
        return v;
    }();
    return all;
}

std::span<const PaletteButton> scan_list_buttons() { return kScanList; }

StrategyPalette::StrategyPalette(ui::Container& area, double width, double height, ui::Container& scan_area,
                                 const std::function<ui::Rect(int k)>& scan_place, std::function<void(int code)> click)
    : tabs(area, "palette_tabs", static_cast<int>(kGroups.size()) + 1, {0, 0, width, height}),
      scan_list_(scan_area, kScanList, scan_place, click),
      pages_(tabs, kGroups, {width, kPaletteColumns, kPaletteButtonHeight}, click) {
    tabs.set_tab_caption(static_cast<int>(kGroups.size()), kVarNamesPage);
}

ui::CommandButton* StrategyPalette::C_op(int code) const {
    if (ui::CommandButton* b = pages_.C_op(code)) return b;
    return scan_list_.C_op(code);
}

void StrategyPalette::show_var_names(const VarNames& names) {
    pages_.show_captions([&names](int code) -> std::optional<std::string> {
        if (!scalar_of_palette_code(code)) return std::nullopt;
        return names.caption(code);
    });
}

}  // namespace strategy
