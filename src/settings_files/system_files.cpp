#include "settings_files/system_files.h"

#include <array>
#include <cctype>

namespace settings_files {

namespace {

using K = RecordKind;

const std::vector<SettingsFile>& system_files() {
    static const std::vector<SettingsFile> files = [] {
        SettingsFile db{"db_maintain.inf", {}, 8, 8};
        const std::array<const char*, 8> days{"100", "15", "40", "30", "100", "220", "40", "40"};
        for (std::size_t i = 0; i < days.size(); ++i)
            db.records.push_back({"T_db1(" + std::to_string(i) + ")", K::number, days[i], days[i], "", 0, 0});
        SettingsFile dl{"autodl.inf",
                        {{"Chk_autodown", K::on_off, "1", "", "", 0, 0}, {"Cb_auto", K::number, "", "", "", 0, 0}},
                        2,
                        2};
        SettingsFile disk{"disk.inf", {{"Cb_disk", K::number, "", "", "", 0, 0}}, 1, 1};
        return std::vector<SettingsFile>{db, dl, disk};
    }();
    return files;
}

}  // namespace

const SettingsFile* find_system_file(std::string_view name) {
    for (const SettingsFile& f : system_files())
        if (f.name == name) return &f;
    return nullptr;
}

void add_system_built_ins(SettingsValues& values) {
    for (const SettingsFile& f : system_files())
        for (const SettingsRecord& r : f.records) values.controls.emplace(r.control, r.built_in);
}

const std::vector<std::string>& download_intervals() {
    static const std::vector<std::string> list{"5", "10", "20", "30", "60"};
    return list;
}

const std::vector<std::string>& data_drives() {
    static const std::vector<std::string> list{"C:\\", "D:\\", "E:\\", "F:\\", "G:\\", "H:\\", "I:\\"};
    return list;
}

std::string roc_day_text(int year, int month, int day) {
    const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return std::to_string(year - 1911) + two(month) + two(day);
}

std::string day_key_of(const std::string& roc_text) {
    if (roc_text.size() != 7 || !std::isdigit(static_cast<unsigned char>(roc_text[0])) ||
        !std::isdigit(static_cast<unsigned char>(roc_text[1])))
        return roc_text;
    return std::string(1, char(std::stoi(roc_text.substr(0, 2)) + 55)) + roc_text.substr(2);
}

}  // namespace settings_files
