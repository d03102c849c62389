#pragma once
// The floating scan-result window F_ans6 as the real-time scan uses it: the
// window itself is built elsewhere and fills these entry points when it
// loads; while they are empty the scan hands it nothing. F_ans6 hands a row
// it opens back through Multi6Platform::float6.

#include <array>
#include <functional>
#include <string>

#include "ui/types.h"

namespace strategy::platform {

// One cell of a result row: the text shown and its text colour.
struct Ans6Cell {
    std::string text;
    ui::Color fore = ui::RGB(255, 255, 255);
};

// A Show row as the grid shows it: the stock text (code, blank, name) on a
// black background, red when the stock is new this cycle, then six cells.
struct Ans6Row {
    std::string stock;
    bool is_new = false;
    std::array<Ans6Cell, 6> cells;
};

struct Ans6Link {
    std::function<bool()> is_open;                // ans6_open
    std::function<void()> cut_to_header;          // Rows = 1
    std::function<void(const Ans6Row&)> add_row;  // AddItem at the next row, cells and colours
    std::function<void()> close;                  // unloads the window when it is open
};

// The entry points F_ans6 fills.
Ans6Link& ans6_link();

}  // namespace strategy::platform
