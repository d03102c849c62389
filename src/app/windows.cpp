#include "app/windows.h"

#include "app/f_anno.h"
#include "app/f_book.h"
#include "app/f_debug.h"
#include "app/f_dir_save.h"
#include "app/f_monview.h"
#include "app/f_save_stock.h"
#include "app/f_sel_stock.h"
#include "app/f_site.h"
#include "app/f_version.h"
#include "app/give_back.h"
#include "app/mdi_form1.h"
#include "data/compact/f_fix.h"
#include "data/download/f_download.h"
#include "data/maintain/f_db_maintain.h"
#include "data/monitor/f_online.h"
#include "data/recompute/f_re_count.h"

namespace app {

void register_windows() {
    give_back_when_windows_close();
    ui::register_form<MDIForm1>("MDIForm1");
    ui::register_form<F_version>("F_version");
    ui::register_form<F_anno>("F_anno");
    ui::register_form<F_book>("F_book");
    ui::register_form<F_site>("F_site");
    ui::register_form<F_debug>("F_debug");
    ui::register_form<F_monview>("F_monview");
    ui::register_form<F_save_stock>("F_save_stock");
    ui::register_form<F_dir_save>("F_dir_save");
    register_picker_windows();

    data::register_download_forms();
    data::register_recompute_forms();
    data::register_db_maintain_form();
    data::register_online_form();
    data::register_fix_form();
}

}  // namespace app
