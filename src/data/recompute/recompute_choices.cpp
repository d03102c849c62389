#include "data/recompute/recompute_choices.h"

#include <exception>
#include <string>

#include "common/records.h"

namespace data {

void write_recompute_choices(const std::filesystem::path& data_dir, const ind::RcOptions& options) {
    common::RecordWriter w;
    for (std::size_t i = 0; i < ind::rc_item_count; ++i) {
        const ind::RcItem& item = options.items[i];
        w.text(ind::rc_item_info(static_cast<ind::RcItemId>(i)).suffix).text(item.checked ? "Y" : "N");
        for (const std::string& box : item.boxes) w.text(box);
        w.end_line();
    }
    w.save((data_dir / kRecomputeChoicesFile).string());
}

std::optional<ind::RcOptions> read_recompute_choices(const std::filesystem::path& data_dir) {
    const std::filesystem::path file = data_dir / kRecomputeChoicesFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    try {
        common::RecordReader r = common::RecordReader::from_file(file.string());
        ind::RcOptions o;
        for (std::size_t i = 0; i < ind::rc_item_count; ++i) {
            const ind::RcItemInfo& info = ind::rc_item_info(static_cast<ind::RcItemId>(i));
            if (r.read_text() != info.suffix) return std::nullopt;
            const std::string flag = r.read_text();
            if (flag != "Y" && flag != "N") return std::nullopt;
            ind::RcItem& item = o.items[i];
            item.checked = flag == "Y";
            if (item.boxes.size() != info.defaults.size()) item.boxes.resize(info.defaults.size());
            for (std::string& box : item.boxes) box = r.read_text();
        }
        return o;
    } catch (const std::exception&) {
        // Unreadable or cut short: the import takes its own choice of items.
        return std::nullopt;
    }
}

}  // namespace data
