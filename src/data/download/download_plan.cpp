#include "data/download/download_plan.h"

#include <cstdio>
#include <stdexcept>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "platform/clock.h"

namespace data {

namespace {

bool is_date_value(const std::string& v) {
    if (common::is_numeric(v)) return true;
    return !v.empty() && (v[0] == 'A' || v[0] == 'B' || v[0] == 'C' || v[0] == 'D');
}

}  // namespace

DateList read_date_list(const std::vector<std::string>& cells, const std::string& last_done_date) {
    DateList out;
    std::optional<std::size_t> found;
    for (const auto& v : cells) {
        if (!is_date_value(v)) break;
        if (out.dates.size() >= max_dates) throw std::runtime_error("伺服器的日期清單超過 60 個日期");
        out.dates.push_back(v);
        if (v == last_done_date) found = out.dates.size() - 1;
    }
    const std::ptrdiff_t base = found ? std::ptrdiff_t(*found) : std::ptrdiff_t(out.dates.size()) - 1;
    out.start = base - 3 > 0 ? std::size_t(base - 3) : 0;
    return out;
}

void read_item_list(const std::string& date, const std::vector<std::string>& cells, std::vector<ItemRecord>& table) {
    std::size_t p = 0;
    const std::size_t n = cells.size();
    while (p < n && table.size() < max_items) {
        std::array<std::string, 9> c;
        for (std::size_t j = 0; j < 9; ++j) {
            c[j] = cells[p++];
            if (j == 0 && !common::is_numeric(c[0])) return;
            if (p >= n) return;  // no value after this one: the record is dropped
        }
        table.push_back(ItemRecord{date, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
    }
}

std::optional<std::string> read_last_done_date() {
    {
        auto c = db::open_db(db::Database::comb);
        auto v = c.scalar("select p_date from dload order by p_date desc limit 1");
        if (v && !v->as_text().empty()) return v->as_text();
    }
    auto u = db::open_db(db::Database::user);
    auto v = db::newest_day_table_date(u);
    if (v && !v->empty()) return v;
    return std::nullopt;
}

std::int32_t item_seq_number(const std::string& item_seq) { return common::clng(common::val(item_seq)); }

void sync_dload_rows(const std::vector<ItemRecord>& items, const std::string& last_done_date, bool skip_on,
                     const std::array<std::int16_t, 10>& skip_seqs) {
    auto c = db::open_db(db::Database::comb);
    db::Transaction t(c);
    c.exec("delete from dload where p_date >= ? and p_ok <> 'Y'", {last_done_date});
    for (const auto& it : items) {
        if (common::char_count(it.item_date) != 6) break;
        const std::int32_t seq = item_seq_number(it.item_seq);
        if (c.scalar("select 1 from dload where p_date = ? and p_seq = ?", {it.item_date, seq})) continue;
        bool skipped = false;
        if (skip_on)
            for (auto s : skip_seqs) skipped = skipped || s == seq;
        c.exec("insert into dload (p_date, p_seq, p_ok) values (?, ?, ?)", {it.item_date, seq, skipped ? "Y" : "N"});
    }
    t.commit();
}

std::vector<PendingItem> read_pending(const std::vector<ItemRecord>& items) {
    std::vector<std::pair<std::string, std::int64_t>> rows;
    {
        auto c = db::open_db(db::Database::comb);
        auto r = c.query("select * from dload where p_ok = 'N' order by p_date, p_seq");
        while (r.next()) rows.emplace_back(r.text("p_date"), r.integer("p_seq"));
    }
    std::vector<PendingItem> out;
    for (const auto& [date, seq] : rows) {
        if (out.size() >= max_pending) break;
        const std::string seq_text = std::to_string(seq);
        for (const auto& it : items) {
            if (it.item_date == date && it.item_seq == seq_text) {
                out.push_back(PendingItem{it, false});
                break;
            }
        }
    }
    return out;
}

ItemDecision decide_item(const std::vector<PendingItem>& pending, std::size_t i) {
    const ItemRecord& r = pending[i].rec;
    if (r.item_kind == "Last one") {
        for (std::size_t j = i + 1; j < pending.size(); ++j)
            if (pending[j].rec.item_seq == r.item_seq) return ItemDecision::superseded;
    }
    if (r.needs_seq != "0") {
        for (std::size_t j = i; j-- > 0;)
            if (pending[j].rec.item_seq == r.needs_seq && !pending[j].item_done) return ItemDecision::held;
    }
    return ItemDecision::run;
}

void mark_superseded(const ItemRecord& item, const std::string& time_text) {
    auto c = db::open_db(db::Database::comb);
    c.exec("update dload set p_prg = ?, p_time = ?, p_ok = 'Y' where p_date = ? and p_seq = ?",
           {item.main_prg, time_text, item.item_date, item_seq_number(item.item_seq)});
}

std::string now_time_text() {
    const auto t = platform::clock().now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year(), t.month(), t.day(), t.hour(), t.minute(),
                  t.second());
    return buf;
}

std::string now_clock_text() {
    const auto t = platform::clock().now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return buf;
}

std::string today_key() {
    const auto t = platform::clock().now();
    return common::date_key(common::Date{t.year(), t.month(), t.day()});
}

}  // namespace data
