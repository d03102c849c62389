#pragma once
// F_for_stock "外國股市": the foreign stock indices (the three-character
// codes 900 to 999 of stkname), one grid row each with its newest day from
// its own table in user.fan. Read once, when the window loads; at most 50
// indices are listed.

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::market {

inline constexpr std::size_t kMaxForeignIndices = 50;

class F_for_stock : public ui::Form {
public:
    F_for_stock();

    std::vector<std::string> index_names;  // code, U+3000, name

    ui::Label Label1{*this, "Label1", "外 國 股 市 資 訊", {120, 120, 12600, 450}};
    ui::Grid MSF1{*this, "MSF1", {120, 720, 12750, 8850}};

protected:
    void Form_Load() override;
};

}  // namespace screens::market
