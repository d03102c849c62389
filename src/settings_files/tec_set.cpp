#include "settings_files/tec_set.h"

#include <array>

#include "common/numbers.h"
#include "common/records.h"
#include "data/db/user_errors.h"

namespace settings_files {

namespace {

// The files whose records a set holds, in order, and how many of each.
struct Block {
    const SettingsFile* file;
    std::size_t count;
};

const std::vector<Block>& blocks() {
    static const std::vector<Block> list = [] {
        static const std::array<const char*, 22> names{
            "ma.inf",   "sar.inf",  "qty.inf",  "diff.inf", "tcf.inf",  "kd.inf",  "rsi.inf", "wrsi.inf",
            "macd.inf", "wr.inf",   "bias.inf", "mtm.inf",  "obv.inf",  "psy.inf", "dmi.inf", "vk.inf",
            "cci.inf",  "gold.inf", "fib.inf",  "pq.inf",   "main.inf", "ps.inf"};
        std::vector<Block> out;
        for (const char* name : names) {
            const SettingsFile* f = find_settings_file(name);
            // ma.inf's last seven records, the EMA switches, stay out of a set.
            out.push_back({f, f->name == "ma.inf" ? f->records.size() - 7 : f->records.size()});
        }
        return out;
    }();
    return list;
}

}  // namespace

std::string tec_set_text(const SettingsValues& values) {
    std::string out;
    for (const Block& b : blocks()) {
        SettingsFile held = *b.file;
        held.records.resize(b.count);
        out += settings_file_text(held, values);
    }
    std::vector<std::string> names = values.tec_list;
    if (names.size() > kTecSetMaxNames) names.resize(kTecSetMaxNames);
    return out + tec_list_text(names);
}

SettingsValues read_tec_set(const std::filesystem::path& file, SettingsValues values) {
    try {
        common::RecordReader r = common::RecordReader::from_file(file.string());
        for (const Block& b : blocks()) {
            for (std::size_t i = 0; i < b.count; ++i) {
                const SettingsRecord& rec = b.file->records[i];
                if (r.at_end()) throw TecSetError("參數檔不完整");
                const std::string text = r.read_text();
                std::string& shown = values.controls[rec.control];
                if (!read_record(rec, text, shown)) throw TecSetError(rec.control + " 的值「" + text + "」不是數字");
                const double n = common::val(shown);
                const bool state_bad = rec.kind == RecordKind::check_state && (n < 0 || n > 2);
                const bool share_bad = rec.kind == RecordKind::share && (n < rec.low || n > rec.high);
                if (state_bad || share_bad) throw TecSetError(rec.control + " 的值「" + text + "」超出範圍");
            }
        }
        values.tec_list.clear();
        while (!r.at_end()) {
            if (values.tec_list.size() == kTecSetMaxNames) throw TecSetError("技術指標超過 100 項");
            values.tec_list.push_back(r.read_text());
        }
    } catch (const TecSetError&) {
        throw;
    } catch (const std::exception& e) {
        throw TecSetError(db::logged_message(e));
    }
    return values;
}

}  // namespace settings_files
