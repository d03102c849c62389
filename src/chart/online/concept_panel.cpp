#include "chart/online/concept_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "app/frame_link.h"
#include "chart/chart_state.h"
#include "chart/notes/index_comment.h"
#include "chart/notes/note_page.h"
#include "chart/online/sector_panel.h"
#include "chart/online/ticks.h"
#include "chart/online/quote_grid.h"
#include "chart/shell/f_pan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "ui/form.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr std::string_view kConglomerate = "集團股";

// A stock number of a table as a code 0..10000; nothing otherwise.
std::optional<int> code_of(const std::string& stk_no) {
    const std::string t = common::trim(stk_no);
    if (t.empty() || t.size() > 5 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int code = std::stoi(t);
    if (code > kMaxStockCode) return std::nullopt;
    return code;
}

float round2_even(double v) { return static_cast<float>(common::round_even(v * 100) / 100); }

void write_grid(ui::Grid& g, const ConceptState& st, bool rising, bool concepts, bool conglomerates) {
    int r = 0;
    const int n = static_cast<int>(st.ranking.size());
    for (int k = 0; k < n; ++k) {
        const ConceptGroup& grp =
            st.groups[static_cast<std::size_t>(st.ranking[static_cast<std::size_t>(rising ? k : n - 1 - k)])];
        if (!concept_group_shown(grp.name, concepts, conglomerates)) continue;
        if (rising ? grp.avg <= 0 : grp.avg >= 0) break;
        if (r + 1 > kConceptGridRows) break;
        ++r;
        if (r >= g.rows()) g.set_rows(r + 1);
        // The machine's locale never changes the decimal point.
        const std::string avg = common::format_number(static_cast<double>(grp.avg), "0.00") + "%";
        g.set_text_matrix(r, 0, grp.name);
        g.set_cell_alignment(r, 0, ui::CellAlign::left_center);
        g.set_cell_fore_color(r, 0, ui::colors::navy);
        g.set_text_matrix(r, 1, avg);
        g.set_cell_alignment(r, 1, ui::CellAlign::center_center);
        g.set_cell_fore_color(r, 1, rising ? ui::market::rise : ui::market::fall_text);
    }
    g.set_rows(r + 1);
}

}  // namespace

void load_concept_closes(ConceptState& st, db::Connection& comb) {
    std::fill(st.cept_closes.begin(), st.cept_closes.end(), std::array<float, 2>{});
    st.cache_key.clear();
    auto rows = comb.query("select stk_no , stk_date , stk_c from alldata order by stk_date desc");
    int day = 0;
    std::string date;
    while (rows.next()) {
        const std::string d = rows.text(1);
        if (st.cache_key.empty()) {
            st.cache_key = d;
            date = d;
        } else if (d != date) {
            if (++day > 1) break;
            date = d;
        }
        const auto code = code_of(rows.text(0));
        if (code)
            st.cept_closes[static_cast<std::size_t>(*code)][static_cast<std::size_t>(day)] =
                static_cast<float>(rows.real(2));
    }
}

MemberChangeFn concept_member_change(const ConceptState& st, const FeedState& feed, int slot_count) {
    if (slot_count >= 1) {
        return [&st, &feed, slot_count](int code) -> std::optional<MemberChange> {
            const float ref = st.cept_closes[static_cast<std::size_t>(code)][0];
            const int row = feed.quotes.row_of(code);
            if (row < 1 || ref <= 0) return std::nullopt;
            const auto q = fold_slots(feed, row, slot_count);
            if (!q) return std::nullopt;
            return MemberChange{(q->close - ref) / ref * 100, ref};
        };
    }
    return [&st](int code) -> std::optional<MemberChange> {
        const auto& c = st.cept_closes[static_cast<std::size_t>(code)];
        if (c[0] <= 0 || c[1] <= 0) return std::nullopt;
        return MemberChange{(c[0] - c[1]) / c[1] * 100, c[1]};
    };
}

void group_concepts(ConceptState& st, const std::vector<std::pair<std::string, std::string>>& rows,
                    const MemberChangeFn& change) {
    st.groups.clear();
    ConceptGroup open;
    double sum = 0;
    int count = 0;
    auto close_group = [&] {
        open.avg = count > 0 ? static_cast<float>(sum / count) : 0.0f;
        if (static_cast<int>(st.groups.size()) < kMaxConceptGroups) st.groups.push_back(std::move(open));
        open = {};
        sum = 0;
        count = 0;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [name, stk_no] = rows[i];
        if (i > 0 && name != open.name) close_group();
        open.name = name;
        const auto code = code_of(stk_no);
        if (!code) continue;
        const auto m = change(*code);
        if (!m || static_cast<int>(open.members.size()) >= kMaxConceptMembers) continue;
        sum += m->change;
        ++count;
        char c[8];
        std::snprintf(c, sizeof c, "%04d", *code);
        open.members.push_back(c + common::single_text(m->ref));
    }
    close_group();
    st.ranking.resize(st.groups.size());
    for (std::size_t i = 0; i < st.ranking.size(); ++i) st.ranking[i] = static_cast<int>(i);
    std::stable_sort(st.ranking.begin(), st.ranking.end(), [&](int a, int b) {
        return st.groups[static_cast<std::size_t>(a)].avg > st.groups[static_cast<std::size_t>(b)].avg;
    });
}

bool concept_group_shown(const std::string& name, bool concepts, bool conglomerates) {
    const bool is_conglomerate =
        name.size() >= kConglomerate.size() &&
        name.compare(name.size() - kConglomerate.size(), kConglomerate.size(), kConglomerate) == 0;
    if (concepts && !conglomerates) return !is_conglomerate;
    if (conglomerates && !concepts) return is_conglomerate;
    return true;
}

std::string load_last_bar(const ChartWork& s, const std::string& code, float ref) {
    double open = 0, high = 0, low = 0, close = 0, volume = 0, change = 0, pct = 0;
    if (s.slot_count >= 1) {
        const int n = code_of(code).value_or(0);
        if (const auto q = fold_slots(s.feed, s.feed.quotes.row_of(n), s.slot_count)) {
            open = q->open;
            high = q->high;
            low = q->low;
            close = q->close;
            volume = q->volume;
            change = std::floor((close - ref) * 100 + 0.005) / 100;
            if (ref > 0) pct = round2_even((close - ref) / ref * 100);
        }
    } else if (const auto table = feed_table_code(code)) {
        try {
            auto user = db::open_db(db::Database::user);
            if (user.table_exists(*table)) {
                auto r = user.query("select stk_o , stk_h , stk_l , stk_c , stk_qty , stk_diff from " +
                                    db::quote_name(*table) + " order by stk_date desc limit 1");
                if (r.next()) {
                    open = r.real(0);
                    high = r.real(1);
                    low = r.real(2);
                    close = r.real(3);
                    volume = r.real(4);
                    change = r.real(5);
                    if (close - change != 0) pct = round2_even(change / (close - change) * 100);
                }
            }
        } catch (const std::exception&) {
            // An unreadable table gives the zero bar.
        }
    }
    std::string text;
    for (double v : {open, high, low, close, volume, change, pct}) {
        if (!text.empty()) text += "/";
        text += common::single_text(static_cast<float>(v));
    }
    return text;
}

void C_cept_Click(f_pan& w, ChartWork& s) {
    ConceptState& st = s.feed.cept;
    if (st.cept_on) {
        st.cept_on = 0;
        w.C_cept.set_caption("開始顯示");
        w.Timer7.set_interval(0);
        return;
    }
    st.cept_on = -1;
    w.C_cept.set_caption("終止顯示");
    if (s.quote_date.empty()) s.quote_date = common::date_key_to_picked(get_quote_date(s)).value_or("");
    load_cept_rank(w, s);
    w.Timer7.set_interval(10000);
}

void load_cept_rank(f_pan& w, ChartWork& s) {
    ConceptState& st = s.feed.cept;
    std::vector<std::pair<std::string, std::string>> rows;
    try {
        auto comb = db::open_db(db::Database::comb);
        const auto newest = comb.scalar("select max(stk_date) from alldata");
        if (st.cache_key.empty() || (newest && newest->as_text() != st.cache_key)) load_concept_closes(st, comb);
        comb.close();
        auto user = db::open_db(db::Database::user);
        auto r = user.query("select cept_name , stk_no from concept order by cept_name , stk_no");
        while (r.next()) rows.emplace_back(r.text(0), r.text(1));
    } catch (const std::exception&) {
        return;  // a database that cannot be read leaves the panel as it was
    }
    const bool online = s.slot_count >= 1;
    const std::string d = online ? s.quote_date : common::date_key_to_picked(st.cache_key).value_or("");
    if (const std::string t = slashed_roc_date(d); !t.empty()) w.L_cept.set_caption(t + " 概念集團股漲跌幅排行");
    group_concepts(st, rows, concept_member_change(st, s.feed, s.slot_count));
    const bool concepts = w.Chk_cept[0].checked();
    const bool conglomerates = w.Chk_cept[1].checked();
    write_grid(w.MSF_con1, st, true, concepts, conglomerates);
    write_grid(w.MSF_con0, st, false, concepts, conglomerates);
}

void concept_group_click(ui::Grid& grid, ChartShared& shared, const ChartWork& work) {
    if (grid.row() < 1) return;
    const std::string name = common::trim(grid.text_matrix(grid.row(), 0));
    if (name.empty()) return;
    shared.cept_group = name;
    const auto& groups = work.feed.cept.groups;
    const auto g = std::find_if(groups.begin(), groups.end(), [&](const ConceptGroup& x) { return x.name == name; });
    if (g == groups.end()) return;
    try {
        common::RecordWriter out;
        auto user = db::open_db(db::Database::user);
        int k = 0;
        for (const std::string& m : g->members) {
            if (++k > kConceptDetailMembers) break;
            const std::string code = m.substr(0, 4);
            const auto ref = static_cast<float>(common::val(m.substr(4)));
            const std::string stock_name = common::trim(db::stock_name(user, code).value_or(""));
            out.text_line(code + " " + stock_name + "/" + load_last_bar(work, code, ref));
        }
        user.close();
        out.save(db::folders().native_data_file("cept.dat").string());
    } catch (const std::exception&) {
        return;  // without the file there is nothing to show
    }
    ui::unload_form("F_cept_dtl2");
    ui::Form& f = ui::show_form("F_cept_dtl2");
    f.set_topmost(true);
    f.move(450 * 15, 250 * 15);
}

void wire_side_rankings(f_pan& w, ChartShared& shared, ChartWork& work) {
    w.C_cept.on_click = [&w, &work] { C_cept_Click(w, work); };
    w.Timer7.on_tick = [&w, &work] { load_cept_rank(w, work); };
    w.Timer8.on_tick = [&w, &work] { class_show(w, work.feed); };
    w.MSF_con1.on_click = [&w, &shared, &work] { concept_group_click(w.MSF_con1, shared, work); };
    w.MSF_con0.on_click = [&w, &shared, &work] { concept_group_click(w.MSF_con0, shared, work); };
    w.Chk_cept[0].set_value(1);
    w.Chk_cept[1].set_value(0);
    auto loaded = []() -> f_pan* {
        try {
            return ui::find_form<f_pan>();
        } catch (const std::exception&) {
            return nullptr;  // no chart window class in this program
        }
    };
    app::set_chart_panels({
        [loaded](bool on) {
            if (f_pan* p = loaded()) p->P_cept.set_visible(on);
        },
        [loaded](bool on) {
            if (f_pan* p = loaded()) p->P_class.set_visible(on);
        },
        [loaded, &work] {
            if (f_pan* p = loaded()) class_show(*p, work.feed);
        },
        [loaded](int ms) {
            if (f_pan* p = loaded()) p->Timer8.set_interval(ms);
        },
    });
    set_comment_note_reader([&work](const std::string& date) { return read_comment_note(work.feed, date); });
}

}  // namespace chart
