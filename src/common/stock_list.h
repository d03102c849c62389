#pragma once
// The shared stock list: slot 0 is the stock handed to the chart window
// ("2330  台積電": code, blanks, name); slots 1 to 2000 are the user's working
// list, which ends at the first empty slot; stk_list_pos is the chart's place
// in it.

#include <array>
#include <string>
#include <vector>

#include "common/bounds.h"

namespace common {

struct StockList {
    std::array<std::string, kStockListSlots> stk_list;
    int stk_list_pos = 0;

    // The entries of slots 1, 2, ... up to the first empty slot.
    std::vector<std::string> entries() const;
    // Slots 1 on become the entries (at most 2000 are taken); the slots after
    // them are emptied. Slot 0 and stk_list_pos are left alone.
    void set_entries(const std::vector<std::string>& list);
};

// The program's one shared stock list.
StockList& stock_list();

}  // namespace common
