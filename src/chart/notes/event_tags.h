#pragma once
// The key-info panel P_info: the event tags of the shown stock on the latest
// trading day (last_data_date), read from the day's row of comb.fan's wise
// table joined with alldata, and the margin and short-sale notices of its div
// rows. Each tag whose item is switched on and whose condition holds takes
// one line, in the fixed order of the tag table, in the colour of its item's
// level (tools/info_items.h). Line n starts at (80, 30 + 220 n), below the
// header band (0, 0)-(2000, 240) with the title "重要資訊".
//
// The rows are read before the panel is drawn (read_event_tags(), by the
// load or the button that shows the panel, ahead of any drawing of theirs);
// the drawing takes what was read and opens no database.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/db/value.h"

namespace chart {

class f_pan;
struct ChartSettings;
struct ChartShared;
struct ChartWork;

// A day row: a column read by name; a column the row lacks reads as Null.
using TagColumn = std::function<db::Value(const std::string& column)>;
// A notice query: the first div date on or after the day whose flag column
// is "1"; nothing when none.
using NoticeQuery = std::function<std::optional<std::string>(const std::string& flag)>;

// One line of the panel: its colour item and text.
struct TagLine {
    int item = 0;
    std::string text;
};

// The lines of a day row under the switches, thresholds and notices.
std::vector<TagLine> event_tag_lines(const ChartSettings& s, const TagColumn& col, const NoticeQuery& notices);

// Starts line info_line_count + 1 of the panel in item's level colour.
void add_info_line(f_pan& w, ChartWork& work, const ChartSettings& settings, int item);

// What the panel is drawn from: the shown stock's row of last_data_date in
// comb.fan (wise joined with alldata) and, when its stop_mark is not empty,
// the notice dates of the four notice flags. A failed read is kept with what
// was read before it, for the drawing to report.
struct EventTagRows {
    bool opened = false;                                        // comb.fan was opened
    std::optional<std::map<std::string, db::Value>> row;        // nothing: no row of the day (or not read)
    std::map<std::string, std::optional<std::string>> notices;  // by flag column, those read
    std::string failure;                                        // why the read stopped; empty when it did not
};
EventTagRows read_event_tags(const ChartShared& shared);

// Clears the panel and writes the tags of rows. A failed read is written to
// the debug log; the panel keeps what it showed when comb.fan could not be
// opened, and is left with its header when a query failed. Opens no database.
void show_event_tags(f_pan& w, ChartWork& work, const ChartSettings& settings, const EventTagRows& rows);

}  // namespace chart
