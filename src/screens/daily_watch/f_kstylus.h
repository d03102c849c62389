#pragma once
// F_kstylus "K線型態辨識": the candlestick patterns of kstylus beside each
// stock's day bar. The left side lists bear patterns (kstylus.down, MSF1),
// the right side bull patterns (kstylus.up, MSF2). Each side lists either
// every stock with a pattern on the date of its date button ("篩選日期"), or
// the newest 100 occurrences of the pattern chosen in its box ("K線型態").
// The window opens on both sides by date at kstylus's newest date. A side
// changes only through its own controls; every fill re-reads the tables. A
// click opens the quick view of the row's stock at the row's date, a
// double-click hands the stock to the chart. Nothing is marked or exported.
// A database that cannot be read leaves the side as it was and says so.

#include <functional>
#include <string>
#include <vector>

#include "screens/daily_watch/signal_tables.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace screens::daily_watch {

class F_kstylus : public ui::Form {
public:
    F_kstylus();

    ui::Frame Frame1{*this, "Frame1", "列表選項", {420, 60, 7095, 555}};
    ui::OptionButton Opt1{Frame1, "Opt1", "篩選日期", {180, 210, 1095, 255}};
    ui::CommandButton C_date1{Frame1, "C_date1", "", {1320, 180, 1095, 315}};
    ui::OptionButton Opt2{Frame1, "Opt2", "K線型態", {3000, 210, 1035, 255}};
    ui::ComboBox Cb1{Frame1, "Cb1", {4080, 165, 2355, 300}, ui::ComboStyle::dropdown_list};
    ui::Frame Frame2{*this, "Frame2", "列表選項", {7800, 60, 7095, 555}};
    ui::OptionButton Opt3{Frame2, "Opt3", "篩選日期", {180, 210, 1095, 255}};
    ui::CommandButton C_date2{Frame2, "C_date2", "", {1320, 180, 1095, 315}};
    ui::OptionButton Opt4{Frame2, "Opt4", "K線型態", {3000, 210, 1035, 255}};
    ui::ComboBox Cb2{Frame2, "Cb2", {4080, 165, 2355, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "", {360, 660, 7215, 435}};
    ui::Label Label4{*this, "Label4", "", {7740, 660, 7215, 435}};
    ui::Grid MSF1{*this, "MSF1", {360, 1080, 7215, 8595}};
    ui::Grid MSF2{*this, "MSF2", {7740, 1080, 7215, 8595}};

    void load_bear_by_date() { load_by_date(PatternSide::bear); }
    void load_bull_by_date() { load_by_date(PatternSide::bull); }
    void load_bear_by_kind(const std::string& t) { load_by_kind(PatternSide::bear, t); }
    void load_bull_by_kind(const std::string& t) { load_by_kind(PatternSide::bull, t); }
    void set_grid_head();

protected:
    void Form_Load() override;

private:
    // The controls and colours of one side.
    struct Side {
        ui::Grid& grid;
        ui::OptionButton& by_date;
        ui::OptionButton& by_kind;
        ui::CommandButton& date;
        ui::ComboBox& box;
        ui::Color stock_back;
        ui::Color pattern_color;
        ui::Color date_color;
    };
    Side side(PatternSide s);
    void load_by_date(PatternSide s);
    void load_by_kind(PatternSide s, const std::string& pattern);
    void fill(PatternSide s, const std::function<std::vector<PatternRow>(db::Connection&)>& read, bool by_date);
    void C_date_Click(PatternSide s);
    void by_date_Click(PatternSide s);
    void by_kind_Click(PatternSide s);
    void Cb_Click(PatternSide s);
    void MSF_Click(PatternSide s);
};

}  // namespace screens::daily_watch
