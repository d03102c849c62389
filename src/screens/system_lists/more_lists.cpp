#include "screens/system_lists/more_lists.h"

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/names.h"

namespace screens::system_lists {

namespace {

constexpr const char* kIdeographicSpace = "\u3000";

// The day's bali rows joined with their names, with a further condition and
// order; the key is bound.
db::Rows day_rows(db::Connection& comb, const std::string& key, const std::string& columns, const std::string& where,
                  const std::string& order, db::Params params = {}) {
    params.insert(params.begin(), key);
    return comb.query("select b.stk_no, n.stk_name, " + columns +
                          " from bali b left join stkname n on n.stk_no = b.stk_no where b.stk_date = ? and " + where +
                          " order by " + order,
                      params);
}

void add(std::vector<SysLine>& list, SysLine line, std::size_t limit = kMoreListLines) {
    if (list.size() < limit) list.push_back(std::move(line));
}

// The bias figure as stored and the trend mark.
std::string bias_suffix(const db::Rows& r, int bias_col, int mark_col) {
    const std::string mark = common::trim(r.text(mark_col));
    return " " + r.text(bias_col) + "% " + (mark == "U" ? "△" : mark == "D" ? "▼" : "");
}

}  // namespace

SysLine padded_line(const std::string& code, const std::string& name) {
    std::string padded = common::trim(name);
    for (std::size_t n = common::char_count(padded); n < 4; ++n) padded += kIdeographicSpace;
    return {code, padded, code + " " + padded};
}

std::array<std::vector<SysLine>, 3> load_tovek4_lists(db::Connection& comb, db::Connection& user,
                                                      const std::string& key) {
    struct BandRow {
        SysLine line;
        float upper = 0, lower = 0;
    };
    std::vector<BandRow> rows;
    {
        auto r = day_rows(comb, key, "b.t4_mark2", "b.t4_mark2 <> ?", "b.stk_no", {std::string("00000000000000")});
        while (rows.size() < kBandRows && r.next()) {
            const std::string band = r.text(2);
            rows.push_back({padded_line(r.text(0), r.text(1)),
                            static_cast<float>(common::val(common::mid_chars(band, 1, 7))),
                            static_cast<float>(common::val(common::mid_chars(band, 8, 7)))});
        }
    }
    std::array<std::vector<SysLine>, 3> out;
    for (BandRow& b : rows) {
        const std::string code = common::trim(common::left_chars(b.line.text, 4));
        int list = 0;
        if (db::is_valid_name(code) && user.table_exists(code)) {
            auto day = user.query("select stk_c from " + db::quote_name(code) + " where stk_date = ?", {key});
            if (day.next()) {
                const auto close = static_cast<float>(day.real(0));
                list = close > b.upper ? 1 : close < b.lower ? 2 : 0;
            }
        }
        b.line.text += "  上價= " + common::single_text(b.upper) + "  ,下價= " + common::single_text(b.lower);
        add(out[static_cast<std::size_t>(list)], std::move(b.line));
    }
    return out;
}

std::array<std::vector<SysLine>, 4> load_t5_lists(db::Connection& comb, const std::string& key, bool daily) {
    std::array<std::vector<SysLine>, 4> out;
    const std::string power = daily ? "b.t5_d" : "b.t5_w";
    {
        auto r = day_rows(comb, key, power + ", b.t53_mark, b.t52_mark", power + " <> 0", "b.stk_no");
        while (r.next()) {
            if (common::trim(r.text(0)).empty()) continue;
            SysLine line = padded_line(r.text(0), r.text(1));
            if (daily) line.text += bias_suffix(r, 3, 4);
            add(out[r.real(2) == 1 ? 0 : 1], std::move(line));
        }
    }
    auto bias_list = [&](const char* where, const char* order, std::vector<SysLine>& list) {
        auto r = day_rows(comb, key, "b.t53_mark, b.t52_mark", where, order);
        while (r.next()) {
            SysLine line = padded_line(r.text(0), r.text(1));
            line.text += bias_suffix(r, 2, 3);
            add(list, std::move(line));
        }
    };
    bias_list("b.t53_mark >= 1", "b.t53_mark desc", out[2]);
    bias_list("b.t53_mark <= -1", "b.t53_mark asc", out[3]);
    return out;
}

std::array<std::vector<SysLine>, 4> load_t6_lists(db::Connection& comb, const std::string& key) {
    std::array<std::vector<SysLine>, 4> out;
    const char* columns[] = {"b.h61_mark", "b.h62_mark"};
    for (std::size_t mode = 0; mode < 2; ++mode) {
        auto r = day_rows(comb, key, columns[mode], std::string(columns[mode]) + " <> 'A'", "b.stk_no");
        while (r.next()) {
            const bool turned_long = common::trim(r.text(2)) == "U";
            add(out[2 * mode + (turned_long ? 0 : 1)], padded_line(r.text(0), r.text(1)));
        }
    }
    return out;
}

std::optional<int> program_flags(const std::string& letter) {
    const std::string t = common::trim(letter);
    if (t.size() != 1 || t[0] < 'A' || t[0] > 'P') return std::nullopt;
    return t[0] - 'A';
}

std::array<std::vector<SysLine>, 8> load_program_lists(db::Connection& comb, const std::string& key) {
    std::array<std::vector<SysLine>, 8> out;
    auto r = day_rows(comb, key, "b.prg_u, b.prg_d", "(b.prg_u <> 'A' or b.prg_d <> 'A')", "b.stk_no");
    while (r.next()) {
        const std::string code = r.text(0), name = r.text(1);
        const SysLine line{code, name, code + " " + name};
        for (int side = 0; side < 2; ++side) {
            const auto flags = program_flags(r.text(2 + side));
            if (!flags) continue;
            // Running, ended, exit, new: lists 7/8, 5/6, 3/4, 1/2.
            static constexpr int kFlag[] = {8, 4, 2, 1};
            static constexpr int kList[] = {7, 5, 3, 1};
            for (int f = 0; f < 4; ++f) {
                if (!(*flags & kFlag[f])) continue;
                const auto k = static_cast<std::size_t>(kList[f] - 1 + side);
                add(out[k], line, kList[f] == 7 ? 700 : 500);
            }
        }
    }
    return out;
}

}  // namespace screens::system_lists
