#include "reports/signal/f_sig_query.h"

#include <memory>

#include "common/records.h"
#include "data/db/folders.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/rep_files.h"

namespace reports {

F_sig_query::F_sig_query(const std::string& name, const std::string& caption, const std::string& param_file)
    : ui::Form(name), param_file_(param_file) {
    set_caption(caption);
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(2685, 1485);
    C_date1.set_back_color(ui::RGB(192, 255, 255));
    C_date1.on_click = [this] { C_date1_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_sig_query::Form_Load() {
    C_date1.set_caption(latest_query_date());
    center_on_screen();
    C_date1.set_focus();
}

void F_sig_query::C_date1_Click() { pick_query_date(C_date1); }

void F_sig_query::C_ok_Click() {
    accept_query(*this, [this] {
        common::RecordWriter w;
        w.text_line(caption_date_key(C_date1.caption()));
        w.save(db::folders().native_data_file(param_file_).string());
    });
}

void F_sig_query::C_cancle_Click() { unload(); }

void register_sig_query(const std::string& name, const std::string& caption, const std::string& param_file) {
    ui::register_form_as<F_sig_query>(
        name, [name, caption, param_file] { return std::make_unique<F_sig_query>(name, caption, param_file); });
}

}  // namespace reports
