#include "screens/market/sector_trends.h"

#include <array>

#include "common/format.h"
#include "screens/market/market_text.h"
#include "ui/palette.h"

namespace screens::market {

namespace {

constexpr std::array<SectorPane, 21> kListedPanes{{
    {"cls_11", "011 水泥類股", "011"}, {"cls_12", "012 食品類股", "012"}, {"cls_13", "013 塑膠類股", "013"},
    {"cls_14", "014 紡織類股", "014"}, {"cls_15", "015 機電類股", "015"}, {"cls_16", "016 電器類股", "016"},
    {"cls_17", "017 化工類股", "017"}, {"cls_18", "018 玻璃類股", "018"}, {"cls_19", "019 造紙類股", "019"},
    {"cls_20", "020 鋼鐵類股", "020"}, {"cls_21", "021 橡膠類股", "021"}, {"cls_22", "022 汽車類股", "022"},
    {"cls_23", "023 電子類股", "023"}, {"cls_25", "025 營建類股", "025"}, {"cls_26", "026 運輸類股", "026"},
    {"cls_27", "027 觀光類股", "027"}, {"cls_28", "028 金融類股", "028"}, {"cls_29", "029 百貨類股", "029"},
    {"cls_99", "099 其他類股", "099"}, {"cls_n8", "不含金融", nullptr},   {"cls_n3", "不含電子", nullptr},
}};

constexpr std::array<SectorPane, 12> kOtcPanes{{
    {"cls_44", "044 紡織類股", "044"},
    {"cls_45", "045 機電類股", "045"},
    {"cls_46", "046 電器類股", "046"},
    {"cls_47", "047 化工類股", "047"},
    {"cls_50", "050 鋼鐵類股", "050"},
    {"cls_53", "053 電子類股", "053"},
    {"cls_55", "055 營建類股", "055"},
    {"cls_56", "056 運輸類股", "056"},
    {"cls_57", "057 觀光類股", "057"},
    {"cls_58", "058 金融類股", "058"},
    {"cls_60", "060 證券類股", "060"},
    {"cls_n8", "不含金融", nullptr},
}};

constexpr std::array<double, 5> kListedRowTops{300, 2280, 4260, 6240, 8220};
constexpr std::array<double, 3> kOtcRowTops{1140, 3120, 5100};

}  // namespace

const SectorMarket kListedSectors{
    "F_class1",
    "類股走勢及資金比例(上市)",
    "day_class",
    kListedPanes,
    10125,
    kListedRowTops,
    {3360, 8220, 8655, 1755},
    {12240, 8280, 840, 255},
    {13080, 8220, 1095, 375},
    {13080, 8700, 1095, 375},
    {12240, 9600, 1935, 375},
    "水泥 食品 塑膠 紡織 機電 電器 化工 玻璃 造紙 鋼鐵 橡膠 汽車 電子 營建 運輸 觀光 金融 百貨 其他",
    "切換至櫃檯市場",
    "F_class2",
    360,
    370,
    120,
    450,
    true,
};

const SectorMarket kOtcSectors{
    "F_class2",
    "類股走勢及資金比例(上櫃)",
    "otc_class",
    kOtcPanes,
    9915,
    kOtcRowTops,
    {6360, 5100, 8655, 1695},
    {360, 300, 840, 255},
    {1200, 240, 1095, 375},
    {2400, 240, 1095, 375},
    {12240, 9360, 1935, 375},
    "紡織　機電　電器　化工　鋼鐵　電子　營建　運輸　觀光　金融　證券",
    "切換至集中市場",
    "F_class1",
    300,
    310,
    1220,
    580,
    false,
};

PaneGeometry pane_geometry(double pane_width, double pane_height, double rate_height) {
    PaneGeometry g;
    g.grid_bottom = static_cast<float>(pane_height - 100);
    g.zero_y = static_cast<float>(pane_height / 2);
    g.pct_step = (g.grid_bottom - g.grid_top) / 10;
    g.axis_right = static_cast<float>(pane_width - 100);
    g.min_step = (g.axis_right - g.axis_left) / 270;
    g.share_step = static_cast<float>((rate_height - 360) / 100);
    return g;
}

std::optional<float> percent_change(float value, float base) {
    if (base == 0) return std::nullopt;
    return (value - base) / base * 100;
}

std::optional<std::vector<float>> money_shares(std::span<const float> quantities) {
    float sum = 0;
    for (float q : quantities) sum += q;
    if (!(sum > 0)) return std::nullopt;
    std::vector<float> out;
    for (float q : quantities) out.push_back(q / sum * 100);
    return out;
}

PointLabel point_label(float last, float base) {
    const std::string value = common::format_number(last, "###0.0");
    const std::string change = common::format_number(last - base, "##0.0");
    if (last >= base) return {value + " +" + change, ui::market::rise};
    return {value + " " + change, ui::market::fall_text};
}

}  // namespace screens::market
