#include "data/download/f_download_opt.h"

#include <string>
#include <vector>

#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/download/download_state.h"
#include "data/exchange/sources.h"
#include "ui/dialogs.h"

namespace data {

F_download_opt::F_download_opt() : ui::Form("F_download_opt") {
    set_caption("資料下載(可選擇項目)");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(8280, 4140);
    for (int i = 0; i < 10; ++i) {
        const double left = i < 5 ? 360 : 3840;
        const double top = 1260 + (i % 5) * 420;
        Chk_dl[i] = std::make_unique<ui::CheckBox>(*this, "Chk_dl(" + std::to_string(i) + ")", skip_groups[i].caption,
                                                   ui::Rect{left, top, i < 5 ? 3300.0 : 4300.0, 360});
        Chk_dl[i]->set_value(1);
    }
    C_ok.on_click = [this] { C_ok_Click(); };
    C_ok2.on_click = [this] { C_ok2_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
    Opt_exchange.on_click = [this] { show_source(); };
    Opt_server.on_click = [this] { show_source(); };
}

void F_download_opt::Form_Load() {
    download_shared().dl_opt_ok = false;
    for (int i : read_ndown()) Chk_dl[i]->set_value(0);
    was_exchange_ = exchange::read_sources(db::folders().native_data).source == exchange::DataSource::exchange;
    (was_exchange_ ? Opt_exchange : Opt_server).set_value(true);
    show_source();
}

void F_download_opt::show_source() {
    const bool server = !exchange_chosen();
    Label1.set_enabled(server);
    for (auto& c : Chk_dl) c->set_enabled(server);
    C_ok2.set_enabled(server);
    C_ok.set_caption(server ? "下載(主網站)" : "開始下載");
}

void F_download_opt::C_ok_Click() {
    if (!exchange_chosen()) download_shared().dl_site_choice = 1;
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
    const bool exchange = exchange_chosen();
    if (exchange != was_exchange_) {
        try {
            exchange::Sources s = exchange::read_sources(db::folders().native_data);
            s.source = exchange ? exchange::DataSource::exchange : exchange::DataSource::server;
            exchange::write_sources(db::folders().native_data, s);
        } catch (const std::exception& e) {
            ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
            return;
        }
        was_exchange_ = exchange;
    }
    if (exchange) {
        // The exchanges' import has no groups to skip: ndown.inf stays as
        // the data server's last choice left it.
        download_shared().dl_opt_ok = true;
        unload();
        return;
    }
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
