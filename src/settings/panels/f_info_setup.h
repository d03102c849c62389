#pragma once
// F_info_setup "個股重要資訊": sets up the chart's key-info panel. Each of the
// 101 items has a switch Ch_inf(i) (may the panel show it), a level box
// Cb_info(i) ("多", "空", "注意", "重要": the colour of its line) and, for 34
// items, a threshold field T_info(i); the seven colour buttons C_info(0..6)
// hold the panel's colours. Shown modally by the chart.
//
// Every opening reads now.ifo of the data folder; one that is missing, short
// or holds a record of the wrong kind is told and the window opens with its
// built-in values (every item on, no level, the initial thresholds and
// colours). 回復預設 fills the window from the factory set default.ifo and
// writes nothing. 確定 writes now.ifo (a threshold that is not a number as
// its default) and sets the chart's info_changed to -1; 取消 writes nothing.

#include <array>
#include <memory>
#include <vector>

#include "settings_files/info_settings.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace settings {

class F_info_setup : public ui::Form {
public:
    F_info_setup();

    ui::CheckBox& Ch_inf(int i) { return *ch_inf_.at(std::size_t(i)); }
    ui::ComboBox& Cb_info(int i) { return *cb_info_.at(std::size_t(i)); }
    // Items without a threshold have no field: nullptr.
    ui::TextBox* T_info(int i) { return t_info_.at(std::size_t(i)).get(); }
    ui::CommandButton& C_info(int i) { return *c_info_.at(std::size_t(i)); }

    ui::CommandButton C_default{*this, "C_default", "回復預設", {7260, 7500, 1500, 375}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {7260, 7950, 1500, 375}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {8880, 7950, 1500, 375}};

    void C_default_Click();
    void T_info_KeyPress(int index, int& key_ascii);
    void C_info_Click(int index);
    void C_ok_Click();
    void C_cancle_Click();

    // The settings as the controls hold them (thresholds as typed).
    settings_files::InfoSettings settings() const;
    void show_settings(const settings_files::InfoSettings& s);

protected:
    void Form_Load() override;

private:
    void build_rows();

    // The frames hold the rows: they go last.
    std::vector<std::unique_ptr<ui::Frame>> frames_;
    std::array<std::unique_ptr<ui::CheckBox>, settings_files::kInfoItems> ch_inf_;
    std::array<std::unique_ptr<ui::ComboBox>, settings_files::kInfoItems> cb_info_;
    std::array<std::unique_ptr<ui::TextBox>, settings_files::kInfoItems> t_info_;
    std::array<std::unique_ptr<ui::CommandButton>, settings_files::kInfoColours> c_info_;
    std::vector<std::unique_ptr<ui::Label>> labels_;
};

}  // namespace settings
