#pragma once
// The recomputation dialog F_re_count ("技術資料重算"): the 23 items with their
// check boxes and parameter boxes, the date range and the start button. The
// start button runs data::RecomputeRun over the range, reading the items
// again for every share; a running recomputation is stopped with C_stop or by
// closing the window (after the user's Yes).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "indicators/recompute_options.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace data {

class RecomputeRun;

class F_re_count : public ui::Form {
public:
    F_re_count();
    ~F_re_count() override;

    // The controls of one item: Chk_<suffix>, T_<suffix>(0..m), L_<suffix>(0..n).
    struct Item {
        std::unique_ptr<ui::CheckBox> Chk;
        std::vector<std::unique_ptr<ui::TextBox>> T;
        std::vector<std::unique_ptr<ui::Label>> L;
    };
    Item& item(ind::RcItemId id) { return items_[static_cast<std::size_t>(id)]; }
    ui::CheckBox& Chk(ind::RcItemId id) { return *item(id).Chk; }
    ui::TextBox& T(ind::RcItemId id, int index) { return *item(id).T.at(static_cast<std::size_t>(index)); }
    ui::Label& L(ind::RcItemId id, int index) { return *item(id).L.at(static_cast<std::size_t>(index)); }

    // The items as the controls hold them now.
    ind::RcOptions options() const;
    // The range as handed to the run: a caption of 7 characters (ROC year 100
    // on, from the date picker) becomes its date_key, others are used as they are.
    static std::string caption_to_date_key(const std::string& caption);

    ui::Label Label_date{*this, "Label_date", "處理日期", {120, 165, 840, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {990, 90, 1095, 375}};
    ui::Label Label_to{*this, "Label_to", "~", {2130, 165, 195, 255}};
    ui::CommandButton C_date2{*this, "C_date2", "", {2370, 90, 1095, 375}};
    ui::CommandButton C_ok{*this, "C_ok", "開始重算", {3600, 90, 1215, 375}};
    ui::Label L_percent{*this, "L_percent", "", {4920, 165, 555, 255}};
    ui::ProgressBar PB1{*this, "PB1", {5520, 120, 4980, 300}};
    // Shown while a run is going on: ends it after the share it is working on.
    ui::CommandButton C_stop{*this, "C_stop", "停止重算", {10620, 90, 1215, 375}};

    void C_ok_Click();
    void C_date_Click();
    void C_date2_Click();
    void C_stop_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void Chk_Click(ind::RcItemId id);
    void T_Change(ind::RcItemId id, int index);
    void pick_date(ui::CommandButton& button);
    void show_progress(int done, int total);
    void build_items();

    // The frames hold the items' controls: declared first, destroyed last.
    std::vector<std::unique_ptr<ui::Frame>> frames_;
    std::array<Item, ind::rc_item_count> items_;
    RecomputeRun* run_ = nullptr;  // the run started by C_ok, while it goes on
};

// Registers the window by its name "F_re_count" (once).
void register_recompute_forms();

}  // namespace data
