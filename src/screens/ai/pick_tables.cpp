#include "screens/ai/pick_tables.h"

#include <algorithm>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/remote/settings.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "app/shell_state.h"

namespace screens::ai {

namespace {
constexpr std::size_t kExportClearedUpTo = 1400;
}

std::optional<std::string> roc_to_ymd(std::string_view roc) {
    const std::string t = common::trim(roc);
    if (t.size() < 5 || t.size() > 7 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int year = std::stoi(t.substr(0, t.size() - 4)) + 1911;
    return std::to_string(year) + t.substr(t.size() - 4);
}

std::optional<std::string> roc_to_ymd(int roc_number) {
    if (roc_number <= 0) return std::nullopt;
    return roc_to_ymd(std::to_string(roc_number));
}

std::string pad_price(float price) {
    std::string t = common::single_text(price);
    if (t.size() < 6) t.insert(0, 6 - t.size(), ' ');
    return t;
}

std::string pick_line(const remote::PickRow& row, const std::string& name) {
    return common::trim(row.stk_date) + "  " + common::trim(row.stk_no) + "  " + name + "  " + pad_price(row.in_prc) +
           "  " + pad_price(row.out_prc) + "       " + common::trim(row.ps);
}

StockNames::StockNames() : user_(db::open_db(db::Database::user)) {}

const std::string& StockNames::name_of(const std::string& code) {
    const std::string key = common::trim(code);
    auto it = names_.find(key);
    if (it != names_.end()) return it->second;
    return names_.emplace(key, db::stock_name(user_, key).value_or("")).first->second;
}

remote::Result<remote::Connection> open_picks_server() {
    auto s = remote::server_settings(remote::Server::picks);
    if (!s) return s.failure();
    return remote::Connection::open(*s);
}

std::string server_problem(const remote::Failure& f) { return "選股主機傳輸異常：" + f.message; }

void export_stocks(const std::vector<std::string>& stocks, std::size_t limit) {
    if (stocks.empty()) {
        ui::message_box("無任何股票!!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    fill_stk_list({stocks.begin(), stocks.begin() + static_cast<std::ptrdiff_t>(std::min(stocks.size(), limit))});
    ui::message_box("匯出完成!", ui::Buttons::ok, ui::Icon::exclamation, "訊息");
}

void fill_stk_list(const std::vector<std::string>& stocks) {
    auto& list = common::stock_list().stk_list;
    const std::size_t n = std::min(stocks.size(), static_cast<std::size_t>(common::kMaxStockListEntries));
    for (std::size_t i = 0; i < n; ++i) list[i + 1] = stocks[i];
    for (std::size_t i = n + 1; i <= kExportClearedUpTo; ++i) list[i].clear();
    list[0] = list[1];
}

void pick_date_for(ui::CommandButton& button) {
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (!picked.empty()) button.set_caption(picked);
}

void activate_chart() {
    if (ui::Form* chart = ui::find_form("f_pan"); chart && chart->loaded()) chart->activate();
}

void hand_to_chart(const std::string& stock) {
    common::stock_list().stk_list[0] = stock;
    app::shell().pan_command = "rep_dbclick";
    activate_chart();
}

}  // namespace screens::ai
