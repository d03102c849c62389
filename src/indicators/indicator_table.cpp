#include "indicators/indicator_table.h"

#include <array>

#include "indicators/bias.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/mtm.h"
#include "indicators/obv.h"
#include "indicators/psy.h"
#include "indicators/rsi.h"
#include "indicators/sma.h"

namespace ind {

namespace {

// Argument k, or the default of parameter k.
template <std::size_t N>
int arg(std::span<const int> args, const std::array<int, N>& defaults, std::size_t k) {
    return k < args.size() ? args[k] : defaults[k];
}

using Names = std::string_view;

constexpr std::array<Names, 3> kKdParams{"n", "k_weight", "d_weight"};
constexpr std::array<int, 3> kKdDefaults{9, 3, 3};
constexpr std::array<Names, 3> kKdLines{"k", "d", "rsv"};
KdParams kd_args(std::span<const int> a) {
    return KdParams{
        .n = arg(a, kKdDefaults, 0), .k_weight = arg(a, kKdDefaults, 1), .d_weight = arg(a, kKdDefaults, 2)};
}

constexpr std::array<Names, 1> kPeriod{"n"};
constexpr std::array<int, 1> kWrDefaults{14};
constexpr std::array<Names, 1> kWrLines{"wr"};
constexpr std::array<int, 1> kRsiDefaults{6};
constexpr std::array<Names, 1> kRsiLines{"rsi"};

constexpr std::array<int, 1> kWrsiDefaults{6};
constexpr std::array<Names, 1> kWrsiLines{"wrsi"};
constexpr std::array<int, 1> kBiasDefaults{6};
constexpr std::array<Names, 1> kBiasLines{"bias"};
constexpr std::array<int, 1> kPsyDefaults{12};
constexpr std::array<Names, 1> kPsyLines{"psy"};
constexpr std::array<Names, 1> kObvLines{"obv"};
constexpr std::array<Names, 2> kMtmParams{"n", "m"};
constexpr std::array<int, 2> kMtmDefaults{10, 10};
constexpr std::array<Names, 2> kMtmLines{"mtm", "ma"};
MtmParams mtm_args(std::span<const int> a) { return {.n = arg(a, kMtmDefaults, 0), .m = arg(a, kMtmDefaults, 1)}; }
constexpr std::array<int, 1> kVkDefaults{10};
constexpr std::array<Names, 3> kVkLines{"vk", "vd", "j"};
constexpr std::array<int, 1> kCciDefaults{9};
constexpr std::array<Names, 1> kCciLines{"cci"};
constexpr std::array<int, 1> kDmiDefaults{10};
constexpr std::array<Names, 4> kDmiLines{"plus_di", "minus_di", "adx", "dx"};

constexpr std::array<Names, 3> kMacdParams{"signal", "fast", "slow"};
constexpr std::array<int, 3> kMacdDefaults{9, 12, 26};
constexpr std::array<Names, 3> kMacdLines{"dif", "macd", "osc"};
MacdParams macd_args(std::span<const int> a) {
    return MacdParams{
        .signal = arg(a, kMacdDefaults, 0), .fast = arg(a, kMacdDefaults, 1), .slow = arg(a, kMacdDefaults, 2)};
}

constexpr std::array<int, 1> kSmaDefaults{5};
constexpr std::array<Names, 1> kSmaLines{"ma"};

IndicatorLines sma_of(std::span<const float> column, int first, int last, std::span<const int> a) {
    const SmaParams p{.n = arg(a, kSmaDefaults, 0)};
    IndicatorLines out;
    out.first = first < 0 ? 0 : first;
    out.lines.push_back(sma(column, first, last, p));
    return out;
}

const std::array<IndicatorDef, 14> kTable{{
    {"kd", kKdParams, kKdDefaults, kKdLines, [](std::span<const int> a) { return kd_lookback(kd_args(a)); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         KdSeries s = kd(b, first, last, kd_args(a));
         return IndicatorLines{s.first, {std::move(s.k), std::move(s.d), std::move(s.rsv)}};
     }},
    {"wr", kPeriod, kWrDefaults, kWrLines,
     [](std::span<const int> a) { return wr_lookback(WrParams{.n = arg(a, kWrDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         WrSeries s = wr(b, first, last, WrParams{.n = arg(a, kWrDefaults, 0)});
         return IndicatorLines{s.first, {std::move(s.wr)}};
     }},
    {"rsi", kPeriod, kRsiDefaults, kRsiLines,
     [](std::span<const int> a) { return rsi_lookback(RsiParams{.n = arg(a, kRsiDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         RsiSeries s = rsi(b, first, last, RsiParams{.n = arg(a, kRsiDefaults, 0)});
         return IndicatorLines{s.first, {std::move(s.rsi)}};
     }},
    {"wrsi", kPeriod, kWrsiDefaults, kWrsiLines,
     [](std::span<const int> a) { return wrsi_lookback(WrsiParams{.n = arg(a, kWrsiDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         RsiSeries s = wrsi(b, first, last, WrsiParams{.n = arg(a, kWrsiDefaults, 0)});
         return IndicatorLines{s.first, {std::move(s.rsi)}};
     }},
    {"bias", kPeriod, kBiasDefaults, kBiasLines,
     [](std::span<const int> a) { return bias_lookback(BiasParams{.n = arg(a, kBiasDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         BiasSeries s = bias(b, first, last, BiasParams{.n = arg(a, kBiasDefaults, 0)});
         return IndicatorLines{s.first, {std::move(s.bias)}};
     }},
    {"psy", kPeriod, kPsyDefaults, kPsyLines,
     [](std::span<const int> a) { return psy_lookback(PsyParams{.n = arg(a, kPsyDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         PsySeries s = psy(b, first, last, PsyParams{.n = arg(a, kPsyDefaults, 0)});
         return IndicatorLines{s.first, {std::move(s.psy)}};
     }},
    {"obv",
     {},
     {},
     kObvLines,
     [](std::span<const int>) { return obv_lookback({}); },
     [](const BarColumns& b, int first, int last, std::span<const int>) {
         ObvSeries s = obv(b, first, last, {});
         return IndicatorLines{s.first, {std::move(s.obv)}};
     }},
    {"mtm", kMtmParams, kMtmDefaults, kMtmLines, [](std::span<const int> a) { return mtm_lookback(mtm_args(a)); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         MtmSeries s = mtm(b, first, last, mtm_args(a));
         return IndicatorLines{s.first, {std::move(s.mtm), std::move(s.ma)}};
     }},
    {"vk", kPeriod, kVkDefaults, kVkLines,
     [](std::span<const int> a) { return vk_lookback(VkParams{.n = arg(a, kVkDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         VkSeries s = vk(b, first, last, VkParams{.n = arg(a, kVkDefaults, 0)});
         return IndicatorLines{s.first, {std::move(s.vk), std::move(s.vd), std::move(s.j)}};
     }},
    {"cci", kPeriod, kCciDefaults, kCciLines,
     [](std::span<const int> a) { return cci_lookback(CciParams{.n = arg(a, kCciDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         CciSeries s = cci(b, first, last, CciParams{.n = arg(a, kCciDefaults, 0)});
         return IndicatorLines{s.first, {std::move(s.cci)}};
     }},
    {"dmi", kPeriod, kDmiDefaults, kDmiLines,
     [](std::span<const int> a) { return dmi_lookback(DmiParams{.n = arg(a, kDmiDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         DmiSeries s = dmi(b, first, last, DmiParams{.n = arg(a, kDmiDefaults, 0)});
         return IndicatorLines{s.first,
                               {std::move(s.plus_di), std::move(s.minus_di), std::move(s.adx), std::move(s.dx)}};
     }},
    {"macd", kMacdParams, kMacdDefaults, kMacdLines, [](std::span<const int> a) { return macd_lookback(macd_args(a)); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) {
         MacdSeries s = macd(b, first, last, macd_args(a));
         std::vector<float> osc(s.dif.size(), 0.0f);
         for (int i = s.signal_from; i < s.size(); ++i) {
             const auto k = static_cast<std::size_t>(i);
             osc[k] = static_cast<float>(double(s.dif[k]) - s.macd[k]);
         }
         return IndicatorLines{s.first, {std::move(s.dif), std::move(s.macd), std::move(osc)}};
     }},
    {"sma_close", kPeriod, kSmaDefaults, kSmaLines,
     [](std::span<const int> a) { return sma_lookback(SmaParams{.n = arg(a, kSmaDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) { return sma_of(b.close, first, last, a); }},
    {"sma_volume", kPeriod, kSmaDefaults, kSmaLines,
     [](std::span<const int> a) { return sma_lookback(SmaParams{.n = arg(a, kSmaDefaults, 0)}); },
     [](const BarColumns& b, int first, int last, std::span<const int> a) { return sma_of(b.volume, first, last, a); }},
}};

}  // namespace

std::span<const IndicatorDef> indicator_table() { return kTable; }

const IndicatorDef* find_indicator(std::string_view name) {
    for (const IndicatorDef& d : kTable)
        if (d.name == name) return &d;
    return nullptr;
}

}  // namespace ind
