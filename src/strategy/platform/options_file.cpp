#include "strategy/platform/options_file.h"

#include <exception>

#include "common/numbers.h"
#include "common/records.h"
#include "common/text_file.h"
#include "data/db/user_errors.h"

namespace strategy::platform {

int interval_seconds(const std::string& text) {
    if (!common::is_numeric(text)) return 0;
    return common::to_int32(common::val(text)).value_or(0);
}

void write_multi6_options(const std::string& path, const Multi6Options& o) {
    common::RecordWriter w;
    w.number_line(o.hide_black ? 1 : 0);
    w.number_line(interval_seconds(o.interval));
    w.number_line(o.by_code ? 1 : 0);
    w.number_line(o.alarm ? 1 : 0);
    for (const std::string& c : o.columns) w.text_line(c);
    for (int k = 0; k < kFloatColumns; ++k) {
        w.number_line(o.var_enabled[static_cast<std::size_t>(k)] ? 1 : 0);
        w.text_line(o.var_texts[static_cast<std::size_t>(k)]);
    }
    w.number_line(o.show_float ? 1 : 0);
    w.number_line(o.editor_fore);
    w.number_line(o.editor_back);
    w.save(path);
}

std::optional<Multi6Options> read_multi6_options(const std::string& path, std::string* problem) {
    if (!common::file_exists(path)) return std::nullopt;
    Multi6Options o;
    try {
        common::RecordReader r = common::RecordReader::from_file(path);
        o.hide_black = r.read_number() == 1;
        o.interval = r.read_text();
        o.by_code = r.read_number() == 1;
        o.alarm = r.read_number() == 1;
        for (std::string& c : o.columns) c = r.read_text();
        for (int k = 0; k < kFloatColumns; ++k) {
            o.var_enabled[static_cast<std::size_t>(k)] = r.read_number() == 1;
            o.var_texts[static_cast<std::size_t>(k)] = r.read_text();
        }
        r.read_text();  // 顯示浮動視窗: every window starts with it unticked
        if (r.at_end()) return o;
        const std::int32_t fore = r.read_int32();
        const std::int32_t back = r.read_int32();
        o.editor_fore = fore;
        o.editor_back = back;
    } catch (const std::exception& e) {
        if (problem) *problem = db::logged_message(e);
    }
    return o;
}

}  // namespace strategy::platform
