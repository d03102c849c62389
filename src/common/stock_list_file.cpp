#include "common/stock_list_file.h"

#include "common/records.h"

namespace common {

std::vector<std::string> read_stock_list(const std::string& path) {
    RecordReader reader = RecordReader::from_file(path);
    std::vector<std::string> entries;
    while (!reader.at_end()) entries.push_back(reader.read_text());
    return entries;
}

void write_stock_list(const std::string& path, const std::vector<std::string>& entries) {
    RecordWriter writer;
    for (const auto& entry : entries) writer.text_line(entry);
    writer.save(path);
}

}  // namespace common
