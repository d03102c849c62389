#include "app/give_back.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QPixmapCache>

#include "data/db/connection.h"
#include "platform/resident.h"
#include "ui/form.h"

namespace app {

void give_back_closed_windows_memory() {
    db::close_idle_connections_not_warmed();
    db::release_idle_caches();
    platform::drop_font_file_pages();
    QPixmapCache::clear();
    give_back_freed_heap();
}

void give_back_freed_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void give_back_when_windows_close() {
    ui::set_after_windows_destroyed(give_back_closed_windows_memory);
    ui::set_after_window_opened(give_back_freed_heap);
}

}  // namespace app
