#pragma once
// The next-day index commentary ("大盤研判"). The chart's button C_000_ana
// turns the chart into an outlook board for the listed-market index: the
// chart shows "000" with the view ending at the latest trading day, the
// traffic light runs in commentary mode (light_mode -1, which makes the
// drawer set the five result flags for ana_date), and the board F_000_ana
// opens on top. show_index_comment then fills the board: monitor lines,
// signals, the day's selection-signal counts and turning force, the close
// against its 24-, 72-, 144- and 288-day averages, the speculation index of
// the day and the day before, the data server's note, and the recommendation
// of comment_rules.h. The second press closes the board.
//
// The run reads user.fan table "000" (stk_date, stk_c, sugest, h1_u, h1_d)
// before anything is drawn (read_index_comment()); the board is filled from
// what was read. A failing read ends the filling quietly where it needed
// what was not read: what it had filled stays, the other values keep what
// they showed.
//
// The latest trading day stays a date_key in the chart's last_data_date (the
// day's event tags and the loaders look it up in that form); the board and
// ana_date get its screen form.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ui/types.h"

namespace db {
class Connection;
}

namespace chart {

class f_pan;
struct ChartSettings;
struct ChartShared;
struct ChartState;
struct ChartView;

// The run's kept values: the speculation index and close of rows 1..100
// (ana_sugest, ana_close; rows a run does not read keep earlier values) and
// the number of the last rule chosen (ana_rule_no, read by the F2 export).
struct IndexCommentState {
    std::array<float, 101> ana_sugest{};
    std::array<float, 101> ana_close{};
    int ana_rule_no = 0;
};
IndexCommentState& index_comment_state();

// "B30517" -> "1130517"; a six-digit key, or a text that is no key, stays
// as it is.
std::string comment_screen_date(const std::string& key);
// "1130517" -> "B30517"; a six-digit date, or a text that is no date, stays
// as it is.
std::string comment_date_key(const std::string& date);

// The figures of the rows of "000" dated `key` or earlier, newest first.
struct CommentRows {
    int rows = 0;  // rows read, at most 289
    float c1 = 0, s1 = 0;
    std::optional<float> s2, s3;
    // Int of the mean close of rows 1..N and of rows 2..N+1, N = 24, 72, 144,
    // 288; 0 when the table has too few rows.
    std::array<float, 4> avg{}, prev_avg{};
};
inline constexpr std::array<int, 4> kCommentAverageDays = {24, 72, 144, 288};

// Reads the rows into `st` (rows 1..100) and the figures. Throws db::Error.
CommentRows read_comment_rows(db::Connection& user, const std::string& key, IndexCommentState& st);
// h1_u and h1_d of the row dated exactly `key`; 0 and 0 without one.
std::pair<int, int> read_day_signal_counts(db::Connection& user, const std::string& key);

struct CommentCaption {
    std::string text;
    ui::Color color = 0;
};
CommentCaption light_caption(int bull_line, int bear_line);
CommentCaption cci_caption(int long_signal, int short_signal, int bull_line, int bear_line);
CommentCaption chip_caption(int level, int bull_line, int bear_line);
std::string turning_caption(int force, int u, int d);
// Average i (0..3: month, quarter, half-year, year line) against close c1.
CommentCaption average_caption(int i, float avg, float prev_avg, float c1);
CommentCaption today_sug_caption(float s1, std::optional<float> s2, bool fall);
CommentCaption yesterday_sug_caption(std::optional<float> s2);

// The reader of the data server's note of a date (screen form); without one
// the board's note stays empty.
void set_comment_note_reader(std::function<std::string(const std::string& date)> reader);

// What the board is filled from, as far as the read of ana_date's rows came
// (the rows first, then the day's signal counts). Reading the rows keeps
// their speculation index and close in index_comment_state().
struct IndexCommentRows {
    std::optional<CommentRows> rows;
    std::optional<std::pair<int, int>> counts;
};
IndexCommentRows read_index_comment(const ChartShared& shared);

// Fills the open board for ana_date from rows; does nothing while the board
// is closed. Opens no database.
void show_index_comment(f_pan& w, const ChartShared& shared, const IndexCommentRows& rows);

// The chart's button C_000_ana: the first press turns the chart to the
// index ending at the latest trading day, the light to commentary mode and
// opens the board; the second press puts the light back and closes it.
void toggle_index_board(f_pan& w, ChartState& s);

}  // namespace chart
