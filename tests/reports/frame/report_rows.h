#pragma once
// What report tests read from computed rows.

#include <string>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports::test {

// The four-character stock code of each row (column 1, "code name").
inline std::vector<std::string> codes(const std::vector<ReportRow>& rows) {
    std::vector<std::string> out;
    for (const ReportRow& r : rows) out.push_back(r[1].text.substr(0, 4));
    return out;
}

// The texts of a row's cells.
inline std::vector<std::string> texts(const ReportRow& row) {
    std::vector<std::string> out;
    for (const ReportCell& c : row) out.push_back(c.text);
    return out;
}

}  // namespace reports::test
