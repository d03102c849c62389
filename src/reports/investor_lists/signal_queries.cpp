#include "reports/investor_lists/signal_queries.h"

#include <memory>

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/records.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/rep_files.h"
#include "reports/investor_lists/big_order_lists.h"
#include "reports/investor_lists/group_lists.h"
#include "ui/dialogs.h"

namespace reports {

namespace {

void warn(const char* text) { ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, "注意"); }

}  // namespace

const char* const kStreakDaysMessage = "日數必須為 1 到 32767 的整數!!";

std::optional<int> parse_streak_days(std::string_view text) {
    if (!common::is_numeric(text)) return std::nullopt;
    const auto days = common::to_int16(common::val(text));
    if (!days || *days < 1) return std::nullopt;
    return *days;
}

// ---- F_rep50_query

F_rep50_query::F_rep50_query() : ui::Form("F_rep50_query") {
    set_caption("最後一盤大單買/賣");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(2685, 1965);
    C_date1.set_back_color(ui::colors::light_cyan);
    Text1.set_text("7");
    C_date1.on_click = [this] { C_date1_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
    Text1.on_change = [this] { Text1_Change(); };
}

void F_rep50_query::Form_Load() {
    C_date1.set_caption(latest_query_date());
    center_on_screen();
    C_date1.set_focus();
}

void F_rep50_query::C_date1_Click() { pick_query_date(C_date1); }

void F_rep50_query::Text1_Change() {
    if (Text1.text().empty() || common::is_numeric(Text1.text())) return;
    warn(kPercentMessage);
    Text1.set_focus();
}

void F_rep50_query::C_ok_Click() {
    if (Text1.text().empty()) Text1.set_text("7");
    if (!parse_share_percent(Text1.text())) {
        warn(kPercentMessage);
        Text1.set_focus();
        return;
    }
    answer_query(*this, param_file_name(50), [this](const std::string& path) {
        common::RecordWriter w;
        w.text_line(caption_date_key(C_date1.caption()));
        w.text_line(Text1.text());
        w.save(path);
    });
}

void F_rep50_query::C_cancle_Click() { unload(); }

// ---- F_rep54_query, F_rep57_query

F_rep_group_query::F_rep_group_query(int number)
    : ui::Form("F_rep" + std::to_string(number) + "_query"), number_(number), days_(number == 54) {
    set_caption(days_ ? "法人連日買/賣超" : "法人絕對買/賣超");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(4200, 2265);
    C_date1.set_back_color(ui::colors::light_cyan);
    Label2.set_visible(days_);
    Combo1.set_visible(days_);
    if (!days_) {
        // No main force here: the dealers and the big orders share the second row.
        Option4.set_visible(false);
        Option3.move(240, 540, 1200, 255);
    }
    C_date1.on_click = [this] { C_date1_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_rep_group_query::Form_Load() {
    C_date1.set_caption(latest_query_date());
    if (days_) {
        for (const char* n : {"3", "4", "5", "6", "8", "10"}) Combo1.add_item(n);
        Combo1.set_text("5");
    }
    Option1.set_value(true);
    center_on_screen();
    C_date1.set_focus();
}

void F_rep_group_query::C_date1_Click() { pick_query_date(C_date1); }

void F_rep_group_query::C_ok_Click() {
    if (days_ && !parse_streak_days(Combo1.text())) {
        warn(kStreakDaysMessage);
        Combo1.set_focus();
        return;
    }
    const char* group = Option1.value()   ? "1"
                        : Option2.value() ? "2"
                        : Option3.value() ? "3"
                        : Option4.value() ? "4"
                                          : "5";
    answer_query(*this, param_file_name(number_), [&](const std::string& path) {
        common::RecordWriter w;
        w.text_line(caption_date_key(C_date1.caption()));
        if (days_) w.text_line(Combo1.text());
        w.text_line(group);
        w.save(path);
    });
}

void F_rep_group_query::C_cancle_Click() { unload(); }

void register_share_query() {
    ui::register_form_as<F_rep50_query>("F_rep50_query", [] { return std::make_unique<F_rep50_query>(); });
}

void register_group_queries() {
    for (int number : {54, 57}) {
        const std::string name = "F_rep" + std::to_string(number) + "_query";
        ui::register_form_as<F_rep_group_query>(name, [number] { return std::make_unique<F_rep_group_query>(number); });
    }
}

}  // namespace reports
