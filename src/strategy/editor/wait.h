#pragma once
// The wait between scan passes: window events keep running while it waits.

namespace strategy {

// Waits until more than `seconds` have passed by the platform clock (a wait
// across midnight ends on time) or until run_flag is 0, letting window events
// run meanwhile. It sleeps in the event loop between checks instead of
// spinning. A wait started while run_flag is 0, or of a negative time, ends
// at once without running events.
void wait_secs(double seconds, const int& run_flag);

}  // namespace strategy
