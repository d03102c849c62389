#include "reports/pattern/f_rep_46.h"

#include <algorithm>
#include <memory>

#include "common/dialog_protocol.h"
#include "common/records.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_run.h"
#include "reports/pattern/pattern_lists.h"
#include "ui/dialogs.h"

namespace reports {

F_rep_46::F_rep_46() : ReportWindow(kHighTurnover) {
    C_req.on_click = [this] { C_req_Click(); };
}

void F_rep_46::Form_Load() {
    rep_rate = kHighTurnoverSignals.bound;
    ReportWindow::Form_Load();
}

void F_rep_46::C_req_Click() {
    common::DialogVars& dv = common::dialog_vars();
    dv.query_ok = false;
    ui::show_form_modal(def().query_form);
    if (!dv.query_ok) return;

    std::string date;
    std::optional<float> rate;
    try {
        auto r =
            common::RecordReader::from_file(db::folders().native_data_file(param_file_name(def().number)).string());
        date = r.read_text();
        rate = turnover_rate(r.read_text());
    } catch (const std::exception&) {
        return;
    }
    if (!rate || (date == rep_date && *rate == rep_rate)) return;

    ReportLists lists;
    try {
        auto comb = db::open_db(db::Database::comb);
        lists.list1 = signal_list(comb, kHighTurnoverSignals, date, 1, *rate);
        lists.list2 = signal_list(comb, kHighTurnoverSignals, date, 2, *rate);
        comb.close();
        lists.rows = static_cast<int>(std::max(lists.list1.size(), lists.list2.size()));
        lists.pages = page_count(lists.rows, kGridRows);
        write_report_cache(def(), lists, db::folders().native_data);
    } catch (const std::exception& e) {
        ui::message_box("查詢失敗，報表維持原內容。\n" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
        return;
    }
    rep_page = 0;
    rep_date = date;
    rep_rate = *rate;
    for (auto& v : rep_sel) std::fill(v.begin(), v.end(), std::string());
    rep_rows = lists.rows;
    rep_pages = lists.pages;
    L_total_page.set_caption(std::to_string(rep_pages));
    set_rep_heads();
    go_rep_page(0);
}

void register_high_turnover() {
    ui::register_form_as<F_rep_46>("F_rep_46", [] { return std::make_unique<F_rep_46>(); });
}

}  // namespace reports
