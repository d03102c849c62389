#include "support/data_folder.h"

#include <fstream>
#include <stdexcept>

#include "data/db/names.h"

namespace test_support {

namespace {

void write_bytes(const std::filesystem::path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

db::Fields bar_fields(const day_bar& b) {
    db::Fields f{{"stk_date", b.date}, {"stk_o", b.o},     {"stk_h", b.h},      {"stk_l", b.l},
                 {"stk_c", b.c},       {"stk_qty", b.qty}, {"stk_diff", b.diff}};
    f.insert(f.end(), b.extra.begin(), b.extra.end());
    return f;
}

// The seven empty databases, created once per test program and copied into
// each fixture (creating them costs far more than copying).
const std::filesystem::path& database_template() {
    static TempDir dir;
    static const bool made = [] {
        db::create_databases(dir.path());
        return true;
    }();
    (void)made;
    return dir.path();
}

}  // namespace

std::vector<std::string> weekday_keys(const common::Date& first, int count) {
    std::vector<std::string> out;
    common::Date d = first;
    // Day of the week by Zeller's rule, 0 = Saturday .. 6 = Friday.
    auto weekday = [](const common::Date& x) {
        int y = x.year, m = x.month;
        if (m < 3) {
            m += 12;
            --y;
        }
        return (x.day + 13 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7;
    };
    while (static_cast<int>(out.size()) < count) {
        const int w = weekday(d);
        if (w >= 2) out.push_back(common::date_key(d));  // Monday .. Friday
        if (++d.day > common::days_in_month(d.year, d.month)) {
            d.day = 1;
            if (++d.month > 12) {
                d.month = 1;
                ++d.year;
            }
        }
    }
    return out;
}

DataFolder::DataFolder(bool with_databases) : root_(dir_.path() / "c"), saved_folders_(db::folders()) {
    const auto data = root_ / "tovek";
    for (const char* sub : {"cut", "icon", "wav", "prg"}) std::filesystem::create_directories(data / sub);
    if (with_databases) {
        for (db::Database d : db::all_databases) {
            const std::string name(db::file_name(d));
            std::filesystem::copy_file(database_template() / name, data / name);
        }
    }
    platform::DriveMap drives = platform::drive_map();
    drives.set('C', root_);
    saved_drives_ = platform::replace_drive_map(drives);
    db::folders().set_root("C:\\", root_);
    saved_sync_ = db::set_synchronous_writes(false);
}

DataFolder::~DataFolder() {
    db::close_idle_connections();
    db::folders() = saved_folders_;
    platform::replace_drive_map(saved_drives_);
    db::set_synchronous_writes(saved_sync_);
}

std::filesystem::path DataFolder::file(std::string_view name) const { return db::folders().native_data_file(name); }

db::Connection DataFolder::open(db::Database d) const { return db::open_db(d); }

int DataFolder::exec(db::Database d, std::string_view sql, const db::Params& p) {
    auto c = open(d);
    return c.exec(sql, p);
}

void DataFolder::insert(db::Database d, std::string_view table, const db::Fields& row) {
    std::vector<std::string> cols;
    db::Params values;
    for (const auto& [name, v] : row) {
        cols.push_back(name);
        values.push_back(v);
    }
    insert_rows(d, table, cols, {values});
}

void DataFolder::insert_rows(db::Database d, std::string_view table, const std::vector<std::string>& columns,
                             const std::vector<db::Params>& rows) {
    std::string cols, marks;
    for (const auto& c : columns) {
        if (!cols.empty()) {
            cols += ", ";
            marks += ", ";
        }
        cols += db::quote_name(c);
        marks += "?";
    }
    auto c = open(d);
    db::Transaction tx(c);
    auto st = c.prepare("insert into " + db::quote_name(table) + " (" + cols + ") values (" + marks + ")");
    for (const auto& r : rows) st.run(r);
    tx.commit();
}

void DataFolder::add_stock(std::string_view code, std::string_view name, int market) {
    for (auto d : {db::Database::comb, db::Database::user, db::Database::mio}) {
        auto c = open(d);
        db::upsert(c, "stkname", {{"stk_no", code}}, {{"stk_name", name}, {"market", market}});
    }
}

void DataFolder::add_day_bars(std::string_view code, const std::vector<day_bar>& bars) {
    auto c = open(db::Database::user);
    db::create_code_table(c, db::CodeTable::day, code);
    db::Transaction tx(c);
    for (const auto& b : bars) {
        db::Fields f = bar_fields(b);
        f.erase(f.begin());
        db::upsert_day_row(c, code, b.date, f);
    }
    tx.commit();
}

void DataFolder::add_alldata(std::string_view code, const std::vector<day_bar>& bars) {
    auto c = open(db::Database::comb);
    db::Transaction tx(c);
    for (const auto& b : bars) {
        db::Fields f = bar_fields(b);
        db::Fields key{{"stk_no", code}, f.front()};
        f.erase(f.begin());
        db::upsert(c, "alldata", key, f);
    }
    tx.commit();
}

void DataFolder::add_min_bars(std::string_view code, const std::vector<min_bar>& bars) {
    auto c = open(db::Database::minuate);
    db::create_code_table(c, db::CodeTable::minute, code);
    db::Transaction tx(c);
    for (const auto& b : bars) {
        db::upsert(c, code, {{"stk_date", b.date}, {"stk_hhmm", b.hhmm}},
                   {{"stk_o", b.o}, {"stk_h", b.h}, {"stk_l", b.l}, {"stk_c", b.c}, {"qty", b.qty}});
    }
    tx.commit();
}

void DataFolder::create_code_table(db::CodeTable kind, std::string_view name) {
    auto c = open(db::database_of(kind));
    db::create_code_table(c, kind, name);
}

void DataFolder::write_file(std::string_view name, std::string_view bytes) { write_bytes(file(name), bytes); }

void DataFolder::write_root_file(std::string_view name, std::string_view bytes) {
    write_bytes(db::folders().native_root_file(name), bytes);
}

}  // namespace test_support
