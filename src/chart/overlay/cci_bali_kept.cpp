// The average-price pass's steps, their record and what a kept pass is
// compared by.

#include "chart/overlay/cci_bali_kept.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "chart/ai_signals.h"
#include "chart/chart_state.h"
#include "chart/frame_marks.h"
#include "chart/overlay/cci_bali.h"
#include "chart/kept_check.h"
#include "chart/overlay/kept_marks.h"
#include "chart/overlay/overlay_frame.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/exit_walks.h"
#include "chart/strategy_marks/pattern_tests.h"
#include "indicators/cci.h"

namespace chart {

namespace {

std::vector<int> code_rows(const std::vector<int>& codes, int from, int to) {
    const int n = static_cast<int>(codes.size());
    from = std::clamp(from, 0, n);
    to = std::clamp(to, from - 1, n - 1);
    return {codes.begin() + from, codes.begin() + to + 1};
}

}  // namespace

void do_cci_step(const CciStep& s, const CciRecord& record, const CciWindow& win) {
    ui::Canvas& pane = win.w.P_main_m;
    using K = CciStep::Kind;
    switch (s.kind) {
    case K::fore: pane.set_fore_color(s.c); break;
    case K::pset: pane.pset(s.x1, s.y1); break;
    case K::pset_in: pane.pset(s.x1, s.y1, s.c); break;
    case K::print: pane.print(s.text); break;
    case K::print_at: pane.print_at(s.x1, s.y1, s.text, s.c); break;
    case K::circle: pane.circle(s.x1, s.y1, s.x2, s.c); break;
    case K::line: pane.line(s.x1, s.y1, s.x2, s.y2, s.c); break;
    case K::lines:
        pane.lines(std::span<const ui::Canvas::Segment>(record.segments)
                       .subspan(static_cast<std::size_t>(s.first), static_cast<std::size_t>(s.count)));
        break;
    case K::exit_price: add_exit_price(win.work, s.dir, s.price); break;
    case K::legend: break;  // at the end of the record (finish_cci_record)
    case K::ai_raise: raise_ai_signal(s.dir, s.price, s.price2, s.date); break;
    case K::ai_values: {
        AiSignalValues& v = ai_signals();
        v.ai_in_prc = s.price;
        v.ai_out_prc = s.price2;
        v.ai_date = s.date;
        win.shared.ai_trd = 0;
        break;
    }
    case K::ana_signal: (s.dir == -1 ? win.shared.ana_short_signal : win.shared.ana_long_signal) = -1; break;
    case K::flow_zero: win.work.flow_level_hist[0] = 0; break;
    case K::exit_walk: break;
    }
}

void replay_cci_record(const CciRecord& record, const CciWindow& win) {
    bool legend = false;
    for (const CciStep& s : record.steps) {
        do_cci_step(s, record, win);
        legend = legend || s.kind == CciStep::Kind::legend;
    }
    if (legend) refresh_exit_legend(win.w, win.cfg, win.view, win.work);
}

void finish_cci_record(CciRecord& record, const CciWindow& win) {
    if (!std::exchange(record.legend_due, false)) return;
    refresh_exit_legend(win.w, win.cfg, win.view, win.work);
}

CciPane::CciPane(const CciWindow& win, CciRecord* record) : win_(win), record_(record), canvas_(&win.w.P_main_m) {}

double CciPane::scale_width() const { return canvas().scale_width(); }
double CciPane::scale_height() const { return canvas().scale_height(); }

void CciPane::take(const CciStep& step) {
    if (step.kind == CciStep::Kind::legend && record_ == nullptr) {
        refresh_exit_legend(win_.w, win_.cfg, win_.view, win_.work);
        return;
    }
    if (record_ != nullptr) {
        record_->legend_due = record_->legend_due || step.kind == CciStep::Kind::legend;
        std::vector<CciStep>& steps = record_->steps;
        if (step.kind == CciStep::Kind::fore && steps.size() > record_->barrier &&
            steps.back().kind == CciStep::Kind::fore)
            steps.back() = step;
        else steps.push_back(step);
        do_cci_step(step, *record_, win_);
        return;
    }
    static const CciRecord none;
    do_cci_step(step, none, win_);
}

namespace {

// The steps of `r` as they act: a pen colour taken back by the next step
// left out, the segments of a `lines` step in place of their indices.
std::pair<std::vector<CciStep>, std::vector<ui::Canvas::Segment>> cci_effects(const CciRecord& r) {
    std::pair<std::vector<CciStep>, std::vector<ui::Canvas::Segment>> out;
    for (std::size_t k = 0; k < r.steps.size(); ++k) {
        CciStep st = r.steps[k];
        if (st.kind == CciStep::Kind::fore && k + 1 < r.steps.size() && r.steps[k + 1].kind == CciStep::Kind::fore)
            continue;
        if (st.kind == CciStep::Kind::lines) {
            const auto from = r.segments.begin() + st.first;
            out.second.insert(out.second.end(), from, from + st.count);
            st.first = 0;
        }
        out.first.push_back(st);
    }
    return out;
}

}  // namespace

bool same_cci_effects(const CciRecord& a, const CciRecord& b) {
    return a.legend_due == b.legend_due && cci_effects(a) == cci_effects(b);
}

void CciPane::pset(double x, double y) { take({.kind = CciStep::Kind::pset, .x1 = x, .y1 = y}); }
void CciPane::pset(double x, double y, ui::Color c) {
    take({.kind = CciStep::Kind::pset_in, .c = c, .x1 = x, .y1 = y});
}
void CciPane::print(const char* text) { take({.kind = CciStep::Kind::print, .text = text}); }
void CciPane::print_at(double x, double y, const char* text, ui::Color c) {
    take({.kind = CciStep::Kind::print_at, .c = c, .x1 = x, .y1 = y, .text = text});
}
void CciPane::circle(double x, double y, double radius, ui::Color c) {
    take({.kind = CciStep::Kind::circle, .c = c, .x1 = x, .y1 = y, .x2 = radius});
}
void CciPane::line(double x1, double y1, double x2, double y2, ui::Color c) {
    take({.kind = CciStep::Kind::line, .c = c, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2});
}
void CciPane::lines(std::span<const ui::Canvas::Segment> segments) {
    if (record_ == nullptr) {
        canvas().lines(segments);
        return;
    }
    const auto first = static_cast<int>(record_->segments.size());
    record_->segments.insert(record_->segments.end(), segments.begin(), segments.end());
    take({.kind = CciStep::Kind::lines, .first = first, .count = static_cast<int>(segments.size())});
}
void CciPane::add_exit_price(int dir, float price) {
    take({.kind = CciStep::Kind::exit_price, .dir = dir, .price = price});
}
void CciPane::refresh_legend() { take({.kind = CciStep::Kind::legend}); }
void CciPane::raise_ai_signal(int trd, float in_prc, float out_prc, int date) {
    take({.kind = CciStep::Kind::ai_raise, .dir = trd, .date = date, .price = in_prc, .price2 = out_prc});
}
void CciPane::set_ai_values(float in_prc, float out_prc, int date) {
    take({.kind = CciStep::Kind::ai_values, .date = date, .price = in_prc, .price2 = out_prc});
}
void CciPane::set_ana_signal(int dir) { take({.kind = CciStep::Kind::ana_signal, .dir = dir}); }
void CciPane::zero_flow_level() { take({.kind = CciStep::Kind::flow_zero}); }

void draw_cci_glyph(CciPane& pane, double x, double y, const char* glyph, ui::Color c) {
    pane.set_fore_color(c);
    pane.pset(x, y, c);
    pane.print_at(x, y, glyph, c);
}

namespace {

// The marks a pass starts from and leaves whole: each as the kept marks and
// as the drawing's marks hold it.
constexpr auto kWholeMarks = std::make_tuple(
    std::pair{&CciMarks::sig_rows, &FrameMarks::sig_rows},
    std::pair{&CciMarks::qp_down_bars, &FrameMarks::qp_down_bars},
    std::pair{&CciMarks::qp_up_bars, &FrameMarks::qp_up_bars},
    std::pair{&CciMarks::qp_down_count, &FrameMarks::qp_down_count},
    std::pair{&CciMarks::qp_up_count, &FrameMarks::qp_up_count},
    std::pair{&CciMarks::mark_list, &FrameMarks::mark_list}, std::pair{&CciMarks::mark_count, &FrameMarks::mark_count},
    std::pair{&CciMarks::div_sign_by_pos, &FrameMarks::div_sign_by_pos},
    std::pair{&CciMarks::index_short_div, &FrameMarks::index_short_div},
    std::pair{&CciMarks::index_long_div, &FrameMarks::index_long_div},
    std::pair{&CciMarks::ma20_slope, &FrameMarks::ma20_slope},
    std::pair{&CciMarks::ma20_slope_next, &FrameMarks::ma20_slope_next},
    std::pair{&CciMarks::long_cand, &FrameMarks::long_cand}, std::pair{&CciMarks::short_cand, &FrameMarks::short_cand},
    std::pair{&CciMarks::cci_end_date, &FrameMarks::cci_end_date});

}  // namespace

CciMarks capture_cci_marks(const FrameMarks& m, int code_from, int code_to) {
    CciMarks k;
    std::apply([&](const auto&... f) { ((k.*f.first = m.*f.second), ...); }, kWholeMarks);
    k.code_from = std::max(code_from, 0);
    k.bar_div_code = code_rows(m.bar_div_code, code_from, code_to);
    k.bar_mark_code = code_rows(m.bar_mark_code, code_from, code_to);
    return k;
}

void restore_cci_marks(const CciMarks& k, FrameMarks& m) {
    std::apply([&](const auto&... f) { ((m.*f.second = k.*f.first), ...); }, kWholeMarks);
    const auto put = [&](const std::vector<int>& rows, std::vector<int>& codes) {
        const auto from = static_cast<std::size_t>(k.code_from);
        if (from + rows.size() <= codes.size()) std::copy(rows.begin(), rows.end(), codes.begin() + k.code_from);
    };
    put(k.bar_div_code, m.bar_div_code);
    put(k.bar_mark_code, m.bar_mark_code);
}

namespace {

// A value no routine leaves in a row: a row that still holds it was not
// written.
constexpr std::uint32_t kUnwritten = 0x7fa5a5a5u;

bool unwritten(float v) { return std::bit_cast<std::uint32_t>(v) == kUnwritten; }

// The values of rows 0..150 one after the other (val1, val2, val3 of each
// row), and which of them a KD leaves unwritten from its first row on: val3
// of the rows before row 100.
constexpr std::size_t kKdWords = 3 * (strategy_marks::kKdRow + 1);
constexpr std::array<std::uint32_t, kKdWords> kKdUnwritten = [] {
    std::array<std::uint32_t, kKdWords> out{};
    for (std::size_t r = 0; r < 100; ++r) out[3 * r + 2] = 1;
    return out;
}();

// The first row of `now` that differs from `kept` (or that `kept` lacks),
// at most `rows`; `kept` then holds rows 0..rows - 1 of `now`.
int take_column(const ind::SeriesColumn& now, int rows, std::vector<float>& kept) {
    const int changed = ind::first_differing_row(now, kept.data(), std::min(rows, static_cast<int>(kept.size())));
    kept.resize(static_cast<std::size_t>(rows));
    for (int r = changed; r < rows; ++r) kept[static_cast<std::size_t>(r)] = now[r];
    return changed;
}

}  // namespace

void CciBarFacts::update(const ind::ChartBarsView& bars, int from) {
    put_held_kd();
    const int rows =
        std::clamp(bars.last_bar + 1, 0,
                   std::min({bars.open.rows, bars.high.rows, bars.low.rows, bars.close.rows, bars.volume.rows}));
    const int changed = std::min({take_column(bars.open, rows, open_), take_column(bars.high, rows, high_),
                                  take_column(bars.low, rows, low_), take_column(bars.close, rows, close_),
                                  take_column(bars.volume, rows, volume_)});
    const auto keep = static_cast<std::size_t>(changed);
    if (changed < rows || rows != static_cast<int>(kd_.size())) cci_run_.kept = false;
    const auto take = [&](auto& kept) {
        if (kept.size() > keep) kept.resize(keep);
        kept.resize(static_cast<std::size_t>(rows));
    };
    // A bar's KD rows dropped keep their room for the rows kept next.
    for (std::size_t b = keep; b < std::min(kd_.size(), static_cast<std::size_t>(rows)); ++b) kd_[b].first = -1;
    kd_.resize(static_cast<std::size_t>(rows));
    take(cci_);
    take(pull_backs_);
    take(ten_bars_);
    for (std::vector<std::int8_t>& w : warnings_) {
        if (w.size() > keep) w.resize(keep);
        w.resize(static_cast<std::size_t>(rows), -1);
    }
    checking_ = check_kept();
    // A walk read the rows up to its end (a line still running, to the
    // view's end, which is past the rows).
    walks_.resize(static_cast<std::size_t>(rows));
    for (KeptWalk& k : walks_)
        if (k.key.kept && std::min(k.walk.end, k.end_bar) >= changed) k = KeptWalk{};
    // A pivot reads the flows of the two bars after its own.
    const auto pivots_kept = static_cast<std::size_t>(std::max(changed - 2, 0));
    if (pivots_.size() > pivots_kept) pivots_.resize(pivots_kept);
    pivots_.resize(static_cast<std::size_t>(rows));
    for (std::vector<float>& a : averages_) {
        if (a.size() > keep) a.resize(keep);
        a.resize(static_cast<std::size_t>(rows), std::numeric_limits<float>::quiet_NaN());
    }
    // The volume and close averages and the money flows of the changed bars
    // from `from` on in one sweep (each reads its own rows only, which the
    // kept columns hold as the bars do).
    const int swept = std::max(changed, from);
    for (const auto& [average, column, n] : {std::tuple{0, &volume_, 20}, std::tuple{1, &volume_, 60},
                                             std::tuple{2, &close_, 15}, std::tuple{3, &close_, 20}})
        ind::means_fixed_divisor(ind::SeriesColumn(*column), n, swept, rows - 1,
                                 averages_[static_cast<std::size_t>(average)].data() + swept);
    if (swept < rows) strategy_marks::money_flows(bars, 6, swept, rows - 1, averages_[4].data() + swept);
}

int CciBarFacts::kd_rows_agree(const ind::BarColumns& cols) const {
    const int rows = std::min(static_cast<int>(kd_.size()), cols.size());
    int agree = rows;
    for (const auto& [now, kept] :
         {std::pair{&cols.high, &high_}, std::pair{&cols.low, &low_}, std::pair{&cols.close, &close_}})
        agree =
            ind::first_differing_row(ind::SeriesColumn(*now), kept->data(),
                                     std::min({agree, static_cast<int>(kept->size()), static_cast<int>(now->size())}));
    return agree;
}

std::vector<std::optional<KeptKdTails::JTail>> KeptKdTails::operator()(const strategy_marks::WorkKdSeries& series,
                                                                       int first, int last) const {
    std::vector<std::optional<JTail>> out(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    for (int bar = first; bar <= last;) {
        if (const strategy_marks::KdRowsKept* k = kept(bar)) {
            out[static_cast<std::size_t>(bar - first)] = series.j_tail(*k, bar);
            ++bar;
            continue;
        }
        // The bars up to the next kept one, worked side by side.
        int end = bar;
        while (end < last && kept(end + 1) == nullptr) ++end;
        std::vector<std::optional<JTail>> worked = series.j_tails(bar, end);
        std::move(worked.begin(), worked.end(), out.begin() + (bar - first));
        bar = end + 1;
    }
    return out;
}

void CciBarFacts::cci_run(const ind::BarColumns& cols, const CciRunKey& key, CciBaliSeries& cci,
                          std::vector<CciBand>& bands) {
    const auto fresh = [&](CciBaliSeries& c, std::vector<CciBand>& b) {
        c = cci_bali_series(cols, key.work_start, key.end_bar, key.period);
        b = cci_bands(c, key.bands_from, key.bands_to);
    };
    CciRun& k = cci_run_;
    const int first = key.work_start + key.period - 1;
    const int k_first = k.cci.first;
    const bool same_bars = k.kept && k.key.period == key.period && k.key.end_bar == key.end_bar &&
                           k.key.last_bar == key.last_bar && k.size == cols.size() && k.key.bands_to == key.bands_to;
    if (same_bars && key.period >= 1 && key.work_start >= k.key.work_start && key.bands_from >= k.key.bands_from &&
        key.bands_from <= key.bands_to && first >= k_first && first - k_first < static_cast<int>(k.cci.cci.size()) &&
        key.bands_to - k.key.bands_from < static_cast<int>(k.bands.size())) {
        const ind::CciSeries head = ind::cci(cols, first, first, ind::CciParams{key.period, 0});
        const auto at = static_cast<std::size_t>(first - k_first);
        if (head.size() == 1 && head.first == first &&
            std::bit_cast<std::uint32_t>(head.cci[0]) == std::bit_cast<std::uint32_t>(k.cci.cci[at])) {
            cci.first = first;
            cci.cci.assign(k.cci.cci.begin() + static_cast<std::ptrdiff_t>(at), k.cci.cci.end());
            const auto kept_from = k.bands.begin() + (key.bands_from - k.key.bands_from);
            bands.assign(kept_from, kept_from + (key.bands_to - key.bands_from + 1));
            // The bands whose window the later start cuts.
            for (int bar = key.bands_from; bar <= key.bands_to && bar - kCciBandValues + 1 < first; ++bar)
                bands[static_cast<std::size_t>(bar - key.bands_from)] = cci_band(cci, bar);
            if (checking_) {
                CciBaliSeries c;
                std::vector<CciBand> b;
                fresh(c, b);
                if (c.first != cci.first ||
                    !(KeptBits<std::vector<float>>{c.cci} == KeptBits<std::vector<float>>{cci.cci}) ||
                    !(KeptBits<std::vector<CciBand>>{b} == KeptBits<std::vector<CciBand>>{bands}))
                    kept_mismatch("the average-price pass's kept CCI series");
            }
            return;
        }
    }
    fresh(cci, bands);
    k = {true, key, cols.size(), cci, bands};
}

const strategy_marks::SigRows& CciBarFacts::unwritten_rows() {
    static const strategy_marks::SigRows none = [] {
        strategy_marks::SigRows out;
        const float v = std::bit_cast<float>(kUnwritten);
        out.fill({v, v, v});
        return out;
    }();
    return none;
}

// The rows the call wrote, when they lie as work_series.h lays the KD out:
// val1 and val2 from a first row (at most 100) to row 150, val3 of rows
// 100..150.
bool CciBarFacts::keep_kd(KdRows& k, const strategy_marks::SigRows& out) {
    using strategy_marks::kKdRow;
    using strategy_marks::sig_row;
    std::size_t first = 0;
    while (first <= kKdRow && unwritten(out[first].val1)) ++first;
    if (first > 100) return false;
    // The rows before the first and after row 150 as they were; from the
    // first on val1 and val2 written, val3 from row 100 on only.
    const strategy_marks::SigRows& none = unwritten_rows();
    constexpr std::size_t after = kKdRow + 1;
    if (std::memcmp(out.data(), none.data(), first * sizeof(sig_row)) != 0 ||
        std::memcmp(out.data() + after, none.data() + after, (out.size() - after) * sizeof(sig_row)) != 0)
        return false;
    static_assert(sizeof(sig_row) == 3 * sizeof(std::uint32_t));
    std::array<std::uint32_t, kKdWords> words;  // from the first row on
    std::memcpy(words.data() + 3 * first, out.data() + first, (kKdRow + 1 - first) * sizeof(sig_row));
    std::uint32_t misplaced = 0;
    for (std::size_t w = 3 * first; w < kKdWords; ++w)
        misplaced += std::uint32_t(words[w] == kUnwritten) ^ kKdUnwritten[w];
    if (misplaced != 0) return false;
    k.first = static_cast<int>(first);
    k.k.resize(100 - std::min<std::size_t>(first, 100));
    k.d.resize(k.k.size());
    for (std::size_t r = first; r < 100; ++r) {
        k.k[r - first] = out[r].val1;
        k.d[r - first] = out[r].val2;
    }
    std::copy(out.begin() + 100, out.begin() + kKdRow + 1, k.tail.begin());
    return true;
}

void CciBarFacts::put_kd(const KdRows& k, strategy_marks::SigRows& rows) {
    put_kd_head(k, rows);
    put_kd_tail(k, rows);
}

void CciBarFacts::put_kd_head(const KdRows& k, strategy_marks::SigRows& rows) {
    // val1 and val2 of the rows before row 100, the CCI's val3 left.
    const auto first = static_cast<std::size_t>(k.first);
    for (std::size_t r = first; r < 100; ++r) {
        rows[r].val1 = k.k[r - first];
        rows[r].val2 = k.d[r - first];
    }
}

void CciBarFacts::put_kd_tail(const KdRows& k, strategy_marks::SigRows& rows) {
    std::copy(k.tail.begin(), k.tail.end(), rows.begin() + 100);
}

void CciBarFacts::hold_kd(const KdRows& k, strategy_marks::SigRows& rows) {
    // The rows held back before are written now unless these write over
    // every one of them.
    if (held_.kd != nullptr && (held_.rows != &rows || held_.kd->first < k.first)) put_held_kd();
    held_ = {&k, &rows, false, false};
}

void CciBarFacts::put_held_tail() {
    strategy_marks::SigRows& rows = *held_.rows;
    const auto& tail = held_.kd->tail;
    if (!held_.cci_over) {
        put_kd_tail(*held_.kd, rows);
        return;
    }
    rows[100].val1 = tail[0].val1;
    rows[100].val2 = tail[0].val2;
    std::copy(tail.begin() + 1, tail.end(), rows.begin() + 101);
}

bool CciBarFacts::take_cci_rows(const strategy_marks::SigRows& rows, const strategy_marks::SigRows& other,
                                const CciRowsKey& key, CciRows& k) {
    for (std::size_t r = 0; r < k.val3.size(); ++r) {
        if (std::bit_cast<std::uint32_t>(rows[90 + r].val3) != std::bit_cast<std::uint32_t>(other[90 + r].val3))
            return false;
        k.val3[r] = rows[90 + r].val3;
    }
    k.key = key;
    return true;
}

TenBarVolume CciBarFacts::ten_bar_volume(const OverlayBars& b, int bar) {
    if (bar < 9 || bar > b.last_bar || bar >= static_cast<int>(ten_bars_.size())) return chart::ten_bar_volume(b, bar);
    const auto fact = [&] {
        const TenBarVolume v = chart::ten_bar_volume(b, bar);
        return TenBar{{true}, {v.mean}, {v.calm.value_or(0)}, v.calm.has_value()};
    };
    TenBar& k = ten_bars_[static_cast<std::size_t>(bar)];
    if (!k.key.kept) k = fact();
    else check_kept_hit("the kept ten-bar volumes", k, fact);
    TenBarVolume out;
    out.mean = k.mean.value;
    if (k.has_calm) out.calm = k.calm.value;
    return out;
}

bool CciBarFacts::warned(const ind::ChartBarsView& bars, bool up, int a) {
    const auto work = [&] {
        return up ? strategy_marks::long_warning(bars, a) : strategy_marks::short_warning(bars, a);
    };
    std::vector<std::int8_t>& kept = warnings_[up ? 0 : 1];
    if (a < 0 || a >= static_cast<int>(kept.size())) return work();
    std::int8_t& k = kept[static_cast<std::size_t>(a)];
    if (k < 0) k = work() ? 1 : 0;
    else check_kept_hit("the average-price pass's kept exit warnings", k != 0, work);
    return k != 0;
}

strategy_marks::ExitWalk CciBarFacts::exit_walk(const ind::ChartBarsView& bars,
                                                const strategy_marks::ExitWalkInput& in) {
    // A walk reads the kept averages and warnings of the bars given to update.
    class Reads final : public strategy_marks::ExitWalkReads {
    public:
        Reads(CciBarFacts& facts, const ind::ChartBarsView& bars) : facts_(facts), bars_(bars) {}
        float mean20(int bar) override { return facts_.avg_close(bars_, 20, bar); }
        bool warned(bool up, int a) override { return facts_.warned(bars_, up, a); }

    private:
        CciBarFacts& facts_;
        const ind::ChartBarsView& bars_;
    };
    const auto work = [&] {
        Reads reads(*this, bars);
        return strategy_marks::walk_exit_through(bars, in, reads);
    };
    if (in.e0 < 0 || in.e0 >= static_cast<int>(walks_.size()) || bars.last_bar + 1 != static_cast<int>(walks_.size()))
        return strategy_marks::walk_exit(bars, in);
    const WalkKey key{true, in.member, in.dir, {in.level}, in.long_periods};
    KeptWalk& k = walks_[static_cast<std::size_t>(in.e0)];
    // A line that broke at a bar the new view reaches breaks there again; one
    // still running at the view's end serves that end only.
    const int last = std::min(in.end_bar, bars.last_bar);
    const bool broke = k.walk.end <= std::min(k.end_bar, bars.last_bar);
    if (!(k.key == key) || !(broke ? k.walk.end <= last : k.end_bar == in.end_bar))
        k = KeptWalk{key, in.end_bar, work()};
    // The check walks it afresh, kept or walked through the kept reads.
    if (check_kept()) {
        const strategy_marks::ExitWalk afresh = strategy_marks::walk_exit(bars, in);
        const auto same = [](const strategy_marks::ExitWalk& a, const strategy_marks::ExitWalk& b) {
            return KeptBits<std::vector<float>>{a.levels} == KeptBits<std::vector<float>>{b.levels} && a.end == b.end &&
                   KeptBits<float>{a.last_level} == KeptBits<float>{b.last_level} && a.warn_bars == b.warn_bars;
        };
        if (!same(afresh, k.walk)) kept_mismatch("the average-price pass's kept exit walks");
    }
    return k.walk;
}

namespace {

template <class Work>
float kept_average(std::vector<float>& kept, int bar, Work&& work) {
    if (bar < 0 || bar >= static_cast<int>(kept.size())) return work();
    float& v = kept[static_cast<std::size_t>(bar)];
    if (std::isnan(v)) v = work();
    else
        check_kept_hit("the average-price pass's kept averages", KeptBits<float>{v},
                       [&] { return KeptBits<float>{work()}; });
    return v;
}

}  // namespace

float CciBarFacts::worked_avg_qty(const ind::ChartBarsView& bars, int n, int bar) {
    const auto work = [&] { return ind::calc_avg_qty(bars, n, bar); };
    if (n != 20 && n != 60) return work();
    return kept_average(averages_[n == 20 ? 0 : 1], bar, work);
}

float CciBarFacts::worked_money_flow(const ind::ChartBarsView& bars, int bar) {
    return kept_average(averages_[4], bar, [&] { return strategy_marks::calc_money_flow(bars, bar, 6); });
}

int CciBarFacts::flow_pivot(const ind::ChartBarsView& b, int bar, int end_bar) {
    const auto work = [&] {
        return strategy_marks::flow_pivot_from(b, bar, end_bar, [&](int k) { return money_flow(b, k); });
    };
    if (bar < 0 || bar >= static_cast<int>(pivots_.size())) return work();
    FlowPivot& k = pivots_[static_cast<std::size_t>(bar)];
    // A bar three or more before both ends reads neither.
    const bool serves = k.end_bar >= 0 && (k.end_bar == end_bar || bar <= std::min(k.end_bar, end_bar) - 3);
    if (!serves) k = {end_bar, work()};
    else check_kept_hit("the average-price pass's kept flow pivots", k.flag, work);
    return k.flag;
}

float CciBarFacts::worked_avg_close(const ind::ChartBarsView& bars, int n, int bar) {
    const auto work = [&] { return ind::calc_avg_close(bars, n, bar); };
    if (n != 15 && n != 20) return work();
    return kept_average(averages_[n == 15 ? 2 : 3], bar, work);
}

CciReadMarks cci_read_marks(const CciMarks& m) {
    return {{m.sig_rows}, m.qp_down_bars, m.qp_up_bars,      m.qp_down_count, m.qp_up_count,
            m.mark_list,  m.mark_count,   m.div_sign_by_pos, {m.ma20_slope},  {m.ma20_slope_next},
            m.long_cand,  m.short_cand,   m.code_from,       m.bar_div_code,  m.bar_mark_code};
}

int first_changed_row(const CciKey& a, const CciKey& b) {
    const auto rows = static_cast<std::size_t>(std::min(a.set.rows, b.set.rows));
    const std::size_t columns = col::volume + 1;
    std::size_t first = rows;
    for (std::size_t c = 0; c < columns; ++c) {
        const int at = first_difference(a.columns.value.data() + c * static_cast<std::size_t>(a.set.rows),
                                        b.columns.value.data() + c * static_cast<std::size_t>(b.set.rows),
                                        static_cast<int>(first));
        first = static_cast<std::size_t>(at);
    }
    return static_cast<int>(first);
}

bool same_cci_marks(const CciMarks& a, const CciMarks& b) { return cci_read_marks(a) == cci_read_marks(b); }

bool same_cci_marks_to_take_up(const CciReadMarks& kept, const CciReadMarks& now, bool slope_set) {
    CciReadMarks k = kept;
    for (int r = 90; r < 100; ++r) k.sig_rows.value[r].val3 = now.sig_rows.value[r].val3;
    for (int r = 100; r <= strategy_marks::kKdRow; ++r) k.sig_rows.value[r] = now.sig_rows.value[r];
    if (slope_set) k.ma20_slope = now.ma20_slope, k.ma20_slope_next = now.ma20_slope_next;
    return k == now;
}

}  // namespace chart
