#include "radar/min_bars.h"

#include <algorithm>
#include <array>
#include <span>

#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "indicators/recompute_bars.h"
#include "indicators/slot_table_minute_bars.h"
#include "radar/screening_run.h"

namespace radar {

namespace {

// Rows per bar of the count-based periods (0 for a clock period).
constexpr std::array<int, kMinPeriods> kGroupRows{1, 2, 3, 0, 6, 0, 18, 0};

constexpr std::array<int, 14> kOpen20{900, 920, 940, 1000, 1020, 1040, 1100, 1120, 1140, 1200, 1220, 1240, 1300, 1320};
constexpr std::array<int, 5> kOpen60{900, 1000, 1100, 1200, 1300};
constexpr std::array<int, 3> kOpen120{900, 1100, 1300};

std::span<const int> opening_slots(int period) {
    switch (period) {
    case 3: return kOpen20;
    case 5: return kOpen60;
    case 7: return kOpen120;
    default: return {};
    }
}

bool opens_bar(int period, int hhmm) {
    const auto s = opening_slots(period);
    return std::find(s.begin(), s.end(), hhmm) != s.end();
}

// The five-minute period holds places 2..250, the others 1..250.
int max_bars(int period) { return period == 0 ? kMaxBars - 1 : kMaxBars; }

bool flagged(const std::string& flags, int period) {
    return static_cast<std::size_t>(period) < flags.size() && flags[static_cast<std::size_t>(period)] == '1';
}

// Rows read newest first: enough once every flagged period can be full.
class RowNeeds {
public:
    explicit RowNeeds(const std::string& flags) : flags_(flags) {}
    void add(int hhmm) {
        ++rows_;
        for (int p = 0; p < kMinPeriods; ++p)
            if (kGroupRows[static_cast<std::size_t>(p)] == 0 && opens_bar(p, hhmm))
                ++closed_[static_cast<std::size_t>(p)];
    }
    bool enough() const {
        for (int p = 0; p < kMinPeriods; ++p) {
            if (!flagged(flags_, p)) continue;
            const int g = kGroupRows[static_cast<std::size_t>(p)];
            const bool full = g > 0 ? rows_ >= g * max_bars(p) : closed_[static_cast<std::size_t>(p)] >= max_bars(p);
            if (!full) return false;
        }
        return true;
    }

private:
    const std::string& flags_;
    int rows_ = 0;
    std::array<int, kMinPeriods> closed_{};
};

}  // namespace

void build_min_bars(RunState& state, const std::string& min_flags, const ind::Bars& five) {
    state.min_bars.fill(SeriesView());
    const int end = five.size() - 1;
    for (int p = 0; p < kMinPeriods; ++p) {
        if (!flagged(min_flags, p)) continue;
        const int g = kGroupRows[static_cast<std::size_t>(p)];
        const ind::Bars bars = g > 0 ? ind::minute_bars_by_row_groups(five, end, g, max_bars(p))
                                     : ind::minute_bars_by_slot_table(five, end, opening_slots(p), {}, max_bars(p));
        float* base = state.min_buffer.data() + static_cast<std::size_t>(p) * kMinColumns * kPlaces;
        std::fill(base, base + kMinColumns * kPlaces, 0.0f);
        const int n = bars.size();
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const int place = kNewest - (n - 1 - i);
            const std::array<float, kMinColumns> row{bars.volume[u], bars.open[u], bars.high[u], bars.low[u],
                                                     bars.close[u]};
            for (int c = 0; c < kMinColumns; ++c) base[c * kPlaces + place] = row[static_cast<std::size_t>(c)];
        }
        state.min_bars[static_cast<std::size_t>(p)] = SeriesView(base, kMinColumns, kPlaces, 0, n);
    }
}

void load_min_bars(RunState& state, const std::string& min_flags) {
    ind::Bars five;
    if (is_stock_code(state.scan_stk)) {
        auto minuate = db::open_db(db::Database::minuate);
        // A table that cannot be read ends the load with the bars read so far.
        try {
            if (minuate.table_exists(state.scan_stk)) {
                auto r = minuate.query(
                    "select qty, stk_o, stk_h, stk_l, stk_c, stk_hhmm from " + db::quote_name(state.scan_stk) +
                        " where stk_date >= ? and stk_date <= ? order by stk_date desc, stk_hhmm desc",
                    {std::string("800000"), state.scan_date});
                RowNeeds needs(min_flags);
                while (!needs.enough() && r.next()) {
                    ind::Bar b;
                    b.volume = static_cast<float>(r.real(0));
                    b.open = static_cast<float>(r.real(1));
                    b.high = static_cast<float>(r.real(2));
                    b.low = static_cast<float>(r.real(3));
                    b.close = static_cast<float>(r.real(4));
                    b.hhmm = static_cast<int16_t>(r.real(5));
                    needs.add(b.hhmm);
                    five.append(b);
                }
            }
        } catch (const db::Error&) {}
        ind::reverse_bars(five);
    }
    build_min_bars(state, min_flags, five);
}

}  // namespace radar
