#include "reports/broker/f_cept_arg.h"

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "reports/broker/broker_lists.h"
#include "reports/broker/broker_state.h"
#include "reports/broker/broker_window.h"
#include "reports/broker/group_ranking.h"
#include "reports/broker/list_grid.h"
#include "reports/frame/rep_files.h"
#include "ui/dialogs.h"

namespace reports::broker {

namespace {

using A = ui::CellAlign;
constexpr Rgb kBlue = rgb(0, 0, 255);
constexpr Rgb kTeal = rgb(0, 128, 128);

std::array<ListColumn, 7> columns(const char* avg) {
    return {{{"排行", colour::navy, 500, A::right_center},
             {"族群類股名稱", kBlue, 2000, A::left_center},
             {"總家數", colour::magenta, 800, A::center_center},
             {"上漲", colour::red, 800, A::center_center},
             {"持平", colour::navy, 800, A::center_center},
             {"下跌", colour::green, 800, A::center_center},
             {avg, kTeal, 1000, A::center_center}}};
}

const std::array<ListColumn, 7> kRising = columns("漲幅");
const std::array<ListColumn, 7> kFalling = columns("跌幅");
constexpr const char* kThresholds[] = {"0", "1", "2", "3", "4", "5", "10"};

}  // namespace

BrokerFlowState& broker_flow_state() {
    static BrokerFlowState s;
    return s;
}

F_cept_arg::F_cept_arg() : ui::Form("F_cept_arg", ui::FormKind::document) {
    set_caption("類股族群漲跌幅排行");
    set_client_size(14160, 8760);
    set_back_color(ui::colors::white);
    for (ui::Label* l : {&Label1, &L_date, &Label2, &Label3}) l->set_transparent(true);
    Frame1.set_back_color(ui::colors::white);
    for (ui::CheckBox& c : Chk_include) c.set_back_color(ui::colors::white);
    Label1.set_fore_color(ui::colors::dark_green);
    Label1.set_font({"", 18, true});
    L_date.set_fore_color(ui::colors::red);
    L_date.set_font({"", 18, true});
    C_date.set_back_color(ui::colors::yellow);
    C_ok.set_back_color(ui::colors::light_green);
    for (ui::CheckBox& c : Chk_include) c.set_value(1);
    C_date.on_click = [this] { C_date_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    MSF1.on_click = [this] { MSF1_Click(); };
    MSF2.on_click = [this] { MSF2_Click(); };
}

void F_cept_arg::Form_Load() {
    std::string latest;
    try {
        auto user = db::open_db(db::Database::user);
        latest = db::newest_day_table_date(user).value_or("");
    } catch (const std::exception& e) {
        report_read_failure(e);
    }
    const std::string display = shown_date(latest);
    L_date.set_caption(slashed_date(display));
    C_date.set_caption(display);
    shape_list_grid(MSF1, kRising);
    shape_list_grid(MSF2, kFalling);
    for (const char* t : kThresholds) Cb1.add_item(t);
    Cb1.set_list_index(1);
    set_grid_head();
    C_ok_Click();
}

void F_cept_arg::set_grid_head() {
    for (ui::Grid* g : {&MSF1, &MSF2}) g->set_rows(1);
    write_grid_head(MSF1, kRising);
    write_grid_head(MSF2, kFalling);
}

void F_cept_arg::C_date_Click() {
    common::dialog_vars().picked_date.clear();
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (!picked.empty()) C_date.set_caption(picked);
}

void F_cept_arg::C_ok_Click() {
    GroupQuery q;
    bool any = false;
    for (std::size_t k = 0; k < Chk_include.size(); ++k) {
        q.kinds[k] = Chk_include[k].checked();
        any = any || q.kinds[k];
    }
    if (!any) {
        ui::message_box("無資料範圍!!");
        return;
    }
    const std::string display = C_date.caption();
    q.date = caption_date_key(display);
    q.threshold = std::stoi(Cb1.text().empty() ? "1" : Cb1.text());
    L_date.set_caption(slashed_date(display));
    lists_date_ = display;
    set_grid_head();
    auto side = [&q](bool rising) {
        return [&q, rising](db::Connection& user) { return group_rank_rows(user, q, rising); };
    };
    fill_lists(db::Database::user, {{MSF1, kRising, side(true)}, {MSF2, kFalling, side(false)}});
}

void F_cept_arg::grid_click(ui::Grid& g) {
    if (g.row() < 1 || g.row() >= g.rows()) return;
    g.set_col(1);
    BrokerFlowState& s = broker_flow_state();
    s.cept_group = g.text_matrix(g.row(), 1);
    s.cept_date = lists_date_;
    if (ui::Form* open = ui::find_form("F_cept_dtl")) open->unload();
    ui::show_form("F_cept_dtl");
}

}  // namespace reports::broker
