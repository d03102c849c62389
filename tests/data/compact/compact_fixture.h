#pragma once
// Helpers of the compaction tests: a database's whole content as text, a
// file's identity (a replaced file is a new one), and a comb.fan with free
// pages to give back.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/data_folder.h"

namespace compact_test {

// Every row of every table (in rowid order), with the table's definition,
// and the user version.
inline std::vector<std::string> dump(const std::filesystem::path& file) {
    std::vector<std::string> out;
    auto c = db::Connection::open_file(file);
    std::vector<std::string> tables;
    {
        auto r = c.query("select name, sql from sqlite_master where type = 'table' order by name");
        while (r.next()) {
            tables.push_back(r.text(0));
            out.push_back(r.text(1));
        }
    }
    for (const auto& t : tables) {
        auto r = c.query("select * from \"" + t + "\" order by rowid");
        while (r.next()) {
            std::string row = t + ":";
            for (int i = 0; i < r.column_count(); ++i) row += "|" + r.text(i);
            out.push_back(row);
        }
    }
    out.push_back("user_version " + c.scalar("pragma user_version")->as_text());
    return out;
}

inline ino_t inode(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Fills comb.fan with a few thousand rows and deletes most of them again.
inline void fill_and_thin(test_support::DataFolder& f) {
    std::vector<db::Params> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({std::to_string(1000 + i), "名稱" + std::to_string(i) + std::string(200, 'x'), i % 3});
    f.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, rows);
    f.add_alldata("2330", {{"A41211", 10, 11, 9, 10.5, 1200, 0.5}, {"A41214", 10.5, 12, 10, 11, 900, 0.5}});
    f.exec(db::Database::comb, "delete from stkname where market <> 0");
}

}  // namespace compact_test
