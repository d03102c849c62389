#pragma once
// F_sel_paper "桌布選擇": chooses the wallpaper picture of a desk. It serves
// the chart desk (wallpaper_for_desk -1: the answer goes to desk_wallpaper and
// to the desk dialog's wallpaper holder) or the report desk (any other value:
// rep_wallpaper). Shown modally; every opening starts afresh.
//
// It opens in the drive and folder remembered in old_path.txt of the data
// folder ("drive","folder" on one line) with the current wallpaper selected
// and previewed; when that file is missing or names a drive or folder that
// is not there it opens in the data folder. A click on a picture file
// previews the part of the picture that covers the desk (14400 x 9900
// twips, from its top-left corner); a file that cannot be read as a picture
// leaves the choice and the preview as they were. 確定 (or a double click on
// a file) takes the chosen picture and writes old_path.txt; it is enabled
// once a picture is chosen. 取消 changes nothing.

#include <string>

#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace settings {

class F_sel_paper : public ui::Form {
public:
    F_sel_paper();

    ui::DriveList Drive1{*this, "Drive1", {240, 120, 2655, 300}};
    ui::FolderList Dir1{*this, "Dir1", {240, 600, 2655, 2190}};
    ui::FileList File1{*this, "File1", {240, 3000, 2655, 3330}};
    ui::Canvas Picture1{*this, "Picture1", {3015, 135, 7845, 6705}};
    ui::ImageBox P_back{*this, "P_back", {0, 0, 0, 0}};
    ui::CommandButton Command1{*this, "Command1", "確定", {240, 6480, 1215, 375}};
    ui::CommandButton Command2{*this, "Command2", "取消", {1680, 6480, 1215, 375}};

    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Picture1_Paint();
    void Command1_Click();
    void Command2_Click();

    // The full path of the picture chosen so far ("" before any).
    const std::string& chosen_path() const { return chosen_; }

protected:
    void Form_Load() override;

private:
    bool serves_chart_desk() const;
    // Shows the drive and folder of old_path.txt; false when the file cannot
    // be read or names a drive or folder that is not there.
    bool open_remembered_folder();
    void open_folder(const std::string& folder);
    void set_chosen(const std::string& path);

    std::string chosen_;
    bool skip_ = false;                  // the load's own selection: its click loads nothing
    bool restoring_ = false;             // putting back the drive that could not be read
    int preview_w_ = 0, preview_h_ = 0;  // the preview in pixels
    int desk_w_ = 0, desk_h_ = 0;        // the desk in pixels
};

}  // namespace settings
