// The volume-price divergences of the main pane.

#include "chart/overlay/qty_prc.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/frame_marks.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/overlay_hooks.h"
#include "common/text_file.h"
#include "indicators/chart_math.h"
#include "indicators/single.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr const char* kFile = "qty_prc.inf";
constexpr int kMaxList = 200;
constexpr float kNoTrough = 9999999;
const std::vector<std::string> kDefaults{"\"15\"", "\"16776960\"", "\"16711808\"", "\"65535\"", "\"16711935\""};

using ind::single;

// A volume record of the window: its volume, price and bar.
struct Record {
    float volume = 0;
    float price = 0;
    int bar = 0;
};

float ma20(const OverlayBars& b, int k) {
    if (k < 0) throw std::out_of_range("mean before row 0");
    return ind::mean_fixed_divisor(b.view.close, 20, k);
}

// Appends bar j to a list; false when the list is full.
bool append(std::array<int, 201>& list, int& count, int j) {
    if (count >= kMaxList) return false;
    list[static_cast<std::size_t>(++count)] = j;
    return true;
}

QtyPrcMark::Ring ring(const OverlayFrame& f, const OverlayBars& b, int j, bool up) {
    QtyPrcMark::Ring r;
    r.x = f.calc_bar_x(j) - 90;
    r.centre_x = f.calc_bar_x(j);
    if (up) {
        r.y = f.calc_price_y(b.low(j)) + 100;
        if (r.y < f.view.height - 400) r.y2 = f.calc_price_y(b.low(j)) + 300;
        r.centre_y = f.calc_price_y(b.low(j)) + 380;
    } else {
        r.y = f.calc_price_y(b.high(j)) - 200;
        if (r.y > 400) r.y2 = f.calc_price_y(b.high(j)) - 380;
        r.centre_y = f.calc_price_y(b.high(j)) - 300;
    }
    return r;
}

void run_qty_prc(const ChartSettings& cfg, const ChartView& view, FrameMarks& m, KeptQtyPrc* kept) {
    std::vector<QtyPrcMark>& drawn = m.qty_prc_paint.marks;
    drawn.clear();
    const QtyPrcSettings set = read_qty_prc_settings();
    const OverlayFrame f = overlay_frame(view, m.pane_width, m.pane_height, view.main_scale, view.main_base);
    if (f.too_wide()) return;
    m.qp_down_count = 0;
    m.qp_up_count = 0;
    const OverlayBars b = overlay_bars(view);
    const bool marks = cfg.qty_prc_on == -1 && cfg.light_on == 0;

    const int last = f.last_worked();
    for (const QtyPrcBar& d :
         kept ? kept_find_qty_prc(*kept, b, f.start, last, set.window) : find_qty_prc(b, f.start, last, set.window)) {
        const int j = d.bar;
        const double x = f.calc_bar_x(j) - 90;
        // The bar's entry, recorded with its first glyph so that a failure
        // later in the bar keeps what it drew.
        QtyPrcMark* mark = nullptr;
        const auto put = [&](std::optional<OverlayGlyph> QtyPrcMark::*side, const OverlayGlyph& g) {
            if (!mark) mark = &drawn.emplace_back();
            mark->*side = g;
        };
        if (d.top > 0) {
            if (!append(m.qp_down_bars, m.qp_down_count, j)) return;
            add_bar_code(m.bar_div_code, j, d.top == 2 ? 20 : 10);
            add_bar_code(m.bar_mark_code, j, 10);
            if (marks)
                put(&QtyPrcMark::top, {x, f.calc_price_y(b.high(j)) - 200, "▼", set.colours[d.top == 2 ? 1 : 0]});
        }
        if (d.bottom < 0) {
            if (!append(m.qp_up_bars, m.qp_up_count, j)) return;
            add_bar_code(m.bar_div_code, j, -d.bottom);
            add_bar_code(m.bar_mark_code, j, 1);
            if (marks)
                put(&QtyPrcMark::bottom, {x, f.calc_price_y(b.low(j)) + 100, "▲", set.colours[d.bottom == -2 ? 3 : 2]});
        }
        if (!mark) continue;
        const bool up = mark->bottom.has_value();
        try {
            if (qty_prc_circle(b, j, up)) mark->ring = ring(f, b, j, up);
        } catch (const std::out_of_range&) {
            // Too few bars before j to judge it.
        }
    }
}

}  // namespace

QtyPrcSettings read_qty_prc_settings() {
    const auto path = data_file(kFile);
    if (!common::file_exists(path.string())) common::write_lines(path.string(), kDefaults);
    const auto items = read_settings_fields(kFile, 5);
    QtyPrcSettings set;
    set.window = settings_int16(items[0], kFile);
    for (std::size_t k = 0; k < set.colours.size(); ++k) set.colours[k] = settings_colour(items[k + 1], kFile);
    return set;
}

namespace {

// The run of find_qty_prc over its bars: only the volumes of the window's
// records restart at each bar; their prices and bars keep their last values.
class QtyPrcWalk {
public:
    // Bar j's divergences (top and bottom 0: none). Out of line, so that a
    // kept run's loop over the bars it takes stays small.
    [[gnu::noinline]] QtyPrcBar bar(const OverlayBars& b, int j, int window) {
        const ind::ChartBarsView& v = b.view;
        const int rows = std::min({v.volume.rows, v.high.rows, v.low.rows, v.close.rows});
        // Rows 0..j all in the columns: read without their checks.
        if (j >= 1 && j < rows) {
            const HeldRows h{v};
            if (window >= 2) {
                records_from_windows(h, j, window);
            } else {
                next_ = -1;
                records_by_scan(h, j, window);
            }
            return finding(h, j);
        }
        next_ = -1;
        records_by_scan(b, j, window);
        return finding(b, j);
    }

    QtyPrcCarry carry() const {
        return {{peak.price, trough.price, peak2.price, trough2.price, float(peak.bar), float(trough.bar),
                 float(peak2.bar), float(trough2.bar)}};
    }
    void take(const QtyPrcCarry& c) {
        Record* records[] = {&peak, &trough, &peak2, &trough2};
        for (std::size_t k = 0; k < 4; ++k) {
            records[k]->price = c.value[k];
            records[k]->bar = static_cast<int>(c.value[k + 4]);
        }
    }

private:
    // The rows of the columns, each known to be there.
    struct HeldRows {
        const ind::ChartBarsView& v;
        float volume(int r) const { return v.volume[r]; }
        float high(int r) const { return v.high[r]; }
        float low(int r) const { return v.low[r]; }
        float close(int r) const { return v.close[r]; }
    };

    // A record's volume restarts at `from`; it then takes the first bar of
    // lo..j - 1 with more (up) or less volume than any before it, with that
    // bar's high (low), and keeps its price and bar when none has.
    template <bool up, class Bars>
    static void most(const Bars& b, Record& r, float from, int lo, int j) {
        float best = from;
        int at = -1;
        for (int k = lo; k <= j - 1; ++k) {
            const float v = b.volume(k);
            const bool beats = up ? v > best : v < best;
            best = beats ? v : best;
            at = beats ? k : at;
        }
        r.volume = best;
        if (at >= 0) r = {best, up ? b.high(at) : b.low(at), at};
    }

    template <class Bars>
    void records_by_scan(const Bars& b, int j, int window) {
        most<true>(b, peak, 0, std::max(j - window + 1, 1), j);
        most<false>(b, trough, kNoTrough, std::max(j - window + 1, 1), j);
        most<true>(b, peak2, 0, std::max(peak.bar + 2, 0), j);
        if (!(peak2.price > peak.price)) peak2.volume = 0;
        most<false>(b, trough2, kNoTrough, std::max(trough.bar + 2, 0), j);
        if (!(trough2.price < trough.price)) trough2.volume = kNoTrough;
    }

    // The bars of the window lo..j - 1 that no later bar of it beats: in
    // bar order, each with at least (up) or at most the volume of every
    // later one. The first of them at or after a bar s of the window is the
    // bar the scan from s takes (the first with the most, or least, volume
    // from s on); a volume that is not a number beats nothing and is left
    // out.
    struct Held {
        int bar;
        float volume;
    };
    struct Window {
        std::vector<Held> bars;
        std::size_t head = 0;
        template <bool up>
        void push(int k, float v) {
            if (std::isnan(v)) return;
            while (bars.size() > head && (up ? bars.back().volume < v : bars.back().volume > v)) bars.pop_back();
            bars.push_back({k, v});
        }
        void drop_before(int lo) {
            while (head < bars.size() && bars[head].bar < lo) ++head;
        }
        const Held* first_from(int s) const {
            for (std::size_t k = head; k < bars.size(); ++k)
                if (bars[k].bar >= s) return &bars[k];
            return nullptr;
        }
    };

    // A record from the window's bars from s on, as most() takes it from
    // `from`.
    template <bool up>
    static void take_held(const HeldRows& h, const Window& w, Record& r, float from, int s) {
        const Held* at = w.first_from(s);
        if (at && (up ? at->volume > from : at->volume < from)) {
            r = {at->volume, up ? h.high(at->bar) : h.low(at->bar), at->bar};
        } else {
            r.volume = from;
        }
    }

    // records_by_scan from the windows' bars, the windows moved on from the
    // bar before (or built again when the walk comes from elsewhere).
    void records_from_windows(const HeldRows& h, int j, int window) {
        const int lo = std::max(j - window + 1, 1);
        if (j != next_ || window != window_) {
            most_ = {};
            least_ = {};
            for (int k = lo; k <= j - 1; ++k) {
                const float v = h.volume(k);
                most_.push<true>(k, v);
                least_.push<false>(k, v);
            }
        } else if (j - 1 >= lo) {
            const float v = h.volume(j - 1);
            most_.push<true>(j - 1, v);
            least_.push<false>(j - 1, v);
        }
        most_.drop_before(lo);
        least_.drop_before(lo);
        next_ = j + 1;
        window_ = window;

        take_held<true>(h, most_, peak, 0, lo);
        take_held<false>(h, least_, trough, kNoTrough, lo);
        // A record that kept an older bar starts the second scan before the
        // window.
        if (const int s = std::max(peak.bar + 2, 0); s >= lo) take_held<true>(h, most_, peak2, 0, s);
        else most<true>(h, peak2, 0, s, j);
        if (!(peak2.price > peak.price)) peak2.volume = 0;
        if (const int s = std::max(trough.bar + 2, 0); s >= lo) take_held<false>(h, least_, trough2, kNoTrough, s);
        else most<false>(h, trough2, kNoTrough, s, j);
        if (!(trough2.price < trough.price)) trough2.volume = kNoTrough;
    }

    template <class Bars>
    QtyPrcBar finding(const Bars& b, int j) const {
        const float v = b.volume(j), h = b.high(j), l = b.low(j), c = b.close(j);
        int top = 0, bottom = 0;
        if (peak2.volume > 0 && v < peak2.volume && h > peak2.price && j - peak2.bar > 1) top = 2;
        else if (peak2.volume == 0 && v < peak.volume && h > peak.price && j - peak.bar > 1) top = 1;
        if (trough2.volume < kNoTrough && v > trough2.volume && l < trough2.price && j - trough2.bar > 1) bottom = -2;
        else if (trough2.volume == kNoTrough && v > trough.volume && l < trough.price && j - trough.bar > 1)
            bottom = -1;
        const float prev = b.close(j - 1);
        if (c == h && c >= single(1.06 * prev)) top = 0;
        if (c == l && c <= single(0.94 * prev)) bottom = 0;
        return {j, top, bottom};
    }

    Record peak, trough, peak2, trough2;
    // The windows of the bar after the last one worked from them (next_).
    Window most_, least_;
    int next_ = -1, window_ = 0;
};

bool found(const QtyPrcBar& d) { return d.top != 0 || d.bottom != 0; }

// Everything kept_find_qty_prc reads besides the run's records.
QtyPrcKey qty_prc_key(const OverlayBars& b, int window) {
    QtyPrcKey key{window, {}};
    const int rows = std::max(b.last_bar + 1, 0);
    std::vector<float>& cols = key.columns.value;
    cols.assign(4 * static_cast<std::size_t>(rows), 0.0f);
    float* out = cols.data();
    for (const ind::SeriesColumn* c : {&b.view.volume, &b.view.high, &b.view.low, &b.view.close}) {
        const int held = std::clamp(c->rows, 0, rows);
        if (held > 0 && c->stride == 1) std::copy_n(c->data, held, out);
        else
            for (int r = 0; r < held; ++r) out[r] = (*c)[r];
        out += rows;
    }
    return key;
}

}  // namespace

std::vector<QtyPrcBar> find_qty_prc(const OverlayBars& b, int start, int last, int window) {
    std::vector<QtyPrcBar> out;
    QtyPrcWalk walk;
    for (int j = start; j <= last; ++j)
        if (const QtyPrcBar d = walk.bar(b, j, window); found(d)) out.push_back(d);
    return out;
}

std::vector<QtyPrcBar> kept_find_qty_prc(KeptQtyPrc& kept, const OverlayBars& b, int start, int last, int window) {
    QtyPrcKey key = qty_prc_key(b, window);
    if (!kept.kept || !(kept.key == key)) {
        kept.bars.assign(static_cast<std::size_t>(std::max(b.last_bar + 1, 0)), {});
        kept.key = std::move(key);
        kept.kept = true;
    }
    std::vector<QtyPrcBar> out;
    QtyPrcWalk walk;
    bool taken = false;
    for (int j = start; j <= last; ++j) {
        const bool in_rows = j >= 0 && j < static_cast<int>(kept.bars.size());
        const QtyPrcCarry before = walk.carry();
        QtyPrcBar d;
        if (in_rows && kept.bars[static_cast<std::size_t>(j)].kept &&
            kept.bars[static_cast<std::size_t>(j)].before == before) {
            const KeptQtyPrc::Bar& k = kept.bars[static_cast<std::size_t>(j)];
            d = k.found;
            walk.take(k.after);
            taken = true;
        } else {
            d = walk.bar(b, j, window);
            if (in_rows) kept.bars[static_cast<std::size_t>(j)] = {true, before, walk.carry(), d};
        }
        if (found(d)) out.push_back(d);
    }
    if (taken)
        check_kept_hit("the volume-price divergences", out, [&] { return find_qty_prc(b, start, last, window); });
    return out;
}

bool qty_prc_circle(const OverlayBars& b, int j, bool up) {
    const double c = b.close(j), m = ma20(b, j);
    const double m1 = ma20(b, j - 1), m5 = ma20(b, j - 5);
    if (up) {
        const bool set_up = c < m && b.close(j - 1) < m1 && b.open(j - 1) < m1 && b.open(j - 5) > m5 &&
                            overlay_ratio(m - c, b.close(j - 1)) < 0.05;
        bool found = false;
        for (int t = j - 6; set_up && !found && t >= j - 10; --t) {
            const double mt = ma20(b, t);
            found = overlay_ratio(double(b.high(t)) - c, c) >= 0.15 ||
                    b.volume(t) >= 2.2 * ind::mean_fixed_divisor(b.view.volume, 20, t) ||
                    overlay_ratio(mt - ma20(b, t - 1), mt) >= 0.002;
        }
        return (set_up && found) || (overlay_ratio(m - c, m) >= 0.2 && b.close(j + 1) < b.high(j));
    }
    const bool set_up = c > m && b.close(j - 1) > m1 && b.open(j - 1) > m1 && b.open(j - 5) < m5 &&
                        overlay_ratio(c - m, b.close(j - 1)) < 0.05;
    bool found = false;
    for (int t = j - 6; set_up && !found && t >= j - 10; --t)
        found = overlay_ratio(c - b.low(t), c) >= 0.15 ||
                b.volume(t) >= 2.2 * ind::mean_fixed_divisor(b.view.volume, 20, t);
    return (set_up && found) || (overlay_ratio(c - m, m) >= 0.2 && b.close(j + 1) > b.low(j));
}

void compute_qty_prc(const ChartDocument&, const ChartSettings& cfg, const ChartView& view, FrameMarks& marks) {
    run_qty_prc(cfg, view, marks, nullptr);
}

void compute_kept_qty_prc(KeptQtyPrc& kept, const ChartSettings& cfg, const ChartView& view, FrameMarks& marks) {
    run_qty_prc(cfg, view, marks, &kept);
}

void paint_qty_prc(ui::Canvas& pane, const ChartView&, const FrameMarks& marks) {
    for (const QtyPrcMark& m : marks.qty_prc_paint.marks) {
        for (const std::optional<OverlayGlyph>& g : {m.top, m.bottom}) {
            if (!g) continue;
            draw_glyph(pane, *g);
            pane.set_fore_color(ui::colors::white);
        }
        if (!m.ring) continue;
        const QtyPrcMark::Ring& r = *m.ring;
        pane.pset(r.x, r.y, ui::colors::white);
        if (r.y2) pane.pset(r.x, *r.y2, ui::colors::white);
        pane.circle(r.centre_x, r.centre_y, 90, ui::colors::magenta);
    }
}
}  // namespace chart
