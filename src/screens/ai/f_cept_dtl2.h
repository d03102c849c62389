#pragma once
// F_cept_dtl2 "<group> 行情明細": the latest quotes of the members of one
// concept group, one stock per row, coloured by their move against the
// previous close (close minus change). The chart's concept panel writes the
// members into cept.dat (one quoted "code name/open/high/low/close/volume/
// change/percent" record a line) and opens this window; it reads the file
// once, when it loads. A click on a row hands that row's stock to the chart.
//
// Reading stops at the first record it cannot show (fewer than 8 or more
// than 10 fields, a field that is no number); the rows before it stay. A
// missing file leaves the header row alone.

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::ai {

// The fields of one record, split at every "/" (a trailing "/" gives an
// empty last field).
std::vector<std::string> split_cept_row(const std::string& value);

class F_cept_dtl2 : public ui::Form {
public:
    F_cept_dtl2();

    ui::Grid MSF1{*this, "MSF1", {0, 0, 7845, 6330}};

    void set_grid_head();

protected:
    void Form_Load() override;

private:
    void MSF1_Click();
    bool add_row(const std::string& value);
};

}  // namespace screens::ai
