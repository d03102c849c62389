#include "reports/frame/f_rep_query.h"

#include <memory>

#include "common/dialog_protocol.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "ui/dialogs.h"

namespace reports {

F_rep_query::F_rep_query(const std::string& name, const std::string& caption, const std::string& param_file,
                         ParamKind params, int default_option, int start_days_back, int max_top)
    : ui::Form(name),
      param_file_(param_file),
      params_(params),
      layout_(param_layout(params)),
      default_option_(default_option),
      start_days_back_(start_days_back),
      max_top_(max_top) {
    set_caption(caption);
    set_border_style(ui::BorderStyle::fixed_tool);
    for (ui::CommandButton* b : {&C_date1, &C_date2}) b->set_back_color(ui::colors::light_cyan);

    // Only the rows of the values the parameter file holds; those below move up.
    Check1.set_visible(layout_.range_flag && !layout_.single_day);
    Label3.set_visible(layout_.always_range);
    C_date2.set_visible(layout_.date2 && !layout_.single_day);
    double y = 720;
    Label2.set_visible(layout_.count);
    Combo1.set_visible(layout_.count);
    if (layout_.count) y += 360;
    Frame1.set_visible(layout_.markets > 0);
    if (layout_.markets == 3) {
        Option1.set_caption("上市");
        Option2.set_caption("上櫃");
        Option3.set_caption("合併");
        Option4.set_visible(false);
    }
    if (layout_.markets) {
        Frame1.set_top(y);
        y += 720;
    }
    C_ok.set_top(y);
    C_cancle.set_top(y);
    set_client_size(4125, y + 435);

    Check1.on_click = [this] { Check1_Click(); };
    C_date1.on_click = [this] { C_date1_Click(); };
    C_date2.on_click = [this] { C_date2_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

namespace {

// The trading day `back` days before the latest (0: the latest); "" when the
// calendar cannot be read, and the user is told.
std::string query_date_back(int back) {
    try {
        return db::trading_date_back(back).value_or("");
    } catch (const std::exception& e) {
        ui::message_box("無法讀取最近交易日：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return {};
    }
}

}  // namespace

std::string latest_query_date() { return shown_date(query_date_back(0)); }

void pick_query_date(ui::CommandButton& button) {
    common::dialog_vars().picked_date.clear();
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (!picked.empty()) button.set_caption(picked);
}

void answer_query(ui::Form& dialog, const std::string& param_file,
                  const std::function<void(const std::string& path)>& write) {
    try {
        write(db::folders().native_data_file(param_file).string());
    } catch (const std::exception& e) {
        ui::message_box("查詢條件無法存檔：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    common::dialog_vars().query_ok = true;
    dialog.unload();
}

void F_rep_query::Form_Load() {
    const std::string latest = latest_query_date();
    C_date1.set_caption(start_days_back_ && !latest.empty() ? shown_date(query_date_back(start_days_back_)) : latest);
    C_date2.set_caption(latest);
    C_date2.set_enabled(!layout_.range_flag);
    for (const char* n : {"10", "25", "50", "100"}) Combo1.add_item(n);
    Combo1.set_text("10");
    ui::OptionButton* options[] = {&Option1, &Option2, &Option3, &Option4};
    if (default_option_ >= 1 && default_option_ <= 4) options[default_option_ - 1]->set_value(true);
    center_on_screen();
    C_date1.set_focus();
}

void F_rep_query::Check1_Click() { C_date2.set_enabled(Check1.checked()); }

void F_rep_query::C_date1_Click() { pick_query_date(C_date1); }
void F_rep_query::C_date2_Click() { pick_query_date(C_date2); }

void F_rep_query::C_ok_Click() {
    if (layout_.count && !parse_rep_top(Combo1.text(), max_top_)) {
        ui::message_box(rep_top_message(max_top_), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        Combo1.set_focus();
        return;
    }
    RepParams p;
    p.date = caption_date_key(C_date1.caption());
    p.date2 = caption_date_key(C_date2.caption());
    const bool range = layout_.always_range || (layout_.range_flag && Check1.checked());
    p.range = Check1.checked() ? "1" : "0";
    // Only a range is put in order; a single day keeps the day asked for,
    // unless the report's one day is never later than the latest day.
    if ((range || layout_.single_day) && p.date > p.date2 && !C_date2.caption().empty()) std::swap(p.date, p.date2);
    if (layout_.always_range && p.date == p.date2) {
        ui::message_box(kSameDaysMessage, ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    p.top = Combo1.text();
    if (layout_.markets == 4) p.market = Option1.value() ? "1" : Option2.value() ? "2" : Option3.value() ? "3" : "4";
    else p.market = Option1.value() ? "1" : Option2.value() ? "2" : "3";
    answer_query(*this, param_file_, [&](const std::string& path) { write_rep_params(path, p, params_); });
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

void register_query_form(const ReportDef& def, const std::string& caption) {
    ui::register_form_as<F_rep_query>(def.query_form, [&def, caption] {
        return std::make_unique<F_rep_query>(def.query_form, caption, param_file_name(def.number), def.params,
                                             def.default_market, def.start_days_back, def.max_top);
    });
}

}  // namespace reports
