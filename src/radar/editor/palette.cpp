#include "radar/editor/palette.h"

#include <array>
#include <string>

namespace radar {

namespace {

constexpr PaletteButton kOperators[] = {
    {0, "+"},      {1, "-"},     {2, "*"},      {3, "/"},        {4, "\\"},   {5, "Mod"},   {6, "("},
    {7, ")"},      {8, "="},     {9, ">"},      {10, ">="},      {11, "<"},   {12, "<="},   {13, "<>"},
    {14, "And"},   {15, "Or"},   {16, "Not"},   {120, "^"},      {121, "Xor"}, {17, "If"},   {18, "ElseIf"},
    {19, "Else"},  {20, "End If"}, {21, "Then"}, {22, "Goto"},   {23, " Exit"}, {24, "Show"}, {25, "數字"},
    {26, "是"},    {27, "否"},   {28, "Int"},   {29, "Round"},   {30, "Print"}, {130, "Sqr"}, {131, "Sgn"},
};

constexpr PaletteButton kDataItems[] = {
    {31, "開盤價"},       {32, "最高價"},       {33, "最低價"},     {34, "收盤價"},       {35, "漲跌"},
    {36, "漲跌幅"},       {37, "成交量"},       {38, "成交  金額"}, {39, "內盤量"},       {40, "外盤量"},
    {41, "融資"},         {42, "融券"},         {43, "當沖量"},     {44, "本益比"},       {45, "週轉率"},
    {46, "外資  買賣超"}, {47, "投信  買賣超"}, {48, "自營商買賣超"}, {49, "外資  持股"},  {50, "外資  持股比"},
    {51, "外資買賣相抵"}, {52, "投信買賣相抵"}, {53, "自營買賣相抵"}, {54, "法人區間買賣"}, {55, "漲停板"},
    {56, "跌停板"},       {57, "漲停　未鎖"},   {58, "跌停　未鎖"},
};

constexpr PaletteButton kIndicators[] = {
    {59, "均量"},        {60, "均價"},         {61, "均線  交叉"},  {62, "成交量位階"}, {63, "當沖量位階"},
    {64, "短線  漲跌幅"}, {65, "股價　位階"},  {66, "融資　位階"},  {67, "融券  位階"}, {68, "外資持股位階"},
    {69, "KD_k"},        {70, "KD_d"},         {71, "KD交叉"},      {72, "MACD 快速線"}, {73, "MACD 慢速線"},
    {74, "MACD 交叉"},   {75, "快速線位階"},   {76, "MTM_ mtm"},    {77, "MTM_ avg"},    {78, "MTM 交叉"},
    {79, "mtm　位階"},
};

constexpr PaletteButton kVariables[] = {
    {100, "Va"},   {101, "Vb"},   {102, "Vc"},   {103, "Vd"},   {104, "Ve"},        {105, "Vf"},
    {106, "Vg"},   {107, "Vh"},   {108, "Vi"},   {109, "Vj"},   {110, "Vk"},        {111, "Vl"},
    {140, "A1{}"}, {141, "A2{}"}, {142, "A3{}"}, {143, "A4{}"}, {144, "A5{}"},      {145, "A6{}"},
    {146, "A7{}"}, {147, "A8{}"}, {148, "A9{}"}, {149, "A10{}"}, {112, "設定自選股"}, {113, "取消自選股"},
    {kHiddenStockCodeButton, "股票代號"},
};

constexpr std::array<PalettePage, 4> kPages{{
    {"運算與敘述", kOperators},
    {"資料", kDataItems},
    {"均線與指標", kIndicators},
    {"變數與陣列", kVariables},
}};

}  // namespace

std::span<const PalettePage> palette_pages() { return kPages; }

RadarPalette::RadarPalette(ui::Container& area, double width, double height, std::function<void(int code)> click)
    : tabs(area, "palette_tabs", static_cast<int>(kPages.size()), {0, 0, width, height}) {
    const double button_width = (width - 120) / kRadarPaletteColumns;
    const auto place = [button_width](int k) {
        return ui::Rect{30 + (k % kRadarPaletteColumns) * button_width, 30 + (k / kRadarPaletteColumns) * kRadarButtonHeight,
                        button_width, kRadarButtonHeight};
    };
    for (std::size_t p = 0; p < kPages.size(); ++p) {
        tabs.set_tab_caption(static_cast<int>(p), kPages[p].caption);
        pages_.push_back(std::make_unique<strategy::Palette>(tabs.page(static_cast<int>(p)), kPages[p].buttons, place,
                                                             click));
    }
    if (ui::CommandButton* b = C_op(kHiddenStockCodeButton)) b->set_visible(false);
}

ui::CommandButton* RadarPalette::C_op(int code) const {
    for (const auto& page : pages_)
        if (ui::CommandButton* b = page->C_op(code)) return b;
    return nullptr;
}

}  // namespace radar
