#pragma once
// What the three broker list windows (F_big_mio, F_day_mio, F_mio10buy)
// share beyond their lists: the look (a navy window, white labels and
// option captions, a yellow bold title) and the report of a database that
// cannot be read.

#include <initializer_list>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace reports::broker {

// Navy background; `title` yellow, bold, about 16 point (or `title_size`);
// every label and option button in `captions` white on navy.
void style_broker_window(ui::Form& w, ui::Label& title, std::initializer_list<ui::Control*> captions,
                         double title_size = 15.75);

// Tells the user that mio.fan (or another database) could not be read.
void report_read_failure(const std::exception& e);

}  // namespace reports::broker
