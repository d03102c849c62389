#include "data/download/f_download_opt.h"

#include <string>
#include <vector>

#include "data/download/download_state.h"
#include "ui/dialogs.h"
#include "data/db/user_errors.h"

namespace data {

F_download_opt::F_download_opt() : ui::Form("F_download_opt") {
    set_caption("資料下載(可選擇項目)");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(8280, 3360);
    for (int i = 0; i < 10; ++i) {
        const double left = i < 5 ? 360 : 3840;
        const double top = 480 + (i % 5) * 420;
        Chk_dl[i] = std::make_unique<ui::CheckBox>(*this, "Chk_dl(" + std::to_string(i) + ")", skip_groups[i].caption,
                                                   ui::Rect{left, top, i < 5 ? 3300.0 : 4300.0, 360});
        Chk_dl[i]->set_value(1);
    }
    C_ok.on_click = [this] { C_ok_Click(); };
    C_ok2.on_click = [this] { C_ok2_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_download_opt::Form_Load() {
    download_shared().dl_opt_ok = false;
    for (int i : read_ndown()) Chk_dl[i]->set_value(0);
}

void F_download_opt::C_ok_Click() {
    download_shared().dl_site_choice = 1;
    confirm();
}

void F_download_opt::C_ok2_Click() {
    download_shared().dl_site_choice = 2;
    confirm();
}

void F_download_opt::C_cancle_Click() {
    download_shared().dl_opt_ok = false;
    unload();
}

void F_download_opt::confirm() {
    std::vector<int> unchecked;
    for (int i = 0; i < 10; ++i)
        if (Chk_dl[i]->value() != 1) unchecked.push_back(i);
    try {
        write_ndown(unchecked);
    } catch (const std::exception& e) {
        ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
        return;
    }
    DownloadShared& s = download_shared();
    s.dl_opt_ok = true;
    s.dl_skip_on = !unchecked.empty();
    unload();
}

}  // namespace data
