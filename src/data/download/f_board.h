#pragma once
// The announcement board "站務公告": the data server's announcement page,
// fetched once right after the window opens and shown as dated messages in
// a three-column grid. It closes as soon as another window of the program
// becomes active.

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/timer.h"

namespace data {

class F_board : public ui::Form {
public:
    F_board();

    // The cells of the page (odd positions dates, even ones messages).
    std::vector<std::string> board_cells;
    int board_cell_count = 0;

    ui::Grid MSF1{*this, "MSF1", {0, 0, 9600, 4440}};
    ui::Label Label1{*this, "Label1", "標示欄　★表示重要訊息　〒表示私人訊息", {120, 4500, 9360, 300}};
    ui::Timer Timer1{*this, "Timer1", 0, false};

    // Downloads the page into tmp.txt of root_dir and reads its cells; a
    // failed download leaves no cell.
    void fetch_board_page(const std::string& url);
    // Reads tmp.txt into board_cells.
    void show_board_cells();
    // The page address: the setting, else the data server's board page.
    static std::string board_url();

protected:
    void Form_Load() override;
    void Form_Deactivate() override;

private:
    void Timer1_Timer();
    void fill_grid();
};

}  // namespace data
