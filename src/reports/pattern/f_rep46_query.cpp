#include "reports/pattern/f_rep46_query.h"

#include <memory>

#include "common/numbers.h"
#include "common/records.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/rep_files.h"
#include "reports/pattern/pattern_lists.h"
#include "ui/dialogs.h"

namespace reports {

namespace {

constexpr const char* kDefaultRate = "3";

void warn(const char* text) { ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, "注意"); }

}  // namespace

F_rep46_query::F_rep46_query() : ui::Form("F_rep46_query") {
    set_caption("週轉率偏高");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(2685, 1965);
    C_date1.set_back_color(ui::colors::light_cyan);
    Text1.set_text(kDefaultRate);
    C_date1.on_click = [this] { C_date1_Click(); };
    Text1.on_change = [this] { Text1_Change(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_rep46_query::Form_Load() {
    C_date1.set_caption(latest_query_date());
    center_on_screen();
    C_date1.set_focus();
}

void F_rep46_query::C_date1_Click() { pick_query_date(C_date1); }

void F_rep46_query::Text1_Change() {
    if (Text1.text().empty() || common::is_numeric(Text1.text())) return;
    warn("必須為數字!!");
    Text1.set_focus();
}

void F_rep46_query::C_ok_Click() {
    if (Text1.text().empty()) Text1.set_text(kDefaultRate);
    // A rate that is no number would leave the list as it was without a
    // word, and a negative one would list every stock: neither is taken.
    if (!turnover_rate(Text1.text())) {
        warn(common::is_numeric(Text1.text()) ? "週轉率不可小於0!!" : "必須為數字!!");
        Text1.set_focus();
        return;
    }
    answer_query(*this, param_file_name(kHighTurnover.number), [this](const std::string& path) {
        common::RecordWriter w;
        w.text_line(caption_date_key(C_date1.caption()));
        w.text_line(Text1.text());
        w.save(path);
    });
}

void F_rep46_query::C_cancle_Click() { unload(); }

void register_turnover_query() {
    ui::register_form_as<F_rep46_query>("F_rep46_query", [] { return std::make_unique<F_rep46_query>(); });
}

}  // namespace reports
