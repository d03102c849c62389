#include "reports/frame/f_rep_query.h"

#include <memory>

#include "common/dialog_protocol.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "reports/frame/rep_files.h"
#include "ui/dialogs.h"

namespace reports {

F_rep_query::F_rep_query(const std::string& name, const std::string& caption, const std::string& param_file)
    : ui::Form(name), param_file_(param_file) {
    set_caption(caption);
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(4125, 2235);
    for (ui::CommandButton* b : {&C_date1, &C_date2}) b->set_back_color(ui::RGB(192, 255, 255));
    Check1.on_click = [this] { Check1_Click(); };
    C_date1.on_click = [this] { C_date1_Click(); };
    C_date2.on_click = [this] { C_date2_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

std::string latest_query_date() {
    try {
        return db::latest_trading_date().value_or("");
    } catch (const std::exception& e) {
        ui::message_box(std::string("無法讀取最近交易日：") + e.what(), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return {};
    }
}

void F_rep_query::Form_Load() {
    const std::string latest = latest_query_date();
    C_date1.set_caption(latest);
    C_date2.set_caption(latest);
    C_date2.set_enabled(false);
    for (const char* n : {"10", "25", "50", "100"}) Combo1.add_item(n);
    Combo1.set_text("10");
    Option1.set_value(true);
    center_on_screen();
    C_date1.set_focus();
}

void F_rep_query::Check1_Click() { C_date2.set_enabled(Check1.checked()); }

void pick_query_date(ui::CommandButton& button) {
    common::dialog_vars().picked_date.clear();
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (!picked.empty()) button.set_caption(picked);
}

void F_rep_query::C_date1_Click() { pick_query_date(C_date1); }
void F_rep_query::C_date2_Click() { pick_query_date(C_date2); }

void F_rep_query::C_ok_Click() {
    if (!parse_rep_top(Combo1.text())) {
        ui::message_box(kRepTopMessage, ui::Buttons::ok, ui::Icon::exclamation, "注意");
        Combo1.set_focus();
        return;
    }
    RepParams p;
    p.date = caption_date_key(C_date1.caption());
    p.date2 = caption_date_key(C_date2.caption());
    p.range = Check1.checked() ? "1" : "0";
    // Only a range is put in order; a single day keeps the day asked for.
    if (Check1.checked() && p.date > p.date2 && !C_date2.caption().empty()) std::swap(p.date, p.date2);
    p.top = Combo1.text();
    p.market = Option1.value() ? "1" : Option2.value() ? "2" : Option3.value() ? "3" : "4";
    accept_query(*this, [&] { write_rep_params(db::folders().native_data_file(param_file_).string(), p); });
}

void accept_query(ui::Form& dialog, const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception& e) {
        ui::message_box(std::string("查詢條件無法存檔：") + e.what(), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    common::dialog_vars().query_ok = true;
    dialog.unload();
}

void F_rep_query::C_cancle_Click() { unload(); }

void register_query_forms() {
    struct Dialog {
        const char* name;
        const char* caption;
        const char* file;
    };
    for (const Dialog d :
         {Dialog{"F_rep1_query", "成交量排行", "rep1.txt"}, Dialog{"F_rep2_query", "成交金額排行", "rep2.txt"}}) {
        ui::register_form_as<F_rep_query>(d.name,
                                          [d] { return std::make_unique<F_rep_query>(d.name, d.caption, d.file); });
    }
}

}  // namespace reports
