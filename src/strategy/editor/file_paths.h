#pragma once
// Paths that the file dialogs and the settings give in drive form
// ("C:\tovek\1218_即時搜尋.sel"), made the files they name on this machine.

#include <stdexcept>
#include <string>

namespace strategy {

// The path in drive form mapped to this machine (platform::native_path);
// any other path (already this machine's) unchanged. A drive form that
// cannot be mapped throws std::runtime_error with the message to show.
std::string native_file(const std::string& path);

}  // namespace strategy
