#pragma once
// F_repdesk_setup "報表桌面設定": the report-desk settings, shown modally by a
// report window's 設定. It edits repdesk.inf (the background as one colour
// or a picture, the title colour, the colour of the other texts) with a
// preview that stands for a report window at 1/3.5 of its size; 確定 writes
// the file, 取消 leaves it alone. The report window applies the file again
// when the dialog has closed.
//
// A missing file opens the dialog on its design values (neither option,
// white background, yellow title, white texts); a broken one is reported
// and opens the same way. A stored picture path keeps its whole length and
// names the drive of the data folder.

#include <optional>
#include <string>

#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace reports {

class F_repdesk_setup : public ui::Form {
public:
    F_repdesk_setup();

    ui::Frame Frame1{*this, "Frame1", "底色", {120, 120, 2415, 1335}};
    ui::OptionButton Option1{Frame1, "Option1", "單色", {150, 330, 855, 300}};
    ui::CommandButton C_wall1{Frame1, "C_wall1", "", {1140, 300, 1095, 360}};
    ui::OptionButton Option2{Frame1, "Option2", "影像", {150, 855, 855, 300}};
    ui::CommandButton C_wall2{Frame1, "C_wall2", "設定", {1140, 810, 1095, 375}};
    ui::Label Label1{*this, "Label1", "標題顏色", {270, 1650, 975, 255}};
    ui::CommandButton C_title{*this, "C_title", "", {1260, 1590, 1095, 360}};
    ui::Label Label2{*this, "Label2", "文字顏色", {270, 2130, 975, 255}};
    ui::CommandButton C_txt{*this, "C_txt", "", {1260, 2070, 1095, 360}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {240, 2640, 975, 375}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {1380, 2640, 975, 375}};
    ui::Canvas Picture1{*this, "Picture1", {2760, 120, 4095, 2895}};
    ui::Label L_title{Picture1, "L_title", "系統報表標題", {240, 90, 2400, 255}};
    ui::ImageBox Picture2{Picture1, "Picture2", {480, 480, 3195, 1950}};
    ui::Label L_txt{Picture1, "L_txt", "其他文字", {1560, 2535, 975, 255}};
    ui::ImageBox P_back{*this, "P_back", {0, 0, 0, 0}};
    ui::Timer Timer1{*this, "Timer1", 100, true};

    // "redraw" while the timer is to repaint the preview.
    std::string preview_redraw;
    // False until the first click of 影像.
    bool wall_click_armed = false;

    void Option1_Click();
    void Option2_Click();
    void C_wall1_Click();
    void C_wall2_Click();
    void C_title_Click();
    void C_txt_Click();
    void Picture1_Paint();
    void Timer1_Timer();
    void C_ok_Click();
    void C_cancle_Click();

protected:
    void Form_Load() override;

private:
    // The colour dialog, starting from the colour last chosen in it.
    std::optional<ui::Color> pick_color();
    void load_back_picture();

    std::optional<ui::Color> cd1_color_;
};

}  // namespace reports
