#include "screens/support/sr_series.h"

#include <algorithm>

#include "common/dates.h"
#include "common/numbers.h"
#include "data/db/names.h"
#include "indicators/single.h"

namespace screens::support {

namespace {

int week_number(std::string_view key) {
    const auto d = common::date_from_key(key);
    return d ? common::week_of_year(*d) : 0;
}

void store(SrBar& slot, double change, double open, double high, double low, double close, double volume) {
    slot[col_change] = ind::single(change);
    slot[col_open] = ind::single(open);
    slot[col_high] = ind::single(high);
    slot[col_low] = ind::single(low);
    slot[col_close] = ind::single(close);
    slot[col_volume] = ind::single(volume);
}

}  // namespace

float sr_date_number(std::string_view key) { return ind::single(common::date_number_from_key(key).value_or(0)); }

bool SrSeriesBuilder::add(const SrDayRow& row) {
    const int week = week_number(row.date);
    const float date = sr_date_number(row.date);
    if (!started_) {
        started_ = true;
        week_no_ = week;
        close_ = row.close;
        high_ = 0;
        low_ = 999999;
        volume_ = 0;
        s_.week_bars[kSrSlots][col_date] = date;
    }

    // A new week: the one gathered so far is complete.
    bool weeks_just_full = false;
    if (week_next_ >= 1 && week != week_no_) {
        const double change = common::round_even((close_ - row.close) * 100) / 100;
        store(s_.week_bars[week_next_], change, open_, high_, low_, close_, volume_);
        --week_next_;
        s_.week_bars[week_next_][col_date] = date;
        weeks_just_full = week_next_ < 1;
        week_no_ = week;
        high_ = row.high;
        low_ = row.low;
        close_ = row.close;
        volume_ = 0;
    }

    if (day_next_ >= 1) {
        SrBar& slot = s_.day_bars[day_next_];
        store(slot, row.change, row.open, row.high, row.low, row.close, row.volume);
        slot[col_date] = date;
        s_.day_hi = std::max(s_.day_hi, slot[col_high]);
        s_.day_lo = std::min(s_.day_lo, slot[col_low]);
        s_.day_vol_max = std::max(s_.day_vol_max, slot[col_volume]);
        --day_next_;
    }

    open_ = row.open;
    high_ = std::max(high_, row.high);
    low_ = std::min(low_, row.low);
    volume_ += row.volume;
    if (!weeks_just_full) {
        s_.week_hi = std::max(s_.week_hi, ind::single(row.high));
        s_.week_lo = std::min(s_.week_lo, ind::single(row.low));
        s_.week_vol_max = std::max(s_.week_vol_max, ind::single(volume_));
    }
    return day_next_ >= 1 || week_next_ >= 1;
}

SrSeries SrSeriesBuilder::finish(std::string code) {
    // The week the history ends in has no earlier close to compare with.
    if (started_) {
        store(s_.week_bars[week_next_], close_ - open_, open_, high_, low_, close_, volume_);
        s_.week_count = kSrSlots - std::max(week_next_, 1) + 1;
    }
    s_.day_count = kSrSlots - day_next_;
    s_.loaded_code = std::move(code);
    return s_;
}

SrSeries load_stk_bars(db::Connection& user, const std::string& code) {
    auto r = user.query("select stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty from " + db::quote_name(code) +
                        " where stk_date >= '800000' order by stk_date desc");
    SrSeriesBuilder b;
    while (r.next()) {
        const SrDayRow row{r.text(0), r.real(1), r.real(2), r.real(3), r.real(4), r.real(5), r.real(6)};
        if (!b.add(row)) break;
    }
    return b.finish(code);
}

}  // namespace screens::support
