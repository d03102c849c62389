#pragma once
// What the three broker list windows (F_big_mio, F_day_mio, F_mio10buy)
// share beyond their lists: the look (a navy window, white labels and
// option captions, a yellow bold title) and the report of a database that
// cannot be read.

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/databases.h"
#include "reports/broker/broker_lists.h"
#include "reports/broker/list_grid.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace reports::broker {

// Navy background; `title` yellow, bold, about 16 point (or `title_size`);
// every label and option button in `captions` white on navy.
void style_broker_window(ui::Form& w, ui::Label& title, std::initializer_list<ui::Control*> captions,
                         double title_size = 15.75);

// Tells the user that mio.fan (or another database) could not be read.
void report_read_failure(const std::exception& e);

// Reads the brokers of mname and puts the distinct dates of `table`, newest
// first, into `dates`; a failure is reported and leaves what was read.
std::vector<Broker> load_brokers_and_dates(ui::ComboBox& dates, std::string_view table);

// One grid and the rows it shows.
struct ListFill {
    ui::Grid& grid;
    std::span<const ListColumn> columns;
    std::function<std::vector<ReportRow>(db::Connection&)> rows;
};
// Fills each grid from its rows, read over one connection to `d`; a failure
// cuts every grid back to its header row and is reported.
void fill_lists(db::Database d, std::initializer_list<ListFill> fills);

}  // namespace reports::broker
