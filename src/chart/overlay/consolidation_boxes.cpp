// The strategy 4 overlay: consolidation boxes, their breakout marks and stop
// lines.

#include "chart/overlay/consolidation_boxes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/exit_walks.h"
#include "chart/strategy_marks/light_paint.h"
#include "common/numbers.h"
#include "indicators/single.h"
#include "ui/palette.h"

namespace chart {

namespace {

using ind::single;

constexpr int kPlaces = 50;

// The mark of a breakout bar u: a point at the corner in the pane's colour,
// then the glyph in white.
void breakout_mark(ui::Canvas& pane, double x, double y, const char* glyph) {
    pane.pset(x, y);
    pane.set_fore_color(ui::colors::white);
    pane.print_at(x, y, glyph, ui::colors::white);
}

}  // namespace

std::optional<ConsolidationBox> consolidation_box(const OverlayBars& b, int i) {
    const float hi = b.high(i), lo = b.low(i);
    std::array<int, 31> outside{};
    int c = 0;
    int places = 0;
    for (int p = 2;; ++p) {
        // A run of more places than the look-back holds is no box.
        if (p > kPlaces) return std::nullopt;
        // Before the first bar (row 0 holds none) no bar is inside: the
        // series' start ends a run as two outside bars do.
        const int k = i - p + 1;
        const bool inside = k >= 1 && [&] {
            const float h = b.high(k), l = b.low(k);
            return (h < hi || l < hi) && (h > lo || l > lo);
        }();
        if (inside) continue;
        outside.at(static_cast<std::size_t>(++c)) = p;
        if (outside[static_cast<std::size_t>(c - 1)] == p - 1) {
            places = p - 2;
            break;
        }
    }
    int inside = places;
    for (int n = 1; n <= c; ++n) inside -= outside[static_cast<std::size_t>(n)] <= places ? 1 : 0;
    if (inside < 8) return std::nullopt;

    std::array<float, kPlaces> highs{}, lows{};  // place 0 unused; at most kPlaces - 2 bars
    int nb = 0;
    for (int m = 1; m <= places; ++m) {
        if (m == outside[1] || m == outside[2]) continue;
        ++nb;
        highs[static_cast<std::size_t>(nb)] = b.high(i - m + 1);
        lows[static_cast<std::size_t>(nb)] = b.low(i - m + 1);
    }
    for (std::size_t a = 1; a <= 3; ++a) {
        for (std::size_t x = a + 1; x <= static_cast<std::size_t>(nb); ++x) {
            if (highs[a] < highs[x]) std::swap(highs[a], highs[x]);
            if (lows[a] > lows[x]) std::swap(lows[a], lows[x]);
        }
    }
    if (single(double(highs[2]) - lows[2]) > single(double(lows[2]) * 0.0075 * (inside + 1))) return std::nullopt;
    if (single(double(highs[1]) - lows[1]) > single(double(lows[1]) * 0.1)) return std::nullopt;
    return ConsolidationBox{places, inside, highs[3], lows[3]};
}

namespace {

// What the walk of a drawing works with: the window, the view's bars and
// frame, the decisions kept from the drawings before.
//
// A reference bar's box (consolidation_box) reads the highs and lows of
// that bar and of the bars before it, nothing else, and the walk's only
// state from one reference bar to the next is that bar (the next one is the
// bar before it, or places - 2 bars back after a box). So every bar below
// the first row a change reaches keeps its box, and a walk that meets, below
// that row, a reference bar an earlier walk met goes on from there through
// the same bars as that walk did. A change to the newest bar can still move
// every box below it: a box appearing or vanishing there moves the walk's
// next reference bar, and the walk from there may meet no bar the earlier
// walk met. It then works the box of every bar it meets that no walk worked
// before; each bar's box, once worked, is kept for every later walk, so a
// quote that goes back and forth works the newest bar's box alone (and the
// runs that read the newest bar).
//
// A box's run reads the rows after it up to the bar that ends it (e + 1,
// whose close may break out too), or up to the newest worked bar when none
// does, and the exit walks the closes up to the bar that breaks their line,
// or up to end_bar. A run is kept while the rows up to the newest it read
// stay and, for a run that read on to the newest bar, that bar and end_bar
// stay; a run that stopped short of the newest bar holds for any newest bar
// at or past the row it stopped at.
class BoxWalk {
public:
    BoxWalk(f_pan& w, const ChartView& v, const ChartSettings& set, const OverlayFrame& f, const OverlayBars& b,
            KeptBoxSteps& kept)
        : pane_(w.P_main_m),
          v_(v),
          set_(set),
          f_(f),
          b_(b),
          kept_(kept),
          last_(f.last_worked()),
          walk_last_(std::min(v.end_bar, v.last_bar)),
          pitch_(common::round_even(v.bar_width * 112.0)) {}

    // The walk from the newest worked bar down to 8 bars before the first
    // worked one, or to the first bar, each box drawn as it is met.
    void run() {
        for (int i = last_; i >= std::max(f_.start - 8, 1);) {
            KeptBoxBar& k = kept_.bars[static_cast<std::size_t>(i)];
            if (k.state == KeptBoxBar::unknown) {
                const std::optional<ConsolidationBox> box = consolidation_box(b_, i);
                k.found = box.value_or(ConsolidationBox{});
                k.state = box ? KeptBoxBar::box : KeptBoxBar::none;
            }
            if (k.state == KeptBoxBar::none) {
                --i;
                continue;
            }
            box_at(i, k);
            i -= k.found.places - 2;
        }
    }

    // Whether an exit walk was drawn: the legend is refreshed once after the
    // walk (nothing the overlay draws or reads changes what it shows).
    bool walked() const { return walked_; }

private:
    bool run_holds(const KeptBoxBar& k) const {
        if (k.to_end) return k.last == last_ && k.walk_last == walk_last_;
        return k.read_to <= last_ && k.read_to <= walk_last_;
    }

    // The box of reference bar i: its run worked or taken from `k`, then its
    // outline, breakout marks and exit walks.
    void box_at(int i, KeptBoxBar& k) {
        const float top = k.found.top, bottom = k.found.bottom;
        if (!k.ran || !run_holds(k)) {
            k.ran = false;
            k.walks.clear();
            k.e = last_;
            for (int q = i + 1; q <= last_; ++q) {
                const float h = b_.high(q), l = b_.low(q);
                if (!((h < top || l < top) && (h > bottom || l > bottom))) {
                    k.e = q - 1;
                    break;
                }
            }
            k.up = k.down = -1;
            if (k.e < last_) {
                const int e = k.e;
                k.up = b_.close(e) > top ? e : b_.close(e + 1) > top ? e + 1 : -1;
                k.down = b_.close(e) < bottom ? e : b_.close(e + 1) < bottom ? e + 1 : -1;
            }
            k.to_end = k.e == last_;
            k.read_to = k.to_end ? last_ : k.e + 1;
        }
        const int e = k.e;
        if (set_.pan4_mode != 0) {
            const double xi = common::round_even(f_.calc_bar_x(i));
            pane_.box(xi + (e - i + 0.5) * pitch_, f_.calc_price_y(top), xi - (k.found.places - 0.5) * pitch_,
                      f_.calc_price_y(bottom), ui::colors::silver);
        }
        if (e < last_) {
            const float ratio = overlay_ratio_single(double(top) - bottom, bottom);
            const bool tight = ratio <= 0.05f;
            std::size_t walk = 0;
            if (k.up >= 0) {
                breakout_mark(pane_, common::round_even(f_.calc_bar_x(k.up) - 80), f_.calc_price_y(b_.low(k.up)) + 100,
                              "▲");
                exit_walk(k, walk++, e, 1, tight ? bottom : single(top * 0.95));
            }
            if (k.down >= 0) {
                breakout_mark(pane_, common::round_even(f_.calc_bar_x(k.down) - 80),
                              f_.calc_price_y(b_.high(k.down)) - 220, "▼");
                exit_walk(k, walk, e, -1, tight ? top : single(bottom * 1.05));
            }
        }
        if (k.ran) return;
        k.last = last_;
        k.walk_last = walk_last_;
        k.ran = true;
    }

    // The exit walk `n` of the box's run from its last bar e (calc_exit_prc4
    // without its legend refresh), its levels walked or kept.
    void exit_walk(KeptBoxBar& k, std::size_t n, int e, int dir, float stop) {
        walked_ = true;
        if (n == k.walks.size()) {
            const strategy_marks::ExitWalk walk = strategy_marks::walk_exit(
                strategy_marks::view_bars(v_), {.member = strategy_marks::ExitMember::caller_level,
                                                .e0 = e,
                                                .dir = dir,
                                                .level = stop,
                                                .end_bar = v_.end_bar,
                                                .long_periods = v_.period_mode == 2 || v_.period_mode == 3});
            // A line broken at walk.end read the closes up to that bar, one
            // not broken those up to end_bar.
            const bool broken = walk.end <= walk_last_;
            k.read_to = std::max(k.read_to, broken ? walk.end : walk_last_);
            k.to_end = k.to_end || !broken;
            k.walks.push_back({walk.levels, {}});
        }
        KeptBoxWalk& walk = k.walks[n];
        if (walk.levels.empty()) return;
        const ui::Color colour = dir == 1 ? ui::RGB(255, 192, 30) : ui::RGB(45, 150, 255);
        if (walk.segments.empty())
            walk.segments = exit_steps(pane_.scale_width(), pane_.scale_height(), v_, walk.levels, e, colour);
        pane_.set_fore_color(colour);
        pane_.pset(walk.segments.front().x1, walk.segments.front().y1);
        pane_.lines(walk.segments);
    }

    ui::Canvas& pane_;
    const ChartView& v_;
    const ChartSettings& set_;
    const OverlayFrame& f_;
    const OverlayBars& b_;
    KeptBoxSteps& kept_;
    const int last_, walk_last_;
    const double pitch_;
    bool walked_ = false;
};

BoxKey box_key(const ui::Canvas& pane, const ChartView& v, const OverlayBars& b) {
    const int rows = b.last_bar + 1;
    const ind::ChartBarsView& c = b.view;
    const auto column = [&](const ind::SeriesColumn& from) {
        return KeptBits<std::vector<float>>{std::vector<float>(from.data, from.data + rows)};
    };
    return {rows,
            column(c.high),
            column(c.low),
            column(c.close),
            v.period_mode == 2 || v.period_mode == 3,
            {{pane.scale_width(), pane.scale_height(), v.bar_width, v.x_scale, double(v.end_bar), double(v.right_blank),
              v.main_base, v.main_scale}}};
}

// The kept decisions of the bars the rows of `key` leave as they were: a
// bar's box holds while the highs and lows up to it stay, a run while the
// rows up to the newest it read stay (and the walks' limits); the lines are
// laid out again in another geometry. Takes `key`.
void take_up(KeptBoxSteps& kept, BoxKey key) {
    const BoxKey& k = kept.key;
    const int rows = key.rows;
    const int shared = std::min(rows, k.rows);
    const auto first_changed = [&](const KeptBits<std::vector<float>> BoxKey::*column) {
        return first_difference((k.*column).value.data(), (key.*column).value.data(), shared);
    };
    const int ranges = std::min(first_changed(&BoxKey::high), first_changed(&BoxKey::low));
    const int changed = std::min(ranges, first_changed(&BoxKey::close));
    const bool walks_hold = key.long_periods == k.long_periods;
    const bool lines_hold = key.geometry == k.geometry;
    kept.bars.resize(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        KeptBoxBar& bar = kept.bars[static_cast<std::size_t>(i)];
        if (i >= ranges) {
            bar = {};
            continue;
        }
        if (!bar.ran) continue;
        if (bar.read_to >= changed || !walks_hold) {
            bar.ran = false;
            bar.walks.clear();
        } else if (!lines_hold) {
            for (KeptBoxWalk& walk : bar.walks) walk.segments.clear();
        }
    }
    kept.key = std::move(key);
}

// Whether each decision `kept` would have taken up is the one the walk
// made afresh: a bar's box, and a run that holds for the newest worked bar
// `last` and the walks' newest bar `walk_last` with its exit walks.
bool same_decisions(const KeptBoxSteps& kept, const KeptBoxSteps& afresh, int last, int walk_last) {
    const std::size_t n = std::min(kept.bars.size(), afresh.bars.size());
    for (std::size_t i = 0; i < n; ++i) {
        const KeptBoxBar &k = kept.bars[i], &a = afresh.bars[i];
        if (k.state == KeptBoxBar::unknown || a.state == KeptBoxBar::unknown) continue;
        if (k.state != a.state || !same_bits(k.found, a.found)) return false;
        const bool holds =
            k.to_end ? k.last == last && k.walk_last == walk_last : k.read_to <= last && k.read_to <= walk_last;
        if (!k.ran || !a.ran || !holds) continue;
        if (k.e != a.e || k.up != a.up || k.down != a.down || k.walks.size() != a.walks.size()) return false;
        for (std::size_t w = 0; w < k.walks.size(); ++w) {
            const KeptBoxWalk &x = k.walks[w], &y = a.walks[w];
            if (!same_bit_values(x.levels, y.levels)) return false;
            if (!x.segments.empty() && !y.segments.empty() && x.segments != y.segments) return false;
        }
    }
    return true;
}

}  // namespace

void draw_consolidation_boxes(f_pan& w, const ChartView& v, const ChartSettings& set, ChartWork& work, float main_scale,
                              float main_base) {
    const OverlayFrame f = overlay_frame(w.P_main_m, v, main_scale, main_base);
    const OverlayBars b = overlay_bars(v);
    KeptBoxSteps& kept = work.kept_overlays.get().boxes;
    BoxKey key = box_key(w.P_main_m, v, b);
    // Checked: the walk works afresh, then is held to what it would have taken.
    std::optional<KeptBoxSteps> check;
    if (check_kept()) {
        check.emplace(std::exchange(kept, KeptBoxSteps{}));
        take_up(*check, key);
    }
    take_up(kept, std::move(key));
    BoxWalk walk(w, v, set, f, b, kept);
    try {
        walk.run();
    } catch (...) {
        if (walk.walked()) refresh_exit_legend(w, set, v, work);
        throw;
    }
    if (walk.walked()) refresh_exit_legend(w, set, v, work);
    if (check && !same_decisions(*check, kept, f.last_worked(), std::min(v.end_bar, v.last_bar)))
        kept_mismatch("strategy 4's kept boxes and runs");
}

}  // namespace chart
