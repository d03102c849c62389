#include "data/remote/online_tables.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/numbers.h"
#include "common/strings.h"

namespace remote {

namespace {

std::string_view table_name(PickTable t) { return t == PickTable::daily ? "dbo.ai" : "dbo.ai2"; }

Failure unreadable(std::string_view column, const std::string& what) {
    return {Fault::bad_answer, "遠端資料庫回應無法讀取: " + std::string(column) + " = " + what};
}

// A cell as a number: numbers as they are, a null as 0, a text only when
// all of it is a number.
std::optional<double> number_of(const db::Value& v) {
    switch (v.type()) {
    case db::Value::Kind::null: return 0.0;
    case db::Value::Kind::integer:
    case db::Value::Kind::real: return v.as_real();
    case db::Value::Kind::text: {
        const std::string t = common::trim(v.as_text());
        if (t.empty()) return std::nullopt;
        // Read with a decimal point whatever the user's locale.
        const char* first = t.data() + (t.front() == '+' ? 1 : 0);
        const char* last = t.data() + t.size();
        double d = 0;
        const auto [end, ec] = std::from_chars(first, last, d);
        if (ec != std::errc() || end != last || !std::isfinite(d)) return std::nullopt;
        return d;
    }
    }
    return std::nullopt;
}

std::optional<std::int16_t> int16_of(const db::Value& v) {
    const auto d = number_of(v);
    if (!d || *d != std::floor(*d) || *d < std::numeric_limits<std::int16_t>::min() ||
        *d > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*d);
}

std::optional<float> single_of(const db::Value& v) {
    const auto d = number_of(v);
    if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*d);
}

// Reads a 16-bit column of the current row into `out`.
Status read_int16(const Rows& r, std::string_view column, std::int16_t& out) {
    const auto v = int16_of(r.get(column));
    if (!v) return unreadable(column, r.text(column));
    out = *v;
    return done();
}

Status read_single(const Rows& r, std::string_view column, float& out) {
    const auto v = single_of(r.get(column));
    if (!v) return unreadable(column, r.text(column));
    out = *v;
    return done();
}

}  // namespace

std::string slot_key(std::string_view mmdd, Market market, int slot) {
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", slot);
    return std::string(mmdd) + (market == Market::listed ? "sd" : "td") + nn;
}

void for_each_slot_record(std::string_view data,
                          const std::function<void(int n, const std::optional<SlotRecord>& record)>& fn) {
    std::array<double, 7> v{};
    int filled = 0;
    int n = 0;
    bool bad = false;
    std::size_t field_start = 0;
    for (std::size_t i = 0; i <= data.size(); ++i) {
        if (i < data.size() && data[i] != '/') continue;
        const std::string_view field = data.substr(field_start, i - field_start);
        field_start = i + 1;
        if (i == data.size() && field.empty() && filled == 0) break;
        if (common::is_numeric(field)) v[static_cast<std::size_t>(filled)] = common::val(field);
        else bad = true;
        if (++filled < 7) continue;
        filled = 0;
        ++n;
        if (bad) {
            fn(n, std::nullopt);
        } else {
            SlotRecord r;
            r.open = static_cast<float>(v[0] / 100);
            r.high = static_cast<float>(r.open + v[1] / 100);
            r.low = static_cast<float>(r.open - v[2] / 100);
            r.close = static_cast<float>(r.low + v[3] / 100);
            r.volume = static_cast<float>(v[4]);
            r.unit_last = static_cast<float>(v[5]);
            r.unit_before = static_cast<float>(v[6]);
            fn(n, r);
        }
        bad = false;
    }
}

Result<std::optional<std::string>> read_slot_data(Connection& c, const std::string& key) {
    auto rows = c.query(slot_select, {key});
    if (!rows) return rows.failure();
    if (auto s = rows->expect_columns({"data"}); !s) return s.failure();
    if (!rows->next()) return std::optional<std::string>();
    return std::optional<std::string>(rows->text("data"));
}

Result<std::vector<SectorRow>> read_dayclass(Connection& c) {
    auto rows = c.query(dayclass_select);
    if (!rows) return rows.failure();
    if (auto s = rows->expect_columns({"stk_date", "stk_name", "stk_rate", "up1", "evn", "dw1", "up2", "dw2"}); !s)
        return s.failure();
    std::vector<SectorRow> out;
    while (rows->next()) {
        SectorRow row;
        row.stk_date = common::trim(rows->text("stk_date"));
        row.stk_name = common::trim(rows->text("stk_name"));
        for (const Status& s : {read_single(*rows, "stk_rate", row.stk_rate), read_int16(*rows, "up1", row.up1),
                                read_int16(*rows, "evn", row.evn), read_int16(*rows, "dw1", row.dw1),
                                read_int16(*rows, "up2", row.up2), read_int16(*rows, "dw2", row.dw2)})
            if (!s) return s.failure();
        out.push_back(std::move(row));
    }
    return out;
}

std::string open_picks_select(PickTable t, int side, bool with_date) {
    std::string sql =
        "select * from " + std::string(table_name(t)) + " where trd = " + (side < 0 ? "-1" : "1") + " and closed = 'N'";
    if (with_date) sql += " and stk_date = ?";
    return sql + " order by stk_date desc , trd , stk_no";
}

std::string pick_update(PickTable t) {
    return "update " + std::string(table_name(t)) +
           " set stk_date = ? , stk_no = ? , trd = ? , in_prc = ? , out_prc = ? , ps = '' , closed = 'N'"
           " where stk_date = ? and stk_no = ?";
}

std::string pick_insert(PickTable t) {
    return "insert into " + std::string(table_name(t)) +
           " ( stk_date , stk_no , trd , in_prc , out_prc , ps , closed ) values ( ? , ? , ? , ? , ? , '' , 'N' )";
}

Result<std::vector<PickRow>> read_open_picks(Connection& c, PickTable t, int side,
                                             const std::optional<std::string>& date) {
    db::Params p;
    if (date) p.push_back(*date);
    auto rows = c.query(open_picks_select(t, side, date.has_value()), p);
    if (!rows) return rows.failure();
    if (auto s = rows->expect_columns({"stk_date", "stk_no", "trd", "in_prc", "out_prc", "ps", "closed"}); !s)
        return s.failure();
    std::vector<PickRow> out;
    while (rows->next()) {
        PickRow row;
        row.stk_date = common::trim(rows->text("stk_date"));
        row.stk_no = common::trim(rows->text("stk_no"));
        row.ps = common::trim(rows->text("ps"));
        row.closed = common::trim(rows->text("closed"));
        for (const Status& s : {read_int16(*rows, "trd", row.trd), read_single(*rows, "in_prc", row.in_prc),
                                read_single(*rows, "out_prc", row.out_prc)})
            if (!s) return s.failure();
        out.push_back(std::move(row));
    }
    return out;
}

std::string pick_lookup(PickTable t) {
    return "select closed from " + std::string(table_name(t)) + " where stk_date = ? and stk_no = ?";
}

Result<PickStored> store_pick(Connection& c, PickTable t, const PickRow& pick) {
    const db::Params key{pick.stk_date, pick.stk_no};
    const db::Params values{pick.stk_date, pick.stk_no, static_cast<int>(pick.trd), static_cast<double>(pick.in_prc),
                            static_cast<double>(pick.out_prc)};
    db::Params update = values;
    update.insert(update.end(), key.begin(), key.end());
    Result<PickStored> last = Failure{Fault::bad_answer, ""};
    for (int attempt = 0; attempt < 2; ++attempt) {
        PickStored outcome = PickStored::added;
        const Status s = c.transaction([&](Connection& tx) -> Status {
            auto found = tx.query(pick_lookup(t), key);
            if (!found) return found.failure();
            if (found->next()) {
                if (common::trim(found->text("closed")) != "N") {
                    outcome = PickStored::kept;
                    return done();
                }
                outcome = PickStored::replaced;
                auto changed = tx.exec(pick_update(t), update);
                return changed ? done() : Status(changed.failure());
            }
            auto added = tx.exec(pick_insert(t), values);
            return added ? done() : Status(added.failure());
        });
        if (s) return outcome;
        last = s.failure();
        // A failed insert may be another workstation's row arriving first;
        // the second try finds it. A failed connection fails again at once.
        if (outcome != PickStored::added || s.failure().fault != Fault::bad_answer) break;
    }
    return last;
}

Status create_stand_in_tables(Connection& c) {
    std::vector<std::string> ddl = {
        "create schema if not exists dbo",
        "create table if not exists dbo.stock ( date_no varchar(10) not null primary key , data text not null )",
        "create table if not exists dbo.dayclass ( stk_date char(6) not null , stk_name varchar(20) not null ,"
        " stk_rate real , up1 smallint , evn smallint , dw1 smallint , up2 smallint , dw2 smallint )",
    };
    for (PickTable t : {PickTable::daily, PickTable::weekly}) {
        ddl.push_back("create table if not exists " + std::string(table_name(t)) +
                      " ( stk_date char(8) not null , stk_no char(6) not null , trd smallint not null ,"
                      " in_prc real , out_prc real , ps varchar(50) , closed char(1) ,"
                      " unique ( stk_date , stk_no ) )");
    }
    for (const std::string& sql : ddl)
        if (auto r = c.exec(sql); !r) return r.failure();
    return done();
}

}  // namespace remote
