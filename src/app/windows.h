#pragma once
// Registers the windows of the application shell with the window registry
// (ui::register_form), each under its own name: MDIForm1, F_version, F_anno,
// F_book, F_site, F_debug, F_monview, F_save_stock, F_dir_save. Safe to call
// more than once.

namespace app {

void register_windows();

}  // namespace app
