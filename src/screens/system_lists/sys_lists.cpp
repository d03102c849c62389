#include "screens/system_lists/sys_lists.h"

#include <algorithm>
#include <sstream>

#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/names.h"

namespace screens::system_lists {

const std::array<SysListDef, kSysLists> kSysListDefs = {{
    {"t1_d", "t1_w", "1", true, 0},
    {"t1_d", "t1_w", "-1", false, 0},
    {"t2_d", "t2_w", "1", true, 1},
    {"t2_d", "t2_w", "-1", false, 1},
    {"put", nullptr, "P", false, -1},
    {"t3_d", "t3_w", "1", true, 2},
    {"t3_d", "t3_w", "-1", false, 2},
    {"t4_mark", nullptr, "Y", true, -1},
}};

namespace {

// The selection numbers are numbers in bali, the marks texts.
db::Value condition_value(const SysListDef& d) {
    const std::string v = d.value;
    if (v == "1") return 1;
    if (v == "-1") return -1;
    return v;
}

// The stock's day row of the date passes the price and volume bounds.
bool passes_filter(db::Connection& user, const std::string& code, const std::string& key, const SysListFilter& f) {
    if (!db::is_valid_name(code) || !user.table_exists(code)) return false;
    auto rows = user.query("select stk_c, stk_qty from " + db::quote_name(code) + " where stk_date = ?", {key});
    if (!rows.next()) return false;
    const auto close = static_cast<float>(rows.real(0));
    const auto qty = static_cast<float>(rows.real(1));
    return close >= f.prc0 && close <= f.prc1 && qty >= f.qty;
}

}  // namespace

std::vector<SysLine> load_sys_list(db::Connection& comb, db::Connection& user, int list, const SysListRequest& r) {
    const SysListDef& d = kSysListDefs.at(static_cast<std::size_t>(list - 1));
    const bool daily = d.group < 0 || r.daily.at(static_cast<std::size_t>(d.group));
    const char* column = daily || !d.week_column ? d.day_column : d.week_column;
    auto rows = comb.query(
        "select b.stk_no, b.ma, n.stk_name from bali b left join stkname n on n.stk_no = b.stk_no "
        "where b.stk_date = ? and b." +
            db::quote_name(column) + " = ? order by b.stk_no",
        {r.key, condition_value(d)});
    std::vector<SysLine> out;
    while (out.size() < kListLines && rows.next()) {
        SysLine line;
        line.code = rows.text(0);
        const std::string ma = common::trim(rows.text(1));
        line.name = rows.text(2);
        const std::string code = common::trim(line.code);
        if (r.filter.on) {
            if (!passes_filter(user, code, r.key, r.filter)) continue;
            if (r.filter.trend && ma != (d.long_side ? "U" : "D")) continue;
        }
        const bool star =
            !d.long_side && std::find(r.tw50_codes.begin(), r.tw50_codes.end(), code) != r.tw50_codes.end();
        line.text = line.code + (ma == "U" ? "^" : ma == "D" ? "v" : " ") + (star ? "*" : "") + line.name;
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> read_tw50_codes(const std::string& file_text) {
    std::vector<std::string> codes;
    std::istringstream in(file_text);
    std::string line;
    while (codes.size() < 50 && std::getline(in, line)) {
        line = common::trim(line);
        if (!line.empty() && line.front() == '"') line.erase(0, 1);
        if (!line.empty() && line.back() == '"') line.pop_back();
        if (line.empty()) continue;
        codes.push_back(common::trim(common::left_chars(line, 4)));
    }
    return codes;
}

std::string export_entry(const SysLine& line) {
    return common::left_chars(line.code, 4) + " " + common::left_chars(line.name, 4);
}

std::string chart_entry(const SysLine& line) {
    return common::left_chars(line.code, 4) + "  " + common::left_chars(line.name, 4);
}

std::vector<std::string> merged_entries(const std::vector<SysLine>& a, const std::vector<SysLine>& b,
                                        const std::vector<SysLine>& c) {
    std::vector<std::string> out;
    auto key = [](const std::string& e) { return common::left_chars(e, 4); };
    for (const SysLine& l : a) out.push_back(export_entry(l));
    for (const auto* list : {&b, &c})
        for (const SysLine& l : *list) {
            const std::string e = export_entry(l);
            if (std::none_of(out.begin(), out.end(), [&](const std::string& x) { return key(x) == key(e); }))
                out.push_back(e);
        }
    std::stable_sort(out.begin(), out.end(),
                     [&](const std::string& x, const std::string& y) { return key(x) < key(y); });
    if (out.size() > kMergedExport) out.resize(kMergedExport);
    return out;
}

}  // namespace screens::system_lists
