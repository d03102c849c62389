#include "data/exchange/day_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/dates.h"
#include "common/price_limits.h"
#include "common/stock_list_file.h"
#include "data/db/connection.h"
#include "data/db/names.h"
#include "data/db/schema.h"

namespace data::exchange {

namespace {

using db::Value;

// ------------------------------------------------------------ the index table

struct IndexDef {
    Market market;
    const char* code;                // the day table
    const char* short_name;          // its stkname row
    std::vector<const char*> names;  // the page's names, as index_base_name() leaves them
};

// The indices the import keeps a day table of: the market indices and the
// sector indices the sector screens read, each with the names the reports
// have given it over the years (the listed market's sector list was cut and
// renamed several times; the OTC market's sectors are the older classes).
const std::vector<IndexDef>& index_defs() {
    static const std::vector<IndexDef> defs = {
        {Market::listed, "000", "加權指數", {"發行量加權股價", "加權股價", "加權"}},
        {Market::listed, "011", "水泥", {"水泥", "水泥工業", "水泥窯製"}},
        {Market::listed, "012", "食品", {"食品", "食品工業"}},
        {Market::listed, "013", "塑膠", {"塑膠", "塑膠工業", "塑膠化工"}},
        {Market::listed, "014", "紡織", {"紡織纖維", "紡織"}},
        {Market::listed, "015", "機電", {"電機機械", "機電"}},
        {Market::listed, "016", "電器", {"電器電纜", "電器"}},
        {Market::listed, "017", "化工", {"化學生技醫療", "化學工業", "化工"}},
        {Market::listed, "018", "玻璃", {"玻璃陶瓷", "玻璃"}},
        {Market::listed, "019", "造紙", {"造紙", "造紙工業"}},
        {Market::listed, "020", "鋼鐵", {"鋼鐵", "鋼鐵工業"}},
        {Market::listed, "021", "橡膠", {"橡膠", "橡膠工業"}},
        {Market::listed, "022", "汽車", {"汽車", "汽車工業"}},
        {Market::listed, "023", "電子", {"電子", "電子工業"}},
        {Market::listed, "025", "營建", {"建材營造", "營造建材", "營建"}},
        {Market::listed, "026", "運輸", {"航運", "航運業", "運輸"}},
        {Market::listed, "027", "觀光", {"觀光", "觀光事業", "觀光餐旅"}},
        {Market::listed, "028", "金融", {"金融保險", "金融"}},
        {Market::listed, "029", "百貨", {"貿易百貨", "百貨貿易", "百貨"}},
        {Market::listed, "099", "其他", {"其他", "其它"}},
        {Market::otc, "001", "櫃檯指數", {"櫃買", "櫃檯", "櫃買股價", "櫃檯股價"}},
        {Market::otc, "044", "櫃檯紡織", {"紡織纖維", "紡纖", "紡織"}},
        {Market::otc, "045", "櫃檯機電", {"電機機械", "機械", "機電"}},
        {Market::otc, "046", "櫃檯電器", {"電器電纜", "電器"}},
        {Market::otc, "047", "櫃檯化工", {"化學工業", "化工"}},
        {Market::otc, "050", "櫃檯鋼鐵", {"鋼鐵工業", "鋼鐵"}},
        {Market::otc, "053", "櫃檯電子", {"電子工業", "電子"}},
        {Market::otc, "055", "櫃檯營建", {"建材營造", "營建"}},
        {Market::otc, "056", "櫃檯運輸", {"航運業", "航運", "運輸"}},
        {Market::otc, "057", "櫃檯觀光", {"觀光事業", "觀光餐旅", "觀光"}},
        {Market::otc, "058", "櫃檯金融", {"金融業", "金融保險", "金融"}},
        {Market::otc, "060", "櫃檯證券", {"證券"}},
    };
    return defs;
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends_with(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// A page's index name without its blanks (ASCII and U+3000) and the words
// the reports add or leave out: "指數", "股" before it, "類"; the OTC
// sectors' "櫃買" / "櫃檯" prefix ("櫃買電子類指數" -> "電子"), but not of
// the OTC index itself ("櫃買指數" -> "櫃買").
std::string index_base_name(Market market, std::string_view name) {
    std::string s;
    for (std::size_t i = 0; i < name.size();) {
        if (name.compare(i, 3, "\xE3\x80\x80") == 0) {
            i += 3;
        } else if (name[i] == ' ' || name[i] == '\t' || name[i] == '\r' || name[i] == '\n') {
            ++i;
        } else {
            s += name[i++];
        }
    }
    if (ends_with(s, "指數")) s.resize(s.size() - 6);
    if (ends_with(s, "股")) s.resize(s.size() - 3);
    if (ends_with(s, "類")) s.resize(s.size() - 3);
    if (market == Market::otc && s.size() > 6 && (starts_with(s, "櫃買") || starts_with(s, "櫃檯"))) s.erase(0, 6);
    return s;
}

const IndexDef* find_index(Market market, std::string_view name) {
    const std::string base = index_base_name(market, name);
    for (const IndexDef& d : index_defs()) {
        if (d.market != market) continue;
        for (const char* n : d.names)
            if (base == n) return &d;
    }
    return nullptr;
}

// The column of day_class (listed) or otc_class (OTC) an index goes to, or "".
std::string class_column(Market market, std::string_view name) {
    const std::string base = index_base_name(market, name);
    if (base == "未含金融保險" || base == "未含金融") return "cls_n8";
    if (market == Market::listed && base == "未含電子") return "cls_n3";
    const IndexDef* d = find_index(market, name);
    if (!d) return "";
    const std::string code = d->code;
    if (code == "000" || code == "001") return "cls_ms";
    return "cls_" + code.substr(1);
}

// ------------------------------------------------------------ values

// A code the import keeps: four letters or digits (shares and the older ETFs).
bool kept_code(std::string_view code) {
    return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

// A price, change or rate reckoned from the pages' figures, to the cent (the
// market's ticks are whole cents): the double nearest the decimal, as the
// same figure read from a page is, never 145.080000000002.
double cents(double v) { return std::round(v * 100) / 100; }
long long in_cents(double v) { return std::llround(v * 100); }

Value figure(const Figure& f) { return f ? Value(*f) : Value(); }
// Shares as lots (fractional lots kept).
Value lots(const Figure& f) { return f ? Value(*f / 1000.0) : Value(); }
// A figure in a larger unit (divided, so that 1,234 thousandths is the
// double nearest 1.234).
Value divided(const Figure& f, double by) { return f ? Value(*f / by) : Value(); }
// The sum of figures, none when all are missing.
Figure sum(std::initializer_list<Figure> parts) {
    Figure out;
    for (const Figure& p : parts)
        if (p) out = out.value_or(0) + *p;
    return out;
}
Figure net(const Figure& given, const Figure& buy, const Figure& sale) {
    if (given) return given;
    if (buy && sale) return *buy - *sale;
    return std::nullopt;
}

// A column name's length and its first four and last three bytes in one
// word: names that differ there (nearly all of a table's) are told apart
// without comparing their texts.
std::uint64_t name_key(std::string_view n) {
    std::uint64_t k = n.size() & 0xFF;
    for (std::size_t i = 0; i < 4 && i < n.size(); ++i) k = k << 8 | static_cast<unsigned char>(n[i]);
    for (std::size_t i = n.size() < 3 ? 0 : n.size() - 3; i < n.size(); ++i)
        k = k << 8 | static_cast<unsigned char>(n[i]);
    return k;
}

// The cells of one row, column by column. The names are the schema's
// column names, held as views: string literals, or texts that outlive the
// row (the class columns of write_class_rows).
struct Cells {
    std::vector<std::string_view> names;
    db::Params values;
    std::vector<std::uint64_t> keys;  // name_key() of each name
    void set(std::string_view name, Value v) {
        const std::uint64_t key = name_key(name);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (keys[i] == key && names[i] == name) {
                values[i] = std::move(v);
                return;
            }
        }
        if (names.empty()) {
            // Room for the cells of a whole row of alldata at once.
            names.reserve(kRoom);
            values.reserve(kRoom);
            keys.reserve(kRoom);
        }
        names.push_back(name);
        values.push_back(std::move(v));
        keys.push_back(key);
    }
    static constexpr std::size_t kRoom = 48;
    bool empty() const { return names.empty(); }
};

// The columns of a table in its order, found by name.
struct Layout {
    std::vector<std::string> names;
    std::vector<std::uint64_t> keys;  // name_key() of each
    explicit Layout(std::vector<std::string> columns) : names(std::move(columns)) {
        for (const std::string& n : names) keys.push_back(name_key(n));
    }
    // The position of the column `name` (whose name_key() is `key`), -1 when none.
    int find(std::string_view name, std::uint64_t key) const {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (keys[i] == key && names[i] == name) return static_cast<int>(i);
        return -1;
    }
};

// Writes rows of a keyed table: a row whose key is there gets the cells
// given and keeps the others; a new row gets them and NULL elsewhere.
//
// The rows of the tables written a thousand times a date (alldata,
// stkname, the log, day_class) go through kept upserts, one per table and
// set of columns, prepared once (`keep_statement`). A per-code table gets
// one row a date, by a plain insert (which SQLite prepares in a third of an
// upsert's time), followed by an update only when the row was there
// already (a date asked again). Such a statement is kept, by its text, as
// long as the writer lives from its second use on: the dates of a history
// write the same tables with the same statements, while a day's run (the
// new day, and the last days asked again for their corrected columns)
// writes most of them once, and thousands of them kept would cost more
// than they spare.
class RowWriter {
public:
    explicit RowWriter(db::Connection& c) : c_(c) {}

    // `there`: the row is likely there already (a date written before), so
    // a statement that is not kept is an update first.
    void put(const std::string& table, const Cells& key, const Cells& cells, bool keep_statement, bool there = false) {
        if (keep_statement) {
            kept(table, key, cells).run(params(key, cells));
            return;
        }
        if (there && !cells.empty() && run_row(update_sql(table, key, cells), params(cells, key)) > 0) return;
        if (run_row(insert_sql(table, key, cells, false), params(key, cells)) > 0 || cells.empty() || there) return;
        run_row(update_sql(table, key, cells), params(cells, key));
    }

    // The same for a per-code table whose `columns`, in its order, are
    // known: a new row goes in by position, NULL where no cell is given.
    void put_row(const std::string& table, const Layout& columns, const Cells& key, const Cells& cells, bool there) {
        if (there && !cells.empty() && run_row(update_sql(table, key, cells), params(cells, key)) > 0) return;
        db::Params p(columns.names.size());
        for (const Cells* part : {&key, &cells}) {
            for (std::size_t i = 0; i < part->names.size(); ++i) {
                const int c = columns.find(part->names[i], part->keys[i]);
                if (c < 0) throw db::Error("表格 " + table + " 沒有欄位 " + std::string(part->names[i]));
                p[std::size_t(c)] = part->values[i];
            }
        }
        std::string sql = "insert into " + db::quote_name(table) + " values (";
        for (std::size_t i = 0; i < columns.names.size(); ++i) sql += i == 0 ? "?" : ",?";
        sql += ") on conflict do nothing";
        if (run_row(sql, p) > 0 || cells.empty() || there) return;
        run_row(update_sql(table, key, cells), params(cells, key));
    }

    // Runs the statement of `sql`, prepared on its first use and kept.
    int run(const std::string& sql, const db::Params& p) {
        auto it = by_text_.find(sql);
        if (it == by_text_.end()) {
            if (by_text_.size() >= kMostByText) by_text_.clear();
            it = by_text_.emplace(sql, c_.prepare(sql)).first;
        }
        return it->second.run(p);
    }

private:
    // The statement of one row a table (put(), put_row()): prepared for
    // the row, and kept once it was run before.
    int run_row(const std::string& sql, const db::Params& p) {
        if (by_text_.count(sql) == 0) {
            if (seen_.size() >= kMostByText) seen_.clear();
            if (seen_.insert(sql).second) return c_.exec(sql, p);
            seen_.erase(sql);
        }
        return run(sql, p);
    }

    // More than the statements of a run's tables (two or three for each of
    // some 2,000 day tables): a writer of more lets go of them and begins again.
    static constexpr std::size_t kMostByText = 16384;

    static db::Params params(const Cells& first, const Cells& then) {
        db::Params p;
        p.reserve(first.values.size() + then.values.size());
        for (const Cells* part : {&first, &then})
            for (const Value& v : part->values) p.push_back(v);
        return p;
    }

    struct Kept {
        std::string table;
        std::vector<std::string> names;  // the key's, then the cells'
        std::size_t key_size = 0;
        db::Statement statement;
    };

    // The kept upsert of the table and the row's columns, prepared on first use.
    db::Statement& kept(const std::string& table, const Cells& key, const Cells& cells) {
        for (Kept& k : kept_) {
            if (k.table != table || k.key_size != key.names.size() ||
                k.names.size() != key.names.size() + cells.names.size())
                continue;
            bool same = true;
            for (std::size_t i = 0; same && i < key.names.size(); ++i) same = k.names[i] == key.names[i];
            for (std::size_t i = 0; same && i < cells.names.size(); ++i)
                same = k.names[key.names.size() + i] == cells.names[i];
            if (same) return k.statement;
        }
        Kept k{table, {}, key.names.size(), c_.prepare(insert_sql(table, key, cells, true))};
        for (const Cells* part : {&key, &cells})
            for (std::string_view n : part->names) k.names.emplace_back(n);
        kept_.push_back(std::move(k));
        return kept_.back().statement;
    }

    // insert into <table> (<key>, <cells>) values (?, ..) on conflict (<key>)
    // do update set <cell> = excluded.<cell>, .. (`upsert`) / do nothing.
    static std::string insert_sql(const std::string& table, const Cells& key, const Cells& cells, bool upsert) {
        std::string cols, marks, keys, sets;
        for (const Cells* part : {&key, &cells}) {
            for (std::string_view n : part->names) {
                if (!cols.empty()) {
                    cols += ", ";
                    marks += ", ";
                }
                cols += db::quote_name(n);
                marks += "?";
            }
        }
        for (std::string_view k : key.names) keys += (keys.empty() ? "" : ", ") + db::quote_name(k);
        if (upsert) {
            for (std::string_view n : cells.names) {
                const std::string q = db::quote_name(n);
                sets += (sets.empty() ? "" : ", ") + q + " = excluded." + q;
            }
        }
        return "insert into " + db::quote_name(table) + " (" + cols + ") values (" + marks + ") on conflict (" + keys +
               ") do " + (sets.empty() ? "nothing" : "update set " + sets);
    }

    // update <table> set <cell> = ?, .. where <key> = ? and ..
    static std::string update_sql(const std::string& table, const Cells& key, const Cells& cells) {
        std::string sets, where;
        for (std::string_view n : cells.names) sets += (sets.empty() ? "" : ", ") + db::quote_name(n) + " = ?";
        for (std::string_view k : key.names) where += (where.empty() ? "" : " and ") + db::quote_name(k) + " = ?";
        return "update " + db::quote_name(table) + " set " + sets + " where " + where;
    }

    db::Connection& c_;
    std::vector<Kept> kept_;
    std::unordered_map<std::string, db::Statement> by_text_;
    std::unordered_set<std::string> seen_;  // the texts of run_row() run once
};

Cells key_of(std::initializer_list<std::pair<const char*, Value>> cells) {
    Cells k;
    for (const auto& [n, v] : cells) k.set(n, v);
    return k;
}

std::string now_text() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The dload row of a report handled for the date `key`.
void put_mark(RowWriter& rows, const std::string& key, const LogMark& m, const std::string& now) {
    rows.put("dload", key_of({{"p_date", key}, {"p_seq", report(m.report).seq}}),
             key_of({{"p_ok", "Y"}, {"p_prg", m.how}, {"p_time", now}}), true);
}

// The limit state of a day: "4" closed at the limit up, "5" at the limit
// down, "1" touched the limit up and left it, "2" the same for the limit
// down; "" for none or when there is no reference.
std::string limit_state(double reference, const Figure& high, const Figure& low, double close, const std::string& key) {
    if (reference <= 0) return "";
    const common::LimitPrices lim = common::limit_prices(reference, key);
    if (lim.up <= 0 || lim.up <= lim.down) return "";
    const long long up = in_cents(lim.up), down = in_cents(lim.down), c = in_cents(close);
    if (c == up) return "4";
    if (c == down) return "5";
    if (high && in_cents(*high) == up) return "1";
    if (low && in_cents(*low) == down) return "2";
    return "";
}

// ------------------------------------------------------------ one date

// The stkname rows of a database: name and market by code.
struct Name {
    std::string name;
    std::int64_t market = -1;  // -1: none
};
using Names = std::unordered_map<std::string, Name>;

// What the writer of a run knows of the files, read at its first date and
// kept up to date by its writes: user.fan's tables, stkname of each file.
struct FolderState {
    bool read = false;
    std::set<std::string> tables;      // of user.fan
    std::set<std::string> own_layout;  // its day tables of the program's own layout
    Names comb_names, user_names;      // stkname of each file, as written so far
};

class DayWrite {
public:
    DayWrite(db::Connection& comb, db::Connection& user, RowWriter& comb_rows, RowWriter& user_rows, FolderState& state,
             const common::Date& date)
        : comb_(comb),
          user_(user),
          comb_rows_(comb_rows),
          user_rows_(user_rows),
          key_(common::date_key(date)),
          tables_(state.tables),
          own_layout_(state.own_layout),
          comb_names_(state.comb_names),
          user_names_(state.user_names) {
        if (!state.read) {
            db::Rows r = user_.query("select name, sql from sqlite_master where type = 'table'");
            while (r.next()) {
                const std::string name = r.text(0);
                if (own_layout(name, r.text_view(1))) own_layout_.insert(name);
                tables_.insert(name);
            }
            read_names(comb_, comb_names_);
            read_names(user_, user_names_);
            state.read = true;
        }
        read_held();
    }

    void write(const MarketDay& day) {
        shares_.clear();
        left_out_codes_.clear();
        note_codes(day);
        if (day.has_quotes) write_quotes(day);
        if (day.has_valuation) write_valuation(day);
        if (day.has_institutional) write_institutional(day);
        if (day.has_foreign) write_foreign(day);
        if (day.has_margin) write_margin(day);
        if (day.has_day_trade) write_day_trade(day);
        if (day.has_ex_rights && !day.has_quotes) write_ex_marks(day);
        // The rows in the order of their codes.
        std::vector<std::pair<const std::string, ShareCells>*> in_order;
        in_order.reserve(shares_.size());
        for (auto& entry : shares_) in_order.push_back(&entry);
        std::sort(in_order.begin(), in_order.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        for (auto* entry : in_order) {
            const std::string& code = entry->first;
            ShareCells& s = entry->second;
            // A date asked again (the corrected reports of the last days)
            // mostly brings the figures the files hold: a row whose every
            // cell is as alldata holds it is left alone.
            const auto held = held_.find(code);
            const std::vector<Value>* was = held == held_.end() ? nullptr : &held->second;
            if (!s.all.empty() && !(was && holds(*was, s.all, false)))
                comb_rows_.put("alldata", key_of({{"stk_no", code}, {"stk_date", key_}}), s.all, true);
            if (!s.day.empty() && !(was && holds(*was, s.day, true))) put_day_row(code, s.day, was != nullptr);
            if (was) held_.erase(held);
            ++result.shares;
        }
        result.left_out += static_cast<int>(left_out_codes_.size());
        if (day.has_ex_rights) write_div(day);
        if (day.has_indices || day.has_index_snapshots || day.has_totals) write_indices(day);
        if (day.has_index_snapshots) write_class_rows(day);
        write_totals(day);
    }

    void write_marks(const std::vector<LogMark>& marks, const std::string& now) {
        for (const LogMark& m : marks) put_mark(comb_rows_, key_, m, now);
    }

    DayWritten result;

private:
    struct ShareCells {
        Cells all, day;
    };

    // The codes of the day's records that the import leaves out.
    void note_codes(const MarketDay& d) {
        auto note = [&](const auto& records) {
            for (const auto& r : records)
                if (!kept_code(r.code)) left_out_codes_.insert(r.code);
        };
        note(d.quotes);
        note(d.institutional);
        note(d.margin);
        note(d.day_trade);
        note(d.valuation);
        note(d.foreign);
        note(d.ex_rights);
    }

    ShareCells& cells_of(const std::string& code) { return shares_[code]; }

    void day_table(const std::string& code) {
        if (tables_.count(code)) return;
        db::create_code_table(user_, db::CodeTable::day, code);
        tables_.insert(code);
        own_layout_.insert(code);
    }

    // The columns of a day table as the program creates it ("000" has the
    // index's own), in the table's order.
    static const Layout& day_columns(const std::string& code) {
        static const auto of = [](const char* name) {
            std::vector<std::string> out;
            for (const db::ColumnDef& c : db::code_table_def(db::CodeTable::day, name).columns) out.push_back(c.name);
            return Layout(std::move(out));
        };
        static const Layout share = of("2330"), index_000 = of("000");
        return code == "000" ? index_000 : share;
    }

    // Whether the statement that made table `name` (sqlite_master's sql)
    // gives it the columns of a day table the program creates, in their
    // order: the text from the column list on is the program's own.
    static bool own_layout(const std::string& name, std::string_view sql) {
        static const auto tail = [](const char* code) {
            const std::string made = db::create_table_sql(db::code_table_def(db::CodeTable::day, code)).front();
            return made.substr(made.find(" ("));
        };
        static const std::string share = tail("2330"), index_000 = tail("000");
        const std::string& want = name == "000" ? index_000 : share;
        const std::size_t at = sql.find(" (");
        return at != std::string_view::npos && sql.substr(at) == want;
    }

    // The day table's row of the date: by position into a table of the
    // program's own layout (the statement prepares in half the time of one
    // naming its columns), else by the columns' names.
    void put_day_row(const std::string& code, const Cells& cells, bool there) {
        day_table(code);
        const Cells key = key_of({{"stk_date", key_}});
        if (own_layout_.count(code)) user_rows_.put_row(code, day_columns(code), key, cells, there);
        else user_rows_.put(code, key, cells, false, there);
    }

    // The newest close before the date. The shares' closes are alldata's
    // (which the import writes with the day tables, figure for figure), all
    // of them read in one query the first time one is asked for; a code
    // alldata has none of (an index, a share whose history alldata does not
    // hold) is read from its day table.
    std::optional<double> previous_close(const std::string& code) {
        if (!closes_read_) {
            closes_read_ = true;
            db::Rows r = comb_.query(
                "select s.stk_no, (select a.stk_c from alldata a where a.stk_no = s.stk_no and a.stk_date < ? and "
                "a.stk_c is not null order by a.stk_date desc limit 1) from stkname s",
                {key_});
            while (r.next())
                if (!r.is_null(1)) closes_.emplace(r.text(0), r.real(1));
        }
        if (const auto it = closes_.find(code); it != closes_.end()) return it->second;
        if (!tables_.count(code)) return std::nullopt;
        db::Rows r = user_.query("select stk_c from " + db::quote_name(code) +
                                     " where stk_date < ? and stk_c is not null order by stk_date desc limit 1",
                                 {key_});
        if (!r.next()) return std::nullopt;
        return r.real(0);
    }

    // alldata's rows of the date, when it has any (a date written before):
    // the cells of each code, and the column of each name.
    void read_held() {
        db::Rows r = comb_.query("select * from alldata where stk_date = ?", {key_});
        int code = -1;
        while (r.next()) {
            if (code < 0) {
                code = r.column("stk_no");
                for (int i = 0; i < r.column_count(); ++i) held_columns_.emplace(r.column_name(i), i);
            }
            std::vector<Value>& cells = held_[r.text(code)];
            cells.reserve(std::size_t(r.column_count()));
            for (int i = 0; i < r.column_count(); ++i) cells.push_back(r.get(i));
        }
    }

    // Whether alldata's row `was` holds every cell of `cells` as it is. A day
    // table's cells are those of alldata but the trades, the ex-rights mark
    // (not in alldata: never taken as held) and f_baln (alldata's f_total);
    // the import writes the two rows together, figure for figure.
    bool holds(const std::vector<Value>& was, const Cells& cells, bool day_table) const {
        for (std::size_t i = 0; i < cells.names.size(); ++i) {
            std::string_view name = cells.names[i];
            if (day_table && name == "f_baln") name = "f_total";
            const auto it = held_columns_.find(name);
            if (it == held_columns_.end() || !(was[std::size_t(it->second)] == cells.values[i])) return false;
        }
        return true;
    }

    static void read_names(db::Connection& c, Names& out) {
        db::Rows r = c.query("select stk_no, stk_name, market from stkname");
        while (r.next()) out[r.text(0)] = {r.text(1), r.is_null(2) ? -1 : r.integer(2)};
    }

    // The share's stkname rows (name, market 1 or 2) in both files, written
    // where they differ from what the files hold.
    void set_name(const std::string& code, const std::string& name, Market market) {
        const int m = static_cast<int>(market);
        if (!comb_names_.count(code)) ++result.new_listings;
        Cells c;
        if (!name.empty()) c.set("stk_name", name);
        c.set("market", m);
        const Cells key = key_of({{"stk_no", code}});
        for (const auto& [rows, names] : {std::pair{&comb_rows_, &comb_names_}, std::pair{&user_rows_, &user_names_}}) {
            const auto it = names->find(code);
            if (it != names->end() && it->second.market == m && (name.empty() || it->second.name == name)) continue;
            rows->put("stkname", key, c, true);
            Name& n = (*names)[code];
            n.market = m;
            if (!name.empty()) n.name = name;
        }
    }

    void write_quotes(const MarketDay& d) {
        std::map<std::string, const ExRight*> ex;
        if (d.has_ex_rights)
            for (const ExRight& e : d.ex_rights) ex[e.code] = &e;
        for (const Quote& q : d.quotes) {
            if (!kept_code(q.code)) continue;
            const std::optional<double> prev = previous_close(q.code);
            const auto e = ex.find(q.code);
            const ExRight* er = e == ex.end() ? nullptr : e->second;
            // The price a day's change and limits are reckoned from: the
            // ex-rights reference on such a day, else the previous close.
            std::optional<double> reference = prev;
            if (er && er->reference && *er->reference > 0) reference = *er->reference;

            Figure o = q.open, h = q.high, l = q.low, c = q.close;
            if (!c && prev) o = h = l = c = *prev;  // no trade: a flat bar at the previous close
            Figure diff;
            if (q.close) {
                if (q.no_compare || !q.change) {
                    if (reference) diff = cents(*q.close - *reference);
                    else if (q.no_compare) diff = 0.0;  // a first day: nothing to compare with
                } else {
                    diff = *q.change;
                }
            } else if (c) {
                diff = 0.0;
            }
            std::string ud;
            if (q.close && reference) ud = limit_state(*reference, q.high, q.low, *q.close, key_);

            // An ex-rights day as the quotes page or the ex-rights report says;
            // "not one" only when both were read.
            std::optional<std::string> mark;
            if (q.ex_mark || er) mark = "X";
            else if (d.has_ex_rights) mark = "";

            ShareCells& s = cells_of(q.code);
            for (Cells* t : {&s.all, &s.day}) {
                t->set("stk_o", figure(o));
                t->set("stk_h", figure(h));
                t->set("stk_l", figure(l));
                t->set("stk_c", figure(c));
                t->set("stk_diff", figure(diff));
                t->set("stk_qty", lots(q.shares));
                t->set("stk_amt", figure(q.amount));
                t->set("stk_ud", ud);
                if (!d.has_valuation && q.pe) t->set("stk_brate", *q.pe);
            }
            s.day.set("stk_num", figure(q.trades));
            if (mark) s.day.set("stk_mark", *mark);
            set_name(q.code, q.name, d.market);
        }
    }

    // The ex-rights marks of a day whose quotes were not read with them.
    void write_ex_marks(const MarketDay& d) {
        for (const ExRight& e : d.ex_rights) {
            if (!kept_code(e.code)) continue;
            cells_of(e.code).day.set("stk_mark", "X");
        }
    }

    void write_valuation(const MarketDay& d) {
        for (const Valuation& v : d.valuation) {
            if (!kept_code(v.code)) continue;
            ShareCells& s = cells_of(v.code);
            s.all.set("stk_brate", figure(v.pe));
            s.day.set("stk_brate", figure(v.pe));
        }
    }

    void write_institutional(const MarketDay& d) {
        for (const Institutional& i : d.institutional) {
            if (!kept_code(i.code)) continue;
            ShareCells& s = cells_of(i.code);
            const Figure f = net(i.f_diff, i.f_buy, i.f_sale), t = net(i.t_diff, i.t_buy, i.t_sale),
                         dl = net(i.s_diff, i.s_buy, i.s_sale);
            s.all.set("f_buy", lots(i.f_buy));
            s.all.set("f_sale", lots(i.f_sale));
            s.all.set("f_diff", lots(f));
            s.all.set("t_buy", lots(i.t_buy));
            s.all.set("t_sale", lots(i.t_sale));
            s.all.set("t_diff", lots(t));
            s.all.set("s_buy", lots(i.s_buy));
            s.all.set("s_sale", lots(i.s_sale));
            s.all.set("s_diff", lots(dl));
            s.day.set("f_diff", lots(f));
            s.day.set("t_diff", lots(t));
            s.day.set("s_diff", lots(dl));
        }
    }

    void write_foreign(const MarketDay& d) {
        for (const ForeignHolding& f : d.foreign) {
            if (!kept_code(f.code)) continue;
            ShareCells& s = cells_of(f.code);
            Figure rate = f.held_rate;
            if (!rate && f.held && f.issued && *f.issued > 0) rate = cents(*f.held / *f.issued * 100);
            s.all.set("f_total", lots(f.held));
            s.all.set("f_rate", figure(rate));
            s.day.set("f_total", lots(f.held));
            s.day.set("f_baln", lots(f.held));
            s.day.set("f_rate", figure(rate));
        }
    }

    void write_margin(const MarketDay& d) {
        for (const Margin& m : d.margin) {
            if (!kept_code(m.code)) continue;
            ShareCells& s = cells_of(m.code);
            // Sales and repayments together, so that today's balance is the
            // previous one plus buying less selling.
            s.all.set("ts_buy", figure(m.ts_buy));
            s.all.set("ts_sale", figure(sum({m.ts_sale, m.ts_repay})));
            s.all.set("ts_today_qty", figure(m.ts_today));
            s.all.set("ts_last_qty", figure(m.ts_last));
            s.all.set("ch_buy", figure(m.ch_sell));
            s.all.set("ch_sale", figure(sum({m.ch_buy, m.ch_repay})));
            s.all.set("ch_today_qty", figure(m.ch_today));
            s.all.set("ch_last_qty", figure(m.ch_last));
            Figure usage = m.ts_use_rate;
            if (!usage && m.ts_today && m.ts_limit && *m.ts_limit > 0) usage = cents(*m.ts_today / *m.ts_limit * 100);
            s.all.set("m_diff", figure(usage));
            s.day.set("ts_today_qty", figure(m.ts_today));
            s.day.set("ch_today_qty", figure(m.ch_today));
        }
    }

    // The day-trade report lists the shares that were day-traded: every
    // other share of the market traded that day had no day trades (0). A
    // share traded is one with a price that day: the quotes read with the
    // report, else the day's rows of alldata of a lot or more (a share whose
    // only trades were odd lots has no price, and no day trades to count).
    void write_day_trade(const MarketDay& d) {
        std::unordered_set<std::string_view> listed;
        listed.reserve(d.day_trade.size());
        for (const DayTrade& t : d.day_trade) {
            if (!kept_code(t.code)) continue;
            ShareCells& s = cells_of(t.code);
            s.all.set("ts_ch_baln", lots(t.shares));
            s.day.set("ts_ch_baln", lots(t.shares));
            listed.insert(t.code);
        }
        std::vector<std::string> traded;
        if (d.has_quotes) {
            for (const Quote& q : d.quotes)
                if (q.close && kept_code(q.code)) traded.push_back(q.code);
        } else {
            db::Rows r = comb_.query(
                "select a.stk_no from alldata a join stkname b on a.stk_no = b.stk_no where a.stk_date = ? and "
                "b.market = ? and a.stk_qty >= 1",
                {key_, static_cast<int>(d.market)});
            while (r.next()) traded.push_back(r.text(0));
        }
        for (const std::string& code : traded) {
            if (listed.count(code) || !kept_code(code)) continue;
            ShareCells& s = cells_of(code);
            s.all.set("ts_ch_baln", 0.0);
            s.day.set("ts_ch_baln", 0.0);
        }
    }

    // The day's ex-rights and ex-dividend rows of div: the rows of the day
    // without a margin or short flag, of the market's shares, are the
    // report's and are written again whole.
    void write_div(const MarketDay& d) {
        const char* flagless =
            " and coalesce(stop_ch, '') <> '1' and coalesce(last_ch, '') <> '1'"
            " and coalesce(stop_ts, '') <> '1' and coalesce(recover_day, '') <> '1'";
        comb_.exec(std::string("delete from div where div_date = ?") + flagless +
                       " and stk_no in (select stk_no from stkname where market = ?)",
                   {key_, static_cast<int>(d.market)});
        auto insert = comb_.prepare("insert into div (stk_no, div_date, div_1, div_2) values (?, ?, ?, ?)");
        for (const ExRight& e : d.ex_rights) {
            if (!kept_code(e.code)) continue;
            comb_.exec(std::string("delete from div where stk_no = ? and div_date = ?") + flagless, {e.code, key_});
            // Free shares per thousand as NT$ a share at the par of 10.
            insert.run({e.code, key_, figure(e.cash_dividend), divided(e.stock_per_thousand, 100)});
        }
    }

    // The figures of one index merged from the reports that give it: the
    // close and change of the report that publishes the change (the closing
    // report), else of one whose change is counted (the intraday report's
    // last row less its first), the open, high and low of the one that
    // gives them (the intraday report).
    struct IndexFigures {
        Figure open, high, low, close, change;
        bool any() const { return open || high || low || close || change; }
    };

    void write_indices(const MarketDay& d) {
        std::map<std::string, IndexFigures> by_code;
        if (d.has_indices || d.has_index_snapshots) {
            // The entries with a published change first, then those with a
            // counted one, so that their close is taken; then the rest.
            auto pass_of = [](const IndexDay& x) { return !x.change ? 2 : x.change_counted ? 1 : 0; };
            for (int pass = 0; pass < 3; ++pass) {
                for (const IndexDay& x : d.indices) {
                    const IndexDef* def = find_index(d.market, x.name);
                    if (!def) continue;
                    IndexFigures& f = by_code[def->code];
                    if (pass_of(x) != pass) continue;
                    if (!f.close && x.close) f.close = x.close, f.change = x.change;
                    if (!f.open && x.open) f.open = x.open, f.high = x.high, f.low = x.low;
                }
            }
        }
        const std::string market_code = d.market == Market::listed ? "000" : "001";
        for (const IndexDef& def : index_defs()) {
            if (def.market != d.market) continue;
            const std::string code = def.code;
            const auto it = by_code.find(code);
            const bool totals = d.has_totals && code == market_code;
            if ((it == by_code.end() || !it->second.any()) && !totals) continue;
            Cells c;
            if (it != by_code.end()) {
                IndexFigures f = it->second;
                if (f.close && !f.change) {
                    if (const auto prev = previous_close(code)) f.change = cents(*f.close - *prev);
                }
                if (f.open) c.set("stk_o", *f.open);
                if (f.high) c.set("stk_h", *f.high);
                if (f.low) c.set("stk_l", *f.low);
                if (f.close) c.set("stk_c", *f.close);
                if (f.change) c.set("stk_diff", *f.change);
            }
            if (totals) {
                c.set("stk_qty", lots(d.totals.shares));
                c.set("stk_amt", figure(d.totals.amount));
                c.set("stk_num", figure(d.totals.trades));
            }
            if (c.empty()) continue;
            put_day_row(code, c, false);
            // An index's stkname row is added once and then left as it is.
            for (RowWriter* rows : {&comb_rows_, &user_rows_})
                rows->run(
                    "insert into stkname (stk_no, stk_name, market) values (?, ?, 0) on conflict (stk_no) do nothing",
                    {code, def.short_name});
            ++result.indices;
        }
    }

    // The indices through the day: the day's rows of day_class (otc_class)
    // written again from the snapshots.
    void write_class_rows(const MarketDay& d) {
        const std::string table = d.market == Market::listed ? "day_class" : "otc_class";
        const db::TableDef* def = db::find_table(db::Database::comb, table);
        comb_.exec("delete from " + db::quote_name(table) + " where stk_date = ?", {key_});
        std::map<std::string, std::string> column_of;
        for (const IndexSnapshot& s : d.index_snapshots) {
            Cells c;
            for (const auto& [name, value] : s.values) {
                auto it = column_of.find(name);
                if (it == column_of.end()) it = column_of.emplace(name, class_column(d.market, name)).first;
                if (!it->second.empty() && def && def->find(it->second)) c.set(it->second, value);
            }
            if (c.empty() || s.hhmm.size() != 4) continue;
            comb_rows_.put(table, key_of({{"stk_date", key_}, {"stk_hhmm", s.hhmm}}), c, true);
        }
    }

    // The market's totals, breadth, margin totals and institutional amounts
    // (daily2 listed, daily3 OTC). Margin money stays in NT$ thousands as
    // published; the OTC market's institutional amounts are kept in NT$
    // thousands too, the listed market's in NT$ (as the market screen reads
    // them).
    void write_totals(const MarketDay& d) {
        Cells c;
        if (d.has_totals) {
            const MarketTotals& t = d.totals;
            c.set("ms_amt", figure(t.amount));
            c.set("ms_qty", lots(t.shares));
            c.set("ms_num", figure(t.trades));
            c.set("up_num", figure(t.up));
            c.set("hst_num", figure(t.up_limit));
            c.set("down_num", figure(t.down));
            c.set("lst_num", figure(t.down_limit));
            c.set("mid_num", figure(t.unchanged));
            c.set("un_num", figure(t.untraded));
        }
        if (d.has_margin_totals) {
            const MarginTotals& m = d.margin_totals;
            c.set("ms_ts_today_amt", figure(m.ts_today_amt));
            c.set("ms_ts_last_amt", figure(m.ts_last_amt));
            c.set("ms_ts_buy_amt", figure(m.ts_buy_amt));
            c.set("ms_ts_sale_amt", figure(sum({m.ts_sale_amt, m.ts_repay_amt})));
            c.set("ms_ch_today_qty", figure(m.ch_today_lots));
            c.set("ms_ch_last_qty", figure(m.ch_last_lots));
            c.set("ms_ch_buy", figure(m.ch_sell_lots));
            c.set("ms_ch_sale", figure(sum({m.ch_buy_lots, m.ch_repay_lots})));
        }
        if (d.has_institutional_amounts) {
            const InstitutionalAmounts& a = d.institutional_amounts;
            const double unit = d.market == Market::listed ? 1.0 : 1000.0;
            c.set("f_buy_amt", divided(a.f_buy, unit));
            c.set("f_sale_amt", divided(a.f_sale, unit));
            c.set("t_buy_amt", divided(a.t_buy, unit));
            c.set("t_sale_amt", divided(a.t_sale, unit));
            c.set("s_buy_amt", divided(a.s_buy, unit));
            c.set("s_sale_amt", divided(a.s_sale, unit));
        }
        if (c.empty()) return;
        comb_rows_.put(d.market == Market::listed ? "daily2" : "daily3", key_of({{"stk_date", key_}}), c, false);
    }

    db::Connection& comb_;
    db::Connection& user_;
    RowWriter &comb_rows_, &user_rows_;
    std::string key_;
    std::set<std::string>& tables_;
    std::set<std::string>& own_layout_;
    Names &comb_names_, &user_names_;
    std::unordered_map<std::string, std::vector<Value>> held_;  // alldata's rows of the date, until rewritten
    std::map<std::string, int, std::less<>> held_columns_;      // their columns by name
    bool closes_read_ = false;
    std::unordered_map<std::string, double> closes_;  // previous_close() of the shares
    std::unordered_map<std::string, ShareCells> shares_;
    std::set<std::string> left_out_codes_;
};

// The page cache of a connection made large enough for a date's write, and
// the log's copy-back size made large enough for several dates, both put
// back as they were afterwards. A date's rows touch a page or two of every
// day table and a page of alldata's key for every share (thousands of
// pages): with the cache holding them all, the transaction goes into the
// log once, at its commit, instead of spilling pages into it, and writing
// them again, while it runs. The dates that follow write the same pages
// again (the newest page of each day table, of alldata's key): copied back
// after several dates and at the end, each goes into the file once for
// those dates rather than once a date.
class RunSettings {
public:
    explicit RunSettings(db::Connection& c) : c_(c) {
        if (const auto v = c_.scalar("pragma cache_size")) before_ = v->as_integer();
        c_.exec("pragma cache_size = " + std::to_string(kDayCacheKib));
        copy_back_before_ = c_.set_log_copy_back(kRunCopyBackFrames);
    }
    RunSettings(const RunSettings&) = delete;
    RunSettings& operator=(const RunSettings&) = delete;
    ~RunSettings() {
        try {
            c_.set_log_copy_back(copy_back_before_);
            if (before_) c_.exec("pragma cache_size = " + std::to_string(*before_));
        } catch (const std::exception&) {
            // The connection is unusable; it goes with the operation.
        }
    }

private:
    static constexpr int kDayCacheKib = -65536;       // 64 MiB (a negative size counts KiB)
    static constexpr int kRunCopyBackFrames = 16384;  // 64 MiB of 4 KiB pages: some five dates of both markets
    db::Connection& c_;
    std::optional<std::int64_t> before_;
    int copy_back_before_ = 0;
};

db::Connection open_database(const std::filesystem::path& data_dir, db::Database d) {
    const std::filesystem::path file = data_dir / std::string(db::file_name(d));
    if (!std::filesystem::exists(file)) throw db::Error("找不到資料庫 " + file.string());
    return db::Connection::open_kept(file);
}

// An AD date "yyyymmdd" (or "yyyy/mm/dd") as the ROC form "yyy/mm/dd" of the
// company pages; any other text as given.
std::string roc_text(const std::string& text) {
    std::string digits;
    for (char ch : text)
        if (ch != '/' && ch != '-') digits += ch;
    if (digits.size() != 8 ||
        !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return text;
    const auto d = common::date_from_ad_text(digits);
    if (!d) return text;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%02d/%02d", d->year - common::kRocYearOffset, d->month, d->day);
    return buf;
}

// One database of a run: its connection, the settings of the run and the
// statements kept (destroyed in the reverse order: the statements first,
// the connection last, whose end copies the log back into the file).
struct Side {
    explicit Side(db::Connection c) : connection(std::move(c)), settings(connection), rows(connection) {}
    db::Connection connection;
    RunSettings settings;
    RowWriter rows;
};

}  // namespace

struct DayWriter::Kept {
    std::unique_ptr<Side> comb, user;  // opened when a date first needs them
    FolderState state;
};

std::string index_code(Market market, std::string_view index_name) {
    const IndexDef* d = find_index(market, index_name);
    return d ? d->code : "";
}

DayWriter::DayWriter(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}
DayWriter::~DayWriter() = default;

void DayWriter::close() { kept_.reset(); }

DayWritten DayWriter::write(const common::Date& date, const std::vector<MarketDay>& days,
                            const std::vector<LogMark>& marks, std::string_view now) {
    for (const MarketDay& d : days) {
        if (d.date.year != date.year || d.date.month != date.month || d.date.day != date.day)
            throw std::invalid_argument("write_day: a market day of " + common::date_key(d.date) + " given for " +
                                        common::date_key(date));
    }
    try {
        return write_date(date, days, marks, now.empty() ? now_text() : std::string(now));
    } catch (...) {
        // The date's transactions were rolled back: what was kept of the
        // files (their tables, names, statements) may say otherwise.
        kept_.reset();
        throw;
    }
}

DayWritten DayWriter::write_date(const common::Date& date, const std::vector<MarketDay>& days,
                                 const std::vector<LogMark>& marks, const std::string& when) {
    if (!kept_) kept_ = std::make_unique<Kept>();
    auto side = [&](std::unique_ptr<Side>& s, db::Database d) -> Side& {
        if (!s) s = std::make_unique<Side>(open_database(data_dir_, d));
        return *s;
    };
    Side& comb = side(kept_->comb, db::Database::comb);
    if (days.empty()) {
        // A day without trading: its log rows only.
        db::Transaction comb_tx(comb.connection);
        for (const LogMark& m : marks) put_mark(comb.rows, common::date_key(date), m, when);
        comb_tx.commit();
        return {};
    }
    Side& user = side(kept_->user, db::Database::user);
    // Both transactions are open while the rows go in, and user.fan commits
    // first: a failure before the commits leaves neither file changed, and
    // the download log (in comb.fan) says done only once the day tables
    // are in.
    db::Transaction user_tx(user.connection);
    db::Transaction comb_tx(comb.connection);
    DayWrite w(comb.connection, user.connection, comb.rows, user.rows, kept_->state, date);
    for (const MarketDay& d : days) w.write(d);
    w.write_marks(marks, when);
    user_tx.commit();
    comb_tx.commit();
    return w.result;
}

DayWritten write_day(const std::filesystem::path& data_dir, const common::Date& date,
                     const std::vector<MarketDay>& days, const std::vector<LogMark>& marks, std::string_view now) {
    DayWriter writer(data_dir);
    return writer.write(date, days, marks, now);
}

void write_lists(const std::filesystem::path& data_dir, const std::vector<SecurityInfo>& securities,
                 const std::vector<CompanyProfile>& profiles) {
    db::Connection user = open_database(data_dir, db::Database::user);
    db::Connection comb = open_database(data_dir, db::Database::comb);
    db::Transaction user_tx(user);
    db::Transaction comb_tx(comb);
    RowWriter comb_rows(comb), user_rows(user);
    // The classes of the stock pickers: the shares by the first two
    // characters of their codes, each named by its most frequent industry.
    std::map<std::string, std::map<std::string, int>> industries;
    for (const SecurityInfo& s : securities) {
        if (!s.share || !kept_code(s.code)) continue;
        Cells c;
        if (!s.name.empty()) c.set("stk_name", s.name);
        c.set("market", static_cast<int>(s.market));
        comb_rows.put("stkname", key_of({{"stk_no", s.code}}), c, true);
        user_rows.put("stkname", key_of({{"stk_no", s.code}}), c, true);
        if (!s.industry.empty()) ++industries[s.code.substr(0, 2)][s.industry];
    }
    if (!industries.empty()) {
        user.exec("delete from class_def");
        auto insert = user.prepare("insert into class_def (cls_no, cls_name) values (?, ?)");
        insert.run({"--", "全部上市櫃股票"});
        for (const auto& [prefix, counts] : industries) {
            const auto best = std::max_element(counts.begin(), counts.end(),
                                               [](const auto& a, const auto& b) { return a.second < b.second; });
            insert.run({prefix, best->first});
        }
        insert.run({"PT", "大盤及類股指數"});
    }
    for (const CompanyProfile& p : profiles) {
        if (!kept_code(p.code)) continue;
        db::Fields values = {{"fd1", p.capital ? Value(*p.capital / 1e8) : Value()},
                             {"fd2", roc_text(p.founded)},
                             {"fd3", roc_text(p.listed)},
                             {"fd4", p.transfer_agent},
                             {"fd5", p.chairman},
                             {"fd6", p.president},
                             {"fd7", p.spokesman},
                             {"fd9", p.phone},
                             {"fd10", p.website}};
        db::upsert(comb, "profile", {{"stk_no", p.code}}, values);
    }
    user_tx.commit();
    comb_tx.commit();
}

void write_universe_lists(const std::filesystem::path& data_dir) {
    namespace fs = std::filesystem;
    db::Connection comb = open_database(data_dir, db::Database::comb);
    // Each stock with the volume of its newest alldata row (none: last).
    db::Rows r = comb.query(
        "select s.stk_no, (select a.stk_qty from alldata a where a.stk_no = s.stk_no"
        " order by a.stk_date desc limit 1) as qty from stkname s where s.market in (1, 2) order by s.stk_no");
    struct Entry {
        std::string code;
        double qty;
    };
    std::vector<Entry> shares;
    std::vector<std::string> others;
    while (r.next()) {
        const std::string code = r.text(0);
        const bool four_digits =
            code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (four_digits) shares.push_back({code, r.number(1).value_or(-1)});
        else others.push_back(code);
    }
    std::stable_sort(shares.begin(), shares.end(), [](const Entry& a, const Entry& b) { return a.qty > b.qty; });
    std::vector<std::string> first, second;
    for (const Entry& e : shares) (first.size() < std::size_t(kFirstListPlaces) ? first : second).push_back(e.code);
    second.insert(second.end(), others.begin(), others.end());
    const auto write = [&](const char* name, const std::vector<std::string>& codes) {
        const fs::path to = data_dir / name;
        const fs::path part = data_dir / (std::string(name) + ".part");
        common::write_stock_list(part.string(), codes);
        fs::rename(part, to);
    };
    write("stk1000.inf", first);
    write("stk2000.inf", second);
}

}  // namespace data::exchange
