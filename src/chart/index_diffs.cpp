#include "chart/index_diffs.h"

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"

namespace chart {

std::vector<float> read_index_diffs(const std::string& date_key_bound) {
    std::vector<float> diffs;
    auto c = db::open_db(db::Database::user);
    if (!c.table_exists("000")) return diffs;
    auto rows = c.query("select stk_diff from " + db::quote_name("000") + " where stk_date <= ? order by stk_date desc",
                        {date_key_bound});
    while (rows.next()) diffs.push_back(static_cast<float>(rows.real(0)));
    return diffs;
}

}  // namespace chart
