#pragma once
// A small data folder for tests: a temporary drive root with the folder
// "tovek", its sub-folders and all seven databases with their tables. For the
// fixture's lifetime db::folders() points at it (root_dir "C:\", data_dir
// "C:\tovek") and drive C: of the platform's drive map is that root, so a
// path formed as root_dir & "tovek\x.inf" and mapped with
// platform::native_path() lands in it too. Commits do not wait for the disk
// (db::set_synchronous_writes(false)) while it lives. With a test_support::ScopedPlatform
// in the same test, create the ScopedPlatform first.
//
//   test_support::DataFolder f;
//   f.add_stock("2330", "台積電");
//   f.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
//   f.add_alldata("2330", {{"A00104", 10, 11, 9, 10.5, 1200, 0.5}});
//   f.insert(db::Database::comb, "wisescan", {{"stk_no", "2330"}, {"stk_date", "A00104"}, {"k", 81.5}});
//   f.exec(db::Database::comb, "update dload set p_ok = ? where p_seq = ?", {"N", 400});

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/schema.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace test_support {

// One day of a series: the price columns, the volume and the change; any
// other column of the table goes in `extra`.
struct day_bar {
    std::string date;  // date_key
    double o = 0, h = 0, l = 0, c = 0;
    double qty = 0;
    double diff = 0;
    db::Fields extra = {};
};

// One five-minute slot.
struct min_bar {
    std::string date;  // date_key
    std::string hhmm;  // slot start "0900"
    double o = 0, h = 0, l = 0, c = 0;
    double qty = 0;
};

// The date_keys of `count` weekdays from `first` on (a first day on a weekend
// moves to the Monday after): a trading calendar without holidays.
std::vector<std::string> weekday_keys(const common::Date& first, int count);

class DataFolder {
public:
    // with_databases = false makes the folders only (no .fan file).
    explicit DataFolder(bool with_databases = true);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The drive root on this machine (root_dir "C:\") and the data folder.
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path data() const { return root_ / "tovek"; }
    // A file of the data folder; backslashes in the name name sub-folders.
    std::filesystem::path file(std::string_view name) const;

    db::Connection open(db::Database d) const;
    int exec(db::Database d, std::string_view sql, const db::Params& p = {});
    // Adds one row given as column / value pairs.
    void insert(db::Database d, std::string_view table, const db::Fields& row);
    // Adds rows of the same columns in one transaction.
    void insert_rows(db::Database d, std::string_view table, const std::vector<std::string>& columns,
                     const std::vector<db::Params>& rows);

    // A stock master row in comb.fan, user.fan and mio.fan.
    void add_stock(std::string_view code, std::string_view name, int market = 1);
    // Day rows of a code's table in user.fan (the table is created when
    // missing); numeric columns not given read 0.
    void add_day_bars(std::string_view code, const std::vector<day_bar>& bars);
    // alldata rows of a code in comb.fan.
    void add_alldata(std::string_view code, const std::vector<day_bar>& bars);
    // Five-minute rows of a code's table in minuate.fan (created when missing).
    void add_min_bars(std::string_view code, const std::vector<min_bar>& bars);
    // Any per-code table (in the database of its kind).
    void create_code_table(db::CodeTable kind, std::string_view name);

    // Writes a file of the data folder, or of the drive root, byte for byte.
    void write_file(std::string_view name, std::string_view bytes);
    void write_root_file(std::string_view name, std::string_view bytes);

private:
    TempDir dir_;
    std::filesystem::path root_;
    db::DataFolders saved_folders_;
    std::optional<platform::DriveMap> saved_drives_;
    bool saved_sync_ = true;
};

}  // namespace test_support
