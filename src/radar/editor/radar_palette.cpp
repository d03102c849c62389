#include "radar/editor/radar_palette.h"

#include <array>
#include <string>

namespace radar {

namespace {

constexpr PaletteButton kOperators[] = {
    {0, "+"},     {1, "-"},       {2, "*"},     {3, "/"},      {4, "\\"},     {5, "Mod"},   {6, "("},
    {7, ")"},     {8, "="},       {9, ">"},     {10, ">="},    {11, "<"},     {12, "<="},   {13, "<>"},
    {14, "And"},  {15, "Or"},     {16, "Not"},  {120, "^"},    {121, "Xor"},  {17, "If"},   {18, "ElseIf"},
    {19, "Else"}, {20, "End If"}, {21, "Then"}, {22, "Goto"},  {23, " Exit"}, {24, "Show"}, {25, "數字"},
    {26, "是"},   {27, "否"},     {28, "Int"},  {29, "Round"}, {30, "Print"}, {130, "Sqr"}, {131, "Sgn"},
};

constexpr PaletteButton kDataItems[] = {
    {31, "開盤價"},       {32, "最高價"},       {33, "最低價"},       {34, "收盤價"},       {35, "漲跌"},
    {36, "漲跌幅"},       {37, "成交量"},       {38, "成交  金額"},   {39, "內盤量"},       {40, "外盤量"},
    {41, "融資"},         {42, "融券"},         {43, "當沖量"},       {44, "本益比"},       {45, "週轉率"},
    {46, "外資  買賣超"}, {47, "投信  買賣超"}, {48, "自營商買賣超"}, {49, "外資  持股"},   {50, "外資  持股比"},
    {51, "外資買賣相抵"}, {52, "投信買賣相抵"}, {53, "自營買賣相抵"}, {54, "法人區間買賣"}, {55, "漲停板"},
    {56, "跌停板"},       {57, "漲停　未鎖"},   {58, "跌停　未鎖"},
};

constexpr PaletteButton kIndicators[] = {
    {59, "均量"},         {60, "均價"},         {61, "均線  交叉"},   {62, "成交量位階"},  {63, "當沖量位階"},
    {64, "短線  漲跌幅"}, {65, "股價　位階"},   {66, "融資　位階"},   {67, "融券  位階"},  {68, "外資持股位階"},
    {69, "KD_k"},         {70, "KD_d"},         {71, "KD交叉"},       {72, "MACD 快速線"}, {73, "MACD 慢速線"},
    {74, "MACD 交叉"},    {75, "快速線位階"},   {76, "MTM_ mtm"},     {77, "MTM_ avg"},    {78, "MTM 交叉"},
    {79, "mtm　位階"},    {80, "RSI"},          {81, "wRSI"},         {82, "BIAS"},        {83, "PSY"},
    {84, "DMI_ +DI"},     {85, "DMI_ -DI"},     {86, "DMI_ ADX"},     {210, "DMI_ DX"},    {87, "+DI　位階"},
    {88, "-DI　 位階"},   {89, "CCI"},          {90, "CCI　位階"},    {95, "BIAS  位階"},  {91, "進出貨增減幅"},
    {92, "進出貨位階"},   {93, "SAR   回補價"}, {94, "SAR   賣出價"}, {96, "Max"},         {97, "Min"},
    {98, "Abs"},
};

constexpr PaletteButton kRanges[] = {
    {150, "區間  最低價"}, {151, "區間  最高價"}, {152, "保歷加上限"},   {153, "保歷加下限"},   {154, "保歷加寬度"},
    {155, "實體K線%"},     {156, "成交集中指數"}, {157, "區間  最大量"}, {158, "區間最大當沖"}, {159, "加權  漲跌點"},
    {160, "前波  高點"},   {161, "前波  低點"},   {162, "篩選日"},       {163, "符合  條件日"}, {164, "K線    距離"},
    {165, "區間  第二"},   {166, "區間  第二日"}, {167, "位階  最大日"}, {168, "位階  最小日"}, {169, "區間  震幅"},
    {170, "高檔量價背離"}, {171, "低檔量價背離"}, {172, "高檔指標背離"}, {173, "低檔指標背離"}, {174, "作價  警示"},
    {175, "高檔均價背離"}, {176, "低檔均價背離"}, {177, "交叉  類型"},   {178, "跳空  類型"},   {179, "當沖比"},
    {180, "上影線%"},      {181, "下影線%"},      {182, "區間最大進貨"}, {183, "區間最大出貨"}, {185, "威廉  指標"},
    {186, "進出貨量"},     {188, "區間  最小量"}, {184, "天地訊"},       {187, "區間條件排序"},
};

constexpr PaletteButton kArraysAndTrends[] = {
    {190, " 載入  陣列"},  {191, "陣列值"},       {192, "陣列  排序"}, {193, "陣列  運算"}, {194, "陣列區間加總"},
    {195, "陣列  平移"},   {196, "陣列  位階"},   {197, "陣列  填值"}, {198, "陣列  交叉"}, {199, "陣列  背離"},
    {200, "陣列  高低點"}, {201, "支撐  壓力線"}, {202, "盤整  區塊"}, {203, "股本 (億)"},  {205, "成交  筆數"},
    {206, "融資使用率%"},  {207, "均線  趨勢"},   {208, "均線  斜度"}, {209, "MFI"},        {252, "KD_J"},
    {327, "均線  糾結%"},  {204, "月營收"},
};

constexpr PaletteButton kVariables[] = {
    {100, "Va"},   {101, "Vb"},    {102, "Vc"},         {103, "Vd"},         {104, "Ve"},
    {105, "Vf"},   {106, "Vg"},    {107, "Vh"},         {108, "Vi"},         {109, "Vj"},
    {110, "Vk"},   {111, "Vl"},    {140, "A1{}"},       {141, "A2{}"},       {142, "A3{}"},
    {143, "A4{}"}, {144, "A5{}"},  {145, "A6{}"},       {146, "A7{}"},       {147, "A8{}"},
    {148, "A9{}"}, {149, "A10{}"}, {112, "設定自選股"}, {113, "取消自選股"}, {kHiddenStockCodeButton, "股票代號"},
};

constexpr std::array<PalettePage, 6> kPages{{
    {"運算敘述", kOperators},
    {"資料", kDataItems},
    {"均線指標", kIndicators},
    {"變數陣列", kVariables},
    {"區間型態", kRanges},
    {"陣列趨勢", kArraysAndTrends},
}};

}  // namespace

std::span<const PalettePage> palette_pages() { return kPages; }

RadarPalette::RadarPalette(ui::Container& area, double width, double height, std::function<void(int code)> click)
    : tabs(area, "palette_tabs", static_cast<int>(kPages.size()), {0, 0, width, height}) {
    const double button_width = (width - 120) / kRadarPaletteColumns;
    const auto place = [button_width](int k) {
        return ui::Rect{30 + (k % kRadarPaletteColumns) * button_width,
                        30 + (k / kRadarPaletteColumns) * kRadarButtonHeight, button_width, kRadarButtonHeight};
    };
    for (std::size_t p = 0; p < kPages.size(); ++p) {
        tabs.set_tab_caption(static_cast<int>(p), kPages[p].caption);
        pages_.push_back(
            std::make_unique<strategy::Palette>(tabs.page(static_cast<int>(p)), kPages[p].buttons, place, click));
    }
    for (const int code : kHiddenButtons)
        if (ui::CommandButton* b = C_op(code)) b->set_visible(false);
    if (ui::CommandButton* b = C_op(kRangeRankingButton)) b->set_enabled(false);
}

ui::CommandButton* RadarPalette::C_op(int code) const {
    for (const auto& page : pages_)
        if (ui::CommandButton* b = page->C_op(code)) return b;
    return nullptr;
}

}  // namespace radar
