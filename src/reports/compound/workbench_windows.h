#pragma once
// Registers the screening workbench's compound screen "F_multi_sel" with its
// pattern-name dialog "F_save_pattern2", the cross filter "F_cross_filter"
// and the back-tester "F_check_after". Safe to call more than once.

namespace reports {

void register_workbench_windows();

}  // namespace reports
