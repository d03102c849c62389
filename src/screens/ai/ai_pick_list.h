#pragma once
// The content of the AI pick lists F_ai and F_ai2, without windows: the first
// loading lists every open pick of each side, newest date first; a refresh
// lists the open picks of the window's day, marking those whose code the
// window has not listed before, followed by the older picks the first loading
// kept. Each side holds at most kMaxPicks lines, kept picks and seen codes;
// what lies beyond is left out.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/remote/online_tables.h"
#include "screens/ai/pick_tables.h"

namespace screens::ai {

inline constexpr std::size_t kMaxPicks = 1000;
inline constexpr const char* kNewPickMark = "  *****";

struct ListedPick {
    std::string stk_date, stk_no, name, in_prc, out_prc, ps;
    std::string line;  // as the list shows it
    std::string stock() const { return stk_no + "  " + name; }
};

class AiPickList {
public:
    // Reads the open picks of a side (1 long, -1 short), of one day when a
    // date is given.
    using Reader =
        std::function<remote::Result<std::vector<remote::PickRow>>(int side, const std::optional<std::string>& date)>;
    // Called after each line is added to side 0 (long) or 1 (short).
    using LineAdded = std::function<void(int side, const ListedPick& pick)>;

    explicit AiPickList(std::string pick_day) : pick_day_(std::move(pick_day)) {}

    // The first loading or a refresh, as first_load() says. On a failure the
    // lists hold what was read before it, and the next loading starts again
    // where this one would have.
    remote::Status load(const Reader& read, StockNames& names, const LineAdded& added = {});

    const std::string& pick_day() const { return pick_day_; }
    bool first_load() const { return first_load_; }
    bool new_pick() const { return new_pick_; }
    const std::vector<ListedPick>& side_picks(int side) const { return side_picks_[static_cast<std::size_t>(side)]; }
    // The stocks of a side in list order, "code name" each (the export form).
    std::vector<std::string> export_stocks(int side) const;

private:
    remote::Status first(const Reader& read, StockNames& names, const LineAdded& added);
    remote::Status refresh(const Reader& read, StockNames& names, const LineAdded& added);
    void add(int side, ListedPick p, const LineAdded& added);
    bool seen(const std::string& code) const;

    std::string pick_day_;
    bool first_load_ = true;
    bool new_pick_ = false;
    std::array<std::vector<ListedPick>, 2> side_picks_;
    std::array<std::vector<ListedPick>, 2> kept_picks_;
    std::vector<std::string> seen_codes_;
};

}  // namespace screens::ai
