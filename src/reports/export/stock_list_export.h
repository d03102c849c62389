#pragma once
// A window's list handed to the shared stock list: entry 0 the first stock,
// entries 1 to n the list (at most the 2000 slots), the entries after it up
// to 1400 emptied; entries above 1400 keep their values.

#include <string>
#include <vector>

namespace reports {

void export_to_stk_list(const std::vector<std::string>& entries);

}  // namespace reports
