#pragma once
// The download options dialog "資料下載(可選擇項目)": the source of the
// data (the exchanges' public data, or the data server), then, for the data
// server, ten optional item groups to switch off and the download from the
// main or the backup site; or cancel. Shown modally by the download window
// outside automatic mode. The source is kept in the SOURCE line of
// sources.inf (the other lines are kept); the exchanges' source has no
// groups and no sites, so their controls are disabled while it is chosen.

#include <array>
#include <memory>

#include "ui/controls.h"
#include "ui/form.h"

namespace data {

class F_download_opt : public ui::Form {
public:
    F_download_opt();

    // Chk_dl(0) to Chk_dl(9): 0-4 the left column, 5-9 the right one.
    ui::Frame Fra_source{*this, "Fra_source", "資料來源", {240, 120, 7800, 660}};
    ui::OptionButton Opt_exchange{Fra_source, "Opt_exchange", "交易所公開資料", {240, 270, 3000, 300}};
    ui::OptionButton Opt_server{Fra_source, "Opt_server", "資料主機", {3840, 270, 3000, 300}};
    std::array<std::unique_ptr<ui::CheckBox>, 10> Chk_dl;
    ui::Label Label1{*this, "Label1", "打勾代表要下載，取消打勾代表不要下載", {240, 900, 6600, 300}};
    ui::CommandButton C_ok{*this, "C_ok", "下載(主網站)", {960, 3540, 1800, 420}};
    ui::CommandButton C_ok2{*this, "C_ok2", "下載(備用站)", {3240, 3540, 1800, 420}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {5520, 3540, 1800, 420}};

    // The source chosen in the dialog.
    bool exchange_chosen() const { return Opt_exchange.value(); }

protected:
    void Form_Load() override;

private:
    void C_ok_Click();
    void C_ok2_Click();
    void C_cancle_Click();
    void confirm();
    // Enables the data server's controls when its source is chosen.
    void show_source();
    // The source as sources.inf had it when the dialog opened.
    bool was_exchange_ = true;
};

}  // namespace data
