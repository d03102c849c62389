#include "app/stock_sources.h"

#include "common/stock.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "data/db/names.h"

namespace app {

namespace {

std::string code_name_text(db::Rows& rows) { return common::stock_text(rows.text("stk_no"), rows.text("stk_name")); }

}  // namespace

std::vector<std::string> concept_groups() {
    db::Connection c = db::open_db(db::Database::user);
    db::Rows rows = c.query("select distinct cept_name from concept");
    std::vector<std::string> out;
    while (rows.next()) out.push_back(rows.text(0));
    return out;
}

std::vector<std::string> concept_members(std::string_view cept_name) {
    db::Connection c = db::open_db(db::Database::user);
    db::Rows rows = c.query(
        "select concept.stk_no as stk_no, stkname.stk_name as stk_name from concept "
        "left join stkname on concept.stk_no = stkname.stk_no where concept.cept_name = ?",
        {std::string(cept_name)});
    std::vector<std::string> out;
    while (rows.next()) out.push_back(code_name_text(rows));
    return out;
}

std::vector<std::string> class_rows() {
    db::Connection c = db::open_db(db::Database::user);
    db::Rows rows = c.query("select * from class_def");
    std::vector<std::string> out;
    while (rows.next()) out.push_back(common::stock_text(rows.text("cls_no"), rows.text("cls_name")));
    return out;
}

std::vector<std::string> special_class_codes(std::string_view cls_no) {
    std::vector<std::string> codes;
    auto two = [](int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); };
    if (cls_no == "FE") {
        for (int k = 2; k <= 8; ++k) {
            std::string digit(1, char('0' + k));
            for (int m = 1; m <= 12; ++m) codes.push_back(digit + two(m));
            codes.push_back(digit + digit + digit);
        }
    } else if (cls_no == "FS") {
        for (int n = 901; n <= 920; ++n) codes.push_back(std::to_string(n));
    } else if (cls_no == "PT") {
        for (int n = 0; n <= 99; ++n) codes.push_back("0" + two(n));
    }
    return codes;
}

std::vector<std::string> class_stocks(std::string_view cls_no) {
    std::vector<std::string> out;
    std::string code = common::left_chars(cls_no, 2);
    if (code.size() == 2 && code >= "00" && code <= "99") {
        db::Connection c = db::open_db(db::Database::user);
        db::Rows rows = c.query("select stk_no, stk_name from stkname where substr(stk_no, 1, 2) = ?", {code});
        while (rows.next()) {
            std::string no = rows.text("stk_no");
            if (no.compare(0, 2, code) == 0 && common::char_count(common::trim(no)) == 4)
                out.push_back(code_name_text(rows));
        }
        return out;
    }
    if (code == "--") {
        db::Connection c = db::open_db(db::Database::user);
        db::Rows rows = c.query("select * from stkname where market <> 0 order by stk_no");
        while (rows.next()) out.push_back(code_name_text(rows));
        return out;
    }
    std::vector<std::string> probes = special_class_codes(code);
    if (probes.empty()) return out;
    db::Connection c = db::open_db(db::Database::user);
    for (const std::string& p : probes) {
        db::Rows rows = c.query("select stk_no, stk_name from stkname where stk_no = ?", {p});
        if (rows.next()) out.push_back(code_name_text(rows));
    }
    return out;
}

std::vector<std::string> list_file_entries(std::string_view file_name) {
    return common::read_stock_list(db::folders().native_data_file(file_name).string());
}

std::string FoundStock::text() const { return common::stock_text(stk_no, stk_name); }

std::optional<FoundStock> find_stk(std::string_view text, db::Database d) {
    if (text.empty()) return std::nullopt;
    db::Connection c = db::open_db(d);
    db::Rows rows = c.query("select stk_no, stk_name from stkname where stk_no = ? or stk_name like ? " +
                                std::string(db::like_escape_clause),
                            {std::string(text), db::like_contains(text)});
    if (!rows.next()) return std::nullopt;
    return FoundStock{rows.text("stk_no"), rows.text("stk_name")};
}

}  // namespace app
