#include "strategy/editor/palette/palette.h"

#include <array>
#include <string>

namespace strategy {

namespace {

constexpr double kPaletteLeft = 30;
constexpr double kPaletteTop = 30;

constexpr std::array<PaletteButton, 107> kButtons{{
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
    {95, "BIAS  位階"},
    {191, "陣列值"},
    {192, "陣列  排序"},
    {193, "陣列  運算"},
    {194, "陣列區間加總"},
    {195, "陣列平移"},
    {196, "陣列位階"},
    {197, "陣列  填值"},
    {198, "陣列交叉"},
    {199, "陣列背離"},
    {200, "陣列高低點"},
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
    {327, "均線  糾結%"},
}};

}  // namespace

std::span<const PaletteButton> palette_buttons() { return kButtons; }

ui::Rect palette_button_rect(int k) {
    return {kPaletteLeft + (k % kPaletteColumns) * kPaletteButtonWidth,
            kPaletteTop + (k / kPaletteColumns) * kPaletteButtonHeight, kPaletteButtonWidth, kPaletteButtonHeight};
}

Palette::Palette(ui::Frame& area, std::function<void(int code)> click)
    : Palette(area, kButtons, palette_button_rect, std::move(click)) {}

Palette::Palette(ui::Container& area, std::span<const PaletteButton> buttons,
                 const std::function<ui::Rect(int k)>& place, std::function<void(int code)> click)
    : codes_(buttons) {
    int k = 0;
    for (const PaletteButton& b : buttons) {
        auto button = std::make_unique<ui::CommandButton>(area, "C_op(" + std::to_string(b.code) + ")", b.caption,
                                                          place(k++));
        button->on_click = [click, code = b.code] { click(code); };
        buttons_.push_back(std::move(button));
    }
}

ui::CommandButton* Palette::C_op(int code) const {
    for (std::size_t k = 0; k < codes_.size(); ++k)
        if (codes_[k].code == code) return buttons_[k].get();
    return nullptr;
}

}  // namespace strategy
