#pragma once
// The compaction window "資料庫最佳化重整": six check boxes, one per database,
// and a start button that closes the data windows and compacts the checked
// databases one after the other (data/compact/compact_db.h). A run that
// fails keeps the window open with the databases finished so far marked
// done, so the next press goes on with the rest.

#include <array>
#include <memory>

#include "data/compact/compact_db.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace data {

class F_fix : public ui::Form {
public:
    F_fix();

    // A database compacted in this opening of the window.
    std::array<bool, 6> fix_done{};

    std::array<std::unique_ptr<ui::Label>, 8> notice;
    std::array<std::unique_ptr<ui::CheckBox>, 6> chk;
    std::array<std::unique_ptr<ui::Label>, 6> L_chk;
    ui::Label Label9{*this, "Label9", "請勾選資料庫選項", {240, 4920, 5520, 300}};
    ui::CommandButton C_start{*this, "C_start", "開始執行", {2160, 5340, 1680, 420}};

    void chk_Click(int index);
    void C_start_Click();

protected:
    void Form_Load() override;
};

// The windows a compaction run closes first, in order (the chart window last).
extern const std::array<const char*, 40> fix_closed_windows;

// Registers F_fix.
void register_fix_form();

}  // namespace data
