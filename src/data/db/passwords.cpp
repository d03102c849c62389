#include "data/db/passwords.h"

#include <array>

#include "common/records.h"
#include "data/db/folders.h"

namespace db {

namespace {

struct PasswordSettings {
    std::array<std::string, all_databases.size()> values;
    std::filesystem::path loaded_from;  // the data folder whose file was read
    bool loaded = false;
};

PasswordSettings& settings() {
    static PasswordSettings s;
    return s;
}

std::size_t slot(Database d) { return static_cast<std::size_t>(d); }

void ensure_loaded() {
    auto& s = settings();
    const auto& f = folders();
    if (!f.is_set()) return;
    if (s.loaded && s.loaded_from == f.native_data) return;
    load_database_passwords(f.native_data_file(password_settings_file));
    s.loaded_from = f.native_data;
}

}  // namespace

void load_database_passwords(const std::filesystem::path& file) {
    auto& s = settings();
    s.values = {};
    s.loaded = true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    auto in = common::RecordReader::from_file(file.string());
    while (!in.at_end()) {
        const std::string name = in.read_text();
        if (in.at_end()) break;
        const std::string password = in.read_text();
        if (auto d = database_named(name)) s.values[slot(*d)] = password;
    }
}

std::string database_password(Database d) {
    ensure_loaded();
    return settings().values[slot(d)];
}

void set_database_password(Database d, std::string password) {
    ensure_loaded();
    settings().values[slot(d)] = std::move(password);
}

}  // namespace db
