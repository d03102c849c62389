// The chip pane: settings, rows, values and scale, drawing.

#include "chart/trend/chip_pane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "chart/chart_state.h"
#include "chart/kept_check.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/stock_loader.h"
#include "chart/trend/day_table.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/stock.h"
#include "indicators/chart_math.h"
#include "indicators/single.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr int kValues = 14;
constexpr int kBalances = 4;

bool is_seq(int seq) { return seq >= 0 && seq <= 11; }

// A flow series whose bottom starts at 0 in the day period.
bool bottom_from_zero(int seq) { return seq <= 2 || (seq >= 8 && seq <= 10); }

// The sign-keeping leading-digit level of a whole number.
long long signed_lead(long long v) { return v < 0 ? -ind::lead_digit_round(v) : ind::lead_digit_round(v); }

double span_or_one(double span) { return span > 0 ? span : 1; }

}  // namespace

ChipGroup chip_group(int seq) {
    switch (seq) {
    case 0:
    case 1:
    case 2: return ChipGroup::a;
    case 3:
    case 6:
    case 11: return ChipGroup::b;
    case 4:
    case 5:
    case 7: return ChipGroup::c;
    default: return ChipGroup::d;
    }
}

bool is_futures_code(std::string_view code) { return code.size() == 3 && code[0] >= '2' && code[0] <= '8'; }

std::string chip_title(int seq, std::string_view cur_stk) {
    static const std::array<const char*, 12> titles = {"外資", "投信",   "自營商", "借還券", "融資",   "融券",
                                                       "當沖", "外資持", "大單",   "散戶",   "內外盤", "三法人"};
    if (!is_seq(seq)) return {};
    if (seq == 7 && is_futures_code(common::stock_code_of(cur_stk))) return "未平倉";
    return titles[static_cast<std::size_t>(seq)];
}

void match_chip_rows(const std::vector<int>& bar_dates, const std::vector<ChipDayRow>& rows,
                     std::vector<ChipValues>& values, std::vector<ChipBalances>& balances) {
    std::unordered_map<int, const ChipDayRow*> by_date;
    for (const ChipDayRow& r : rows) by_date[r.date] = &r;
    values.assign(bar_dates.size(), ChipValues{});
    balances.assign(bar_dates.size(), ChipBalances{});
    ChipValues prev{};
    ChipBalances prev_baln{};
    for (std::size_t i = 0; i < bar_dates.size(); ++i) {
        ChipValues v{};
        ChipBalances b = prev_baln;
        if (const auto it = by_date.find(bar_dates[i]); it != by_date.end()) {
            v = it->second->v;
            b = it->second->baln;
        }
        if (v[4] == 0) v[4] = prev[4];
        if (v[5] == 0) v[5] = prev[5];
        if (v[7] == 0) v[7] = ind::single(double(prev[7]) + v[0]);
        values[i] = v;
        balances[i] = b;
        prev = v;
        prev_baln = b;
    }
}

namespace {

// Whether the chip rows and balances the window holds are these, bit for bit.
bool same_chip_rows(const ChartWork& s, const std::vector<ChipValues>& values,
                    const std::vector<ChipBalances>& balances) {
    if (s.chip_row_count != static_cast<int>(values.size())) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t r = i + 1;
        if (std::memcmp(values[i].data(), s.chip_rows.data() + r * kValues, sizeof(ChipValues)) != 0 ||
            std::memcmp(balances[i].data(), s.chip_offset_buf.data() + r * kBalances, sizeof(ChipBalances)) != 0)
            return false;
    }
    return true;
}

}  // namespace

void load_chip_day_rows(ChartState& s, int from) {
    const int end = s.end_bar;
    std::vector<int> dates;
    for (int a = from; a <= end; ++a) dates.push_back(static_cast<int>(std::lround(s.disp_series(a, col::date))));
    const std::optional<std::string> code = day_table_code(s.cur_stk);
    const std::optional<std::string> first_key =
        dates.empty() ? std::nullopt : common::date_key_from_number(dates.front());
    const std::optional<std::string> last_key =
        dates.empty() ? std::nullopt : common::date_key_from_number(dates.back());
    const std::string key = code && first_key && last_key ? *code + "|" + *first_key + "|" + *last_key : std::string();
    // Rows kept for the same view are taken as they are; under the check of
    // kept work they are read again and held to them.
    const bool kept = s.recalc_flag == 0 && key == s.chip_rows_key;
    if (kept && !check_kept()) return;

    std::vector<ChipDayRow> rows;
    if (!key.empty()) {
        const StockRows& t = s.stock_rows;
        if (t.of(*code)) {
            check_chip_rows(t, *first_key, *last_key);
            // The rows dated first_key .. last_key.
            int k = t.at_or_before(*first_key);
            if (k < 0 || t.rows[static_cast<std::size_t>(k)].key != *first_key) ++k;
            for (auto it = t.rows.begin() + k; it != t.rows.end() && it->key <= *last_key; ++it) {
                // An empty cell (big orders, retail, the trusts' and dealers'
                // holdings: no public source fills them) is no data and reads
                // 0; the row's other figures are drawn.
                ChipDayRow r;
                r.date = it->date;
                std::copy(it->chips.begin(), it->chips.end(), r.v.begin());
                std::copy(it->balances.begin(), it->balances.end(), r.baln.begin());
                rows.push_back(r);
            }
        }
    }
    // A stock without a day table has no rows; its view shows the title.
    std::vector<ChipValues> values;
    std::vector<ChipBalances> balances;
    if (!rows.empty()) match_chip_rows(dates, rows, values, balances);
    if (kept && !same_chip_rows(s, values, balances)) kept_mismatch("the chip pane's day rows");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t r = i + 1;
        std::copy(values[i].begin(), values[i].end(), s.chip_rows.begin() + static_cast<std::ptrdiff_t>(r * kValues));
        std::copy(balances[i].begin(), balances[i].end(),
                  s.chip_offset_buf.begin() + static_cast<std::ptrdiff_t>(r * kBalances));
    }
    s.chip_row_count = static_cast<int>(values.size());
    s.chip_rows_key = key;
    s.recalc_flag = 0;
}

ChipScale chip_scale(int seq, int period_mode, const ChipLines& lines) {
    const bool day = period_mode == 1;
    const ChipGroup g = chip_group(seq);
    float top = day ? -100000000.0f : period_mode == 2 ? -999999.0f : -9999999.0f;
    double bottom = day ? (bottom_from_zero(seq) ? 0.0 : 99999999.0) : period_mode == 2 ? 999999.0 : 9999999.0;
    float change_top = -100000000.0f, change_bottom = 100000000.0f;
    float baln_top = 0, baln_bottom = 100000000.0f;
    const bool own_bottom = day ? ((seq >= 3 && seq <= 7) || seq == 11) : (seq <= 7 || seq == 11);
    for (std::size_t k = 0; k < lines.v.size(); ++k) {
        const float v = lines.v[k];
        top = std::max(top, v);
        if (own_bottom) bottom = std::min(bottom, double(v));
        if (g == ChipGroup::a && day) top = std::max(top, ind::single(std::fabs(double(v)) + lines.baln[k]));
        if (g == ChipGroup::d) bottom = std::min(bottom, double(lines.sell[k]));
        if (seq == 3 && day) {
            baln_top = std::max(baln_top, lines.baln[k]);
            baln_bottom = std::min(baln_bottom, lines.baln[k]);
        }
        if (g == ChipGroup::c && k >= 1) {
            change_top = std::max(change_top, lines.change[k]);
            change_bottom = std::min(change_bottom, lines.change[k]);
        }
    }
    ChipScale sc;
    sc.top = top;
    sc.bottom = bottom;
    sc.step = ind::lead_digit_round(static_cast<long long>(std::floor((double(top) - bottom) / 2)));
    const auto widen = [](double hi, double lo, double& hi2, double& lo2) {
        hi2 = ind::single(hi + 0.1 * (hi - lo));
        lo2 = ind::single(lo - 0.1 * (hi2 - lo));
    };
    widen(top, bottom, sc.top2, sc.bottom2);
    widen(baln_top, baln_bottom, sc.baln_top2, sc.baln_bottom2);
    widen(change_top, change_bottom, sc.change_top2, sc.change_bottom2);
    return sc;
}

std::vector<long long> chip_ref_values(int seq, const ChipScale& sc) {
    std::vector<long long> out;
    const long long step = sc.step;
    if (seq >= 4 && seq <= 7 && step > 0) {
        const long long first = common::clng(sc.bottom2 + double(step) - 1) / common::clng(double(step)) * step;
        for (long long u = first; double(u) <= sc.top2; u += step) out.push_back(u);
    } else if (bottom_from_zero(seq) && step > 0) {
        for (long long u = 0; double(u) <= sc.top2; u += step) out.push_back(u);
    } else {
        out.push_back(signed_lead(common::clng(sc.top2 / 2)));
        out.push_back(-ind::lead_digit_round(common::clng(sc.bottom2 / 2)));
    }
    return out;
}

double chip_cum_fit(double cum_top, double cum_bottom, double top2, double bottom2) {
    const double f = -cum_bottom > cum_top ? cum_bottom / (0.9 * bottom2) : cum_top / (0.9 * top2);
    return std::isfinite(f) && f != 0 ? f : 0;
}

void hold_chip_pane_rows(ChartState& s, int first_bar, int end_bar) {
    if (s.period_mode == 2 || s.period_mode == 3) {
        read_period_chips(s);
        return;
    }
    const int from = std::max(first_bar - 1, 1);
    if (s.period_mode != 1 || end_bar - from > kMaxSpan || end_bar < from || end_bar >= s.disp_series.rows()) return;
    const std::optional<std::string> code = day_table_code(s.cur_stk);
    const auto key = [&](int bar) {
        return common::date_key_from_number(static_cast<int>(std::lround(s.disp_series(bar, col::date))));
    };
    const std::optional<std::string> first_key = key(from), last_key = key(end_bar);
    if (!code || !first_key || !last_key || !s.stock_rows.failure.empty() || !s.stock_rows.of(*code)) return;
    try {
        hold_chip_rows(s.stock_rows, *first_key, *last_key);
    } catch (const std::exception&) {
        // Kept in chips_failure: the pane's drawing reports it.
    }
}

void draw_chip_pane(f_pan& w, ChartState& s, int seq, int p) {
    std::array<ui::Color, 7> dc{};
    const auto d = read_settings_fields("diff.inf", 8);
    for (std::size_t i = 0; i < dc.size(); ++i) dc[i] = settings_colour(d[i], "diff.inf");
    const bool show_baln = settings_int16(d[7], "diff.inf") == 1;
    std::array<ui::Color, 12> tc{};
    std::array<bool, 3> change_on{};
    const auto t = read_settings_fields("tcf.inf", 15);
    for (std::size_t i = 0; i < tc.size(); ++i) tc[i] = settings_colour(t[i], "tcf.inf");
    for (std::size_t j = 0; j < 3; ++j) change_on[j] = t[12 + j] == "1";
    s.chip_offset_on = show_baln ? -1 : 0;
    auto pane = sub_pane(w, s, s, p);
    if (!pane) return;
    if (!is_seq(seq)) return;
    draw_pane_axis(*pane, "C", chip_title(seq, s.cur_stk));
    const int base = tec_base_line(p);
    const int mode = s.period_mode;
    if (mode < 1 || mode > 3) {
        tec_cell(s, kTecKindRow, base) = float(seq + 20);
        return;
    }
    const int from = std::max(s.first_bar - 1, 1);
    const int end = s.end_bar;
    if (end - from > kMaxSpan) return;

    // The rows of the period, row k of bar from + k - 1.
    const bool day = mode == 1;
    std::vector<ChipValues> rows;
    std::vector<ChipBalances> baln;
    if (day) {
        load_chip_day_rows(s, from);
        for (int r = 1; r <= s.chip_row_count; ++r) {
            ChipValues v{};
            ChipBalances b{};
            std::copy_n(s.chip_rows.begin() + r * kValues, kValues, v.begin());
            std::copy_n(s.chip_offset_buf.begin() + r * kBalances, kBalances, b.begin());
            rows.push_back(v);
            baln.push_back(b);
        }
    } else {
        if (period_chips_left(s)) throw std::runtime_error("period chips not read for the view");
        const Series& series = mode == 2 ? s.week_chip_series : s.month_chip_series;
        for (int a = from; a <= end; ++a) {
            ChipValues v{};
            for (int c = 0; c < kValues; ++c) {
                const float x = series.at(a, c);
                v[static_cast<std::size_t>(c)] = c >= 11 ? -x : x;
            }
            rows.push_back(v);
        }
    }
    const int count = static_cast<int>(rows.size());
    s.chip_rows[850 * kValues] = float(count);
    tec_cell(s, kTecCountRow, base) = float(count);
    tec_cell(s, kTecKindRow, base) = float(seq + 20);
    if (count == 0) return;

    // Values.
    const ChipGroup g = chip_group(seq);
    ChipLines lines;
    for (int k = 0; k < count; ++k) {
        const ChipValues& r = rows[static_cast<std::size_t>(k)];
        const float v = seq == 11 ? ind::single(double(r[0]) + r[1] + r[2]) : r[static_cast<std::size_t>(seq)];
        lines.v.push_back(v);
        if (g == ChipGroup::d) lines.sell.push_back(r[static_cast<std::size_t>(seq + 3)]);
        if (g == ChipGroup::c) lines.change.push_back(k == 0 ? 0.0f : ind::single(double(v) - lines.v[k - 1]));
        if (day && g == ChipGroup::a)
            lines.baln.push_back(baln[static_cast<std::size_t>(k)][static_cast<std::size_t>(seq)]);
        if (day && seq == 3) lines.baln.push_back(baln[static_cast<std::size_t>(k)][3]);
    }
    for (int k = 0; k < count; ++k) {
        const int row = k + 1;
        const auto i = static_cast<std::size_t>(k);
        tec_cell(s, row, base) = lines.v[i];
        if (g == ChipGroup::d) tec_cell(s, row, base + 1) = lines.sell[i];
        if (g == ChipGroup::c && k >= 1) {
            tec_cell(s, row, base + 1) = lines.change[i];
            if (day && seq == 4) tec_cell(s, row, base + 2) = rows[i][3];
        }
    }
    const ChipScale sc = chip_scale(seq, mode, lines);
    const double h1 = pane->H1 - 40;
    const ValueScale v{pane->H, ind::single(h1 / span_or_one(sc.top2 - sc.bottom2)), ind::single(sc.bottom2)};
    const ValueScale vb{pane->H, ind::single(h1 / span_or_one(sc.baln_top2 - sc.baln_bottom2)),
                        ind::single(sc.baln_bottom2)};
    const ValueScale vc{pane->H, ind::single(h1 / span_or_one(sc.change_top2 - sc.change_bottom2)),
                        ind::single(sc.change_bottom2)};
    set_pane_scale(s, p, v);

    // Reference lines.
    const ui::Color ref = ref_line_colour(s);
    const bool styled = seq >= 4 && seq <= 7 && sc.step > 0;
    if (styled) set_pane_style(*pane);
    RefLabels printed;
    const auto ref_values = chip_ref_values(seq, sc);
    for (const long long u : ref_values) printed.heights.push_back(common::round_even((double(u) - v.base) * v.scale));
    for (const long long u : ref_values)
        draw_ref_line(*pane, static_cast<std::int32_t>(u), common::round_even((double(u) - v.base) * v.scale), ref,
                      &printed);
    if (styled) reset_pane_style(*pane);

    // The pass over the bars.
    ui::Canvas& mid = *pane->mid;
    const double bw = pane->geo.body, bp = pane->geo.pitch;
    const int j = seq == 4 ? 0 : seq == 5 ? 1 : 2;
    const bool cum_on = seq <= 2 || seq >= 8;
    std::vector<std::pair<double, double>> cum{{0.0, 0.0}};
    double cum_top = -99999, cum_bottom = 99999;
    for (int k = 0; k < count; ++k) {
        const int a = from + k;
        const auto i = static_cast<std::size_t>(k);
        const auto before = i == 0 ? i : i - 1;  // the first bar's line starts level
        const double x = pane->geo.left(a), xc = x + bw / 2;
        const float val = lines.v[i];
        tec_cell(s, kTecCountRow + 1, base) = 0;
        double amount = val;
        switch (g) {
        case ChipGroup::a:
            tec_cell(s, kTecCountRow + 2, base) = float(dc[2]);
            if (day) {
                const float b = lines.baln[i];
                const double top = double(b) + std::fabs(double(val));
                mid.filled_box(x, v.y(b), x + bw, v.y(0), val >= 0 ? dc[1] : dc[0]);
                mid.filled_box(x, v.y(top), x + bw, v.y(b), val >= 0 ? dc[0] : dc[1]);
            } else {
                // Week and month amounts have no balance to stand on.
                mid.filled_box(x, v.y(val), x + bw, v.y(0), val >= 0 ? dc[0] : dc[1]);
            }
            break;
        case ChipGroup::b:
            tec_cell(s, kTecCountRow + 2, base) = float(dc[2]);
            mid.filled_box(x, v.y(val), x + bw, v.y(0), val >= 0 ? dc[0] : dc[1]);
            if (day && seq == 3)
                mid.line(xc - bp, vb.y(lines.baln[before]), xc, vb.y(lines.baln[i]), ui::colors::magenta);
            break;
        case ChipGroup::c: {
            const auto jj = static_cast<std::size_t>(j);
            if (change_on[jj]) {
                tec_cell(s, kTecCountRow + 1, base) = 1;
                if (k >= 1) {
                    const float c = lines.change[i];
                    mid.filled_box(x, vc.y(c), x + bw, vc.y(0), c >= 0 ? tc[6 + jj] : tc[9 + jj]);
                }
            }
            mid.line(xc - bp, v.y(lines.v[before]), xc, v.y(val), tc[jj]);
            tec_cell(s, kTecCountRow + 2, base) = float(tc[3 + jj]);
            break;
        }
        case ChipGroup::d: {
            tec_cell(s, kTecCountRow + 2, base) = float(dc[2]);
            const float sell = lines.sell[i];
            const double net = double(val) + sell;
            amount = net;
            mid.filled_box(x, v.y(net), x + bw, v.y(0), net >= 0 ? dc[0] : dc[1]);
            if (net >= 0) mid.box(x, v.y(sell), x + bw, v.y(0), dc[5]);
            else mid.box(x, v.y(val), x + bw, v.y(0), dc[5]);
            break;
        }
        }
        for (int r = 0; r < 4; ++r)
            tec_cell(s, kTecCountRow + 3 + r, base) = float(dc[static_cast<std::size_t>(3 + r)]);
        if (cum_on) {
            const double sum = cum.back().first + amount;
            cum.emplace_back(sum, xc);
            cum_top = std::max(cum_top, sum);
            cum_bottom = std::min(cum_bottom, sum);
        }
    }
    if (cum.size() < 2) return;
    const double f = chip_cum_fit(cum_top, cum_bottom, sc.top2, sc.bottom2);
    if (f == 0) return;
    for (std::size_t k = 1; k < cum.size(); ++k)
        mid.line(cum[k - 1].second, v.y(cum[k - 1].first / f), cum[k].second, v.y(cum[k].first / f), dc[2]);
}

}  // namespace chart
