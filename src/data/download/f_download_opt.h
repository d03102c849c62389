#pragma once
// The download options dialog "資料下載(可選擇項目)": ten optional item
// groups to switch off, download from the main or the backup site, or
// cancel. Shown modally by the download run outside automatic mode.

#include <array>
#include <memory>

#include "ui/controls.h"
#include "ui/form.h"

namespace data {

class F_download_opt : public ui::Form {
public:
    F_download_opt();

    // Chk_dl(0) to Chk_dl(9): 0-4 the left column, 5-9 the right one.
    std::array<std::unique_ptr<ui::CheckBox>, 10> Chk_dl;
    ui::Label Label1{*this, "Label1", "打勾代表要下載，取消打勾代表不要下載", {240, 120, 6600, 300}};
    ui::CommandButton C_ok{*this, "C_ok", "下載(主網站)", {960, 2760, 1800, 420}};
    ui::CommandButton C_ok2{*this, "C_ok2", "下載(備用站)", {3240, 2760, 1800, 420}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {5520, 2760, 1800, 420}};

protected:
    void Form_Load() override;

private:
    void C_ok_Click();
    void C_ok2_Click();
    void C_cancle_Click();
    void confirm();
};

}  // namespace data
