#pragma once
// The real-time monitor "個股即時監控": a black board of 5 bands of 30 cells
// showing up to 150 stocks from the data server's quote feed, polled once a
// minute while the monitor runs, and two group lists whose stocks are
// underlaid in the list's colour. Problems of a poll (no answer, no data of
// today, bad characters) show in the status line Label1; the monitor keeps
// running and the next poll tries again.
//
// With the exchanges' public data as the data source (sources.inf, read when
// the window loads) the board's stocks and rows come from the exchange's
// real-time quotes instead (live_board.h): the timer looks every second and
// the live quotes ask the next batch of the board's stocks when the pace of
// the program's one request queue allows, only in trading hours; their
// problems (a block, a lost connection) show in the status line until a good
// answer clears them.

#include <optional>
#include <string>
#include <vector>

#include "data/download/page_request.h"
#include "data/monitor/online_feed.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace data {

class F_online : public ui::Form {
public:
    F_online();

    // Feed state.
    std::vector<FeedRow> feed_rows;  // the rows of the last poll that passed the date check
    int feed_count() const { return static_cast<int>(feed_rows.size()); }
    std::string today_ad;
    bool monitor_on = false;
    // The digit table; nothing when the setting could not be read (then
    // digit_table_error says why and the monitor does not start).
    std::optional<FeedDigitTable> feed_digit_table;
    std::string digit_table_error;
    // The board on the exchange's live quotes (see above), and its stocks.
    bool live_source = false;
    std::vector<std::string> live_codes;

    // The codes of the two group lists.
    std::vector<std::string> group1_codes;
    std::vector<std::string> group2_codes;

    ui::Canvas P_main{*this, "P_main", {0, 0, 15195, 10635}};
    ui::CommandButton C_start{P_main, "C_start", "開始", {300, 60, 1035, 315}};
    ui::Label Label1{P_main, "Label1", "", {1560, 120, 2655, 195}};
    ui::Label L_tme{P_main, "L_tme", "12:00:00", {6180, 0, 2535, 435}};
    ui::Shape Shape1{P_main, "Shape1", ui::ShapeKind::rectangle, {9240, 60, 375, 315}};
    ui::ComboBox Cb1{P_main, "Cb1", {9660, 60, 2295, 315}};
    ui::Shape Shape2{P_main, "Shape2", ui::ShapeKind::rectangle, {12300, 60, 375, 315}};
    ui::ComboBox Cb2{P_main, "Cb2", {12720, 60, 2295, 315}};
    ui::Timer Timer2{*this, "Timer2", 60000, false};
    // The page requests of the polls.
    PageRequester Inet1;

    void C_start_Click();
    void Timer2_Timer();
    void Cb1_Click();
    void Cb2_Click();
    // One poll: request, answer, date check, decoding, board.
    void poll_online_feed();
    // The board redrawn from feed_rows without a request.
    void show_online_rows();

    // The status texts of the monitor.
    static constexpr const char* on_text = "個股即時監控功能已開啟.....";
    static constexpr const char* off_text = "個股即時監控功能已停止!!";
    static constexpr const char* not_today_text = "尚無今日資料!!";
    static constexpr const char* bad_data_text = "資料錯誤";
    static constexpr const char* short_answer_text = "即時資料不完整!!";
    static constexpr const char* no_address_text = "網址資料庫錯誤，請聯絡服務人員!!";
    static constexpr const char* no_live_stocks_text = "請選擇類股或概念股，或在自選股清單中加入股票";
    static constexpr int live_look_ms = 1000;  // the timer's look at the live quotes' pace

protected:
    void Form_Load() override;

private:
    void draw_grid(bool clear);
    // after_poll: the level line takes the colour of the record's kind;
    // otherwise it is yellow for every kind.
    void draw_board(bool after_poll);
    void draw_cell(int index, const FeedRow& row, const std::string& name, bool after_poll);
    void fill_group_list(ui::ComboBox& cb, const std::vector<std::string>& concepts);
    void choose_group(ui::ComboBox& cb, std::vector<std::string>& codes);
    // One turn of the live quotes over the board's stocks.
    void poll_live_quotes();
    // live_codes from the group lists (or the working list).
    void choose_live_codes();
    void status(const std::string& text);
};

// Registers F_online.
void register_online_form();

}  // namespace data
