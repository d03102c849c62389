#include "data/db/sample_folder.h"

#include <system_error>

#include "data/db/connection.h"

namespace db {

bool is_sample_folder(const std::filesystem::path& data_dir) {
    const std::filesystem::path comb = data_dir / "comb.fan";
    std::error_code ec;
    if (!std::filesystem::exists(comb, ec)) return false;
    Connection c = Connection::open_file(comb);
    if (!c.table_exists("url")) return false;
    auto v = c.scalar("select url from url where site_no = 'site1'");
    return v && !v->is_null() && v->as_text() == kSampleSiteUrl;
}

}  // namespace db
