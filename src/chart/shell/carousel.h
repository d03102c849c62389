#pragma once
// The carousel: the chart steps through the stock list (stk_list) at a
// chosen interval (C_loop, Timer3). The AI selection drives the same timer.

#include <string>

namespace chart {

// The interval typed into the carousel's input box: whole seconds from 1 to
// 32 (the timer takes at most 32,767 ms). `cancelled` for an empty answer
// (the box's Cancel); otherwise `problem` says why an answer is refused.
struct CarouselAnswer {
    int seconds = 0;
    bool cancelled = false;
    std::string problem;
    bool ok() const { return !cancelled && problem.empty(); }
};
CarouselAnswer read_carousel_seconds(const std::string& answer);

}  // namespace chart
