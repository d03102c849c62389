#include "sample_data/table_writer.h"

#include "data/db/names.h"

namespace sample {

namespace {

std::set<std::string>& missing() {
    static std::set<std::string> m;
    return m;
}

db::Statement prepare_insert(db::Connection& c, const db::TableDef& def, const std::vector<std::string>& columns,
                             std::vector<std::size_t>& keep) {
    std::string cols, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!def.find(columns[i])) {
            missing().insert(def.name + "." + columns[i]);
            continue;
        }
        keep.push_back(i);
        if (!cols.empty()) {
            cols += ", ";
            marks += ", ";
        }
        cols += db::quote_name(columns[i]);
        marks += "?";
    }
    if (keep.empty()) throw db::Error("table " + def.name + " has none of the columns written");
    return c.prepare("insert into " + db::quote_name(def.name) + " (" + cols + ") values (" + marks + ")");
}

}  // namespace

const std::set<std::string>& TableWriter::missing_columns() { return missing(); }
void TableWriter::clear_missing_columns() { missing().clear(); }
void TableWriter::note_missing(const std::string& what) { missing().insert(what); }

TableWriter::TableWriter(db::Connection& c, const db::TableDef& def, std::vector<std::string> columns)
    : stmt_(prepare_insert(c, def, columns, keep_)) {
    all_ = keep_.size() == columns.size();
}

void TableWriter::add(const db::Params& values) {
    if (all_) {
        stmt_.run(values);
    } else {
        buf_.clear();
        for (std::size_t i : keep_) buf_.push_back(values.at(i));
        stmt_.run(buf_);
    }
    ++rows_;
}

}  // namespace sample
