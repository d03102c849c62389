#include "reports/frame/f_rep_date_query.h"

#include <memory>

#include "common/records.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/rep_files.h"

namespace reports {

F_rep_date_query::F_rep_date_query(const std::string& name, const std::string& caption, const std::string& param_file)
    : ui::Form(name), param_file_(param_file) {
    set_caption(caption);
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(2685, 1485);
    C_date1.set_back_color(ui::colors::light_cyan);
    C_date1.on_click = [this] { C_date1_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_rep_date_query::Form_Load() {
    C_date1.set_caption(latest_query_date());
    center_on_screen();
    C_date1.set_focus();
}

void F_rep_date_query::C_date1_Click() { pick_query_date(C_date1); }

void F_rep_date_query::C_ok_Click() {
    answer_query(*this, param_file_, [this](const std::string& path) {
        common::RecordWriter w;
        w.text_line(caption_date_key(C_date1.caption()));
        w.save(path);
    });
}

void F_rep_date_query::C_cancle_Click() { unload(); }

void register_date_query(int number, const std::string& caption) {
    const std::string name = "F_rep" + std::to_string(number) + "_query";
    const std::string file = param_file_name(number);
    ui::register_form_as<F_rep_date_query>(
        name, [name, caption, file] { return std::make_unique<F_rep_date_query>(name, caption, file); });
}

}  // namespace reports
