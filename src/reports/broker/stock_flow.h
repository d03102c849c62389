#pragma once
// The stock broker-flow data of F_mio_sn without windows: the 40 day slots
// of a stock, the ranking of its brokers over the last three broker-data
// days, their daily and running nets placed by date under the day slots,
// the re-basing on a base day and the scales and grid steps of the panes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/db/connection.h"

namespace reports::broker {

inline constexpr int kSnDays = 40;      // day slots 1..40, 40 the newest
inline constexpr int kSnBrokers = 60;   // broker slots 1..60
inline constexpr int kSnRankMax = 200;  // brokers entering the ranking

struct SnDay {
    float diff = 0, o = 0, h = 0, l = 0, c = 0, qty = 0;
    std::string date;  // empty: the slot holds no day
};
using SnDays = std::array<SnDay, kSnDays + 1>;  // index 0 unused

// Running nets by broker slot and day slot, both counted from 1.
using SnNets = std::array<std::array<std::int64_t, kSnDays + 1>, kSnBrokers + 1>;

struct SnCalendar {
    std::string from_date;  // the 40th newest date of 2330, or its oldest
    std::string rank_date;  // the third newest; empty with fewer than three
};
SnCalendar read_sn_calendar(db::Connection& mio);

struct RankEntry {
    int m_no = 0;
    std::int64_t total = 0;
};
// Puts the largest totals first at positions 0..59 by exchanging an entry
// with each later one whose total is strictly larger (the order the window
// has always shown for equal totals).
void sort_ranking(std::vector<RankEntry>& list);
// m_buy + m_sale per broker (m_no 0 left out) from `rank_date` on, by broker
// number, at most 200; sorted. No broker table: an empty ranking.
std::vector<RankEntry> read_ranking(db::Connection& mio, const std::string& stk_no, const std::string& rank_date);

// The stock's days from `from_date` on, newest in slot 40; slots without a
// day stay empty. No day table: every slot empty.
SnDays read_sn_days(db::Connection& user, const std::string& stk_no, const std::string& from_date);

// Daily nets of the ranked brokers (`ranked`[b - 1] is broker slot b) put
// under the day slot of the same date, then summed into running nets. Rows
// of a date that no slot holds are left out.
SnNets read_sn_nets(db::Connection& mio, const std::string& stk_no, const std::string& from_date,
                    const std::vector<int>& ranked, const SnDays& days);
// Sums each broker's daily nets into running nets.
void accumulate_nets(SnNets& nets);

// Re-bases every broker slot on `base_day`; returns the extremes over all slots.
struct NetRange {
    std::int64_t max = 0, min = 0;
};
NetRange rebase_nets(SnNets& nets, int base_day);

struct SnScale {
    std::int64_t step = 10;
    double scale = 0;   // twips per net unit
    double step_h = 0;  // grid step in twips
    long zero_y = 0;
};
SnScale sn_scale(NetRange r, double pane_height);

// Grid step of the price pane for a price range.
double price_grid_step(double range);
// Grid step of the volume pane: the leading digit of half the volume range
// in its place (3456 -> 3000); 0 when that half is below 1.
double volume_grid_step(double highest, double lowest);
// The day slot under a mouse x of a pane and the x of the read-out line.
struct BarAt {
    int day;
    long line_x;
};
BarAt bar_at(double x);

// "日　期: 94/12/27" and the other read-out texts.
std::string sn_date_text(const std::string& date);

}  // namespace reports::broker
