#include "screens/ai/ai_pick_list.h"

#include <algorithm>

#include "common/format.h"
#include "common/strings.h"

namespace screens::ai {

namespace {

constexpr int kSides[] = {1, -1};

ListedPick listed(const remote::PickRow& row, StockNames& names) {
    ListedPick p;
    p.stk_date = common::trim(row.stk_date);
    p.stk_no = common::trim(row.stk_no);
    p.name = names.name_of(p.stk_no);
    p.in_prc = common::single_text(row.in_prc);
    p.out_prc = common::single_text(row.out_prc);
    p.ps = common::trim(row.ps);
    p.line = pick_line(row, p.name);
    return p;
}

}  // namespace

void AiPickList::add(int side, ListedPick p, const LineAdded& added) {
    auto& list = side_picks_[static_cast<std::size_t>(side)];
    if (list.size() >= kMaxPicks) return;
    list.push_back(std::move(p));
    if (added) added(side, list.back());
}

bool AiPickList::seen(const std::string& code) const {
    return std::find(seen_codes_.begin(), seen_codes_.end(), code) != seen_codes_.end();
}

remote::Status AiPickList::load(const Reader& read, StockNames& names, const LineAdded& added) {
    new_pick_ = false;
    return first_load_ ? first(read, names, added) : refresh(read, names, added);
}

remote::Status AiPickList::first(const Reader& read, StockNames& names, const LineAdded& added) {
    std::array<std::vector<remote::PickRow>, 2> rows;
    for (int side = 0; side < 2; ++side) {
        auto r = read(kSides[side], std::nullopt);
        if (!r) return r.failure();
        rows[static_cast<std::size_t>(side)] = std::move(r).value();
    }
    first_load_ = false;
    seen_codes_.clear();
    for (int side = 0; side < 2; ++side) {
        side_picks_[static_cast<std::size_t>(side)].clear();
        auto& kept = kept_picks_[static_cast<std::size_t>(side)];
        kept.clear();
        for (const remote::PickRow& row : rows[static_cast<std::size_t>(side)]) {
            ListedPick p = listed(row, names);
            if (p.stk_date < pick_day_ && kept.size() < kMaxPicks) kept.push_back(p);
            add(side, std::move(p), added);
        }
        for (const ListedPick& p : side_picks_[static_cast<std::size_t>(side)]) {
            if (p.stk_date < pick_day_) break;
            if (p.stk_date == pick_day_ && seen_codes_.size() < kMaxPicks) seen_codes_.push_back(p.stk_no);
        }
    }
    return remote::done();
}

remote::Status AiPickList::refresh(const Reader& read, StockNames& names, const LineAdded& added) {
    for (int side = 0; side < 2; ++side) {
        auto rows = read(kSides[side], pick_day_);
        if (!rows) return rows.failure();
        side_picks_[static_cast<std::size_t>(side)].clear();
        std::vector<std::string> day_codes;
        for (const remote::PickRow& row : *rows) {
            ListedPick p = listed(row, names);
            if (!seen(p.stk_no)) {
                p.line += kNewPickMark;
                new_pick_ = true;
            }
            day_codes.push_back(p.stk_no);
            add(side, std::move(p), added);
        }
        for (const ListedPick& p : kept_picks_[static_cast<std::size_t>(side)]) add(side, p, added);
        for (const std::string& code : day_codes)
            if (!seen(code) && seen_codes_.size() < kMaxPicks) seen_codes_.push_back(code);
    }
    return remote::done();
}

std::vector<std::string> AiPickList::export_stocks(int side) const {
    std::vector<std::string> out;
    for (const ListedPick& p : side_picks(side)) out.push_back(p.stk_no + " " + p.name);
    return out;
}

}  // namespace screens::ai
