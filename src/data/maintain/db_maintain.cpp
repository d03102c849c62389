#include "data/maintain/db_maintain.h"

#include <cstdio>

#include "common/dates.h"
#include "common/errors.h"
#include "common/records.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/download/import_handover.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace data {

namespace {
std::string db_maintain_file() { return db::folders().native_data_file("db_maintain.inf").string(); }
}  // namespace

std::string maint_today() {
    const auto t = platform::clock().now();
    char md[8];
    std::snprintf(md, sizeof md, "%02d%02d", t.month(), t.day());
    return std::to_string(t.year() - common::kRocYearOffset) + md;
}

std::array<std::optional<std::int16_t>, 8> read_db_maintain() {
    std::array<std::optional<std::int16_t>, 8> out;
    const std::string file = db_maintain_file();
    if (!common::file_exists(file)) return out;
    auto r = common::RecordReader::from_file(file);
    for (auto& v : out) {
        if (r.at_end()) break;
        try {
            v = r.read_int16();
        } catch (const common::RecordError&) {
            v.reset();
        }
    }
    return out;
}

void write_db_maintain(const std::array<std::string, 8>& texts) {
    common::RecordWriter w;
    for (const auto& t : texts) w.text_line(t);
    w.save(db_maintain_file());
}

std::string check_maintenance_program() {
    std::string why;
    if (verify_program(maintenance_program, &why)) return {};
    return why;
}

void hand_over_maintenance(const std::string& today) {
    write_sys0({today, std::to_string(maintenance_seq), ""});
    {
        auto c = db::open_db(db::Database::comb);
        if (!c.scalar("select 1 from dload where p_date = ? and p_seq = ?", {today, maintenance_seq}))
            c.exec("insert into dload (p_date, p_seq) values (?, ?)", {today, maintenance_seq});
    }
    // The maintenance program may replace database files: nothing of ours keeps them open.
    db::close_idle_connections();
    start_program(maintenance_program);  // not waited for: the handle goes, the program runs on
}

}  // namespace data
