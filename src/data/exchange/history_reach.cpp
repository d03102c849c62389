#include "data/exchange/history_reach.h"

#include <exception>
#include <string>

#include "common/strings.h"
#include "common/text_file.h"

namespace data::exchange {

int read_history_years(const std::filesystem::path& data_dir) {
    try {
        const auto lines = common::read_lines((data_dir / kHistoryFile).string());
        if (lines.empty()) return kDefaultHistoryYears;
        const std::string t = common::trim(lines.front());
        if (t.empty() || t.size() > 2) return kDefaultHistoryYears;
        int years = 0;
        for (char ch : t) {
            if (ch < '0' || ch > '9') return kDefaultHistoryYears;
            years = years * 10 + (ch - '0');
        }
        return years >= 1 ? years : kDefaultHistoryYears;
    } catch (const std::exception&) {
        // A missing or unreadable file: the default reach.
        return kDefaultHistoryYears;
    }
}

void write_history_years(const std::filesystem::path& data_dir, int years) {
    common::write_lines((data_dir / kHistoryFile).string(), {std::to_string(years)});
}

}  // namespace data::exchange
