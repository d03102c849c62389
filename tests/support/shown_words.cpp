#include "support/shown_words.h"

#include <fstream>
#include <regex>

#include "data/db/connection.h"

namespace test_support {

std::string english_word_in(const std::string& text) {
    // Drive-form paths, then file names with an extension.
    static const std::regex drive_path(R"([A-Za-z]:\\[A-Za-z0-9_.\\-]*)");
    static const std::regex file_name(R"([A-Za-z0-9_-]+\.[A-Za-z0-9]+)");
    static const std::regex word("[A-Za-z]{3,}");
    const std::string left = std::regex_replace(std::regex_replace(text, drive_path, " "), file_name, " ");
    std::smatch m;
    return std::regex_search(left, m, word) ? m.str() : std::string();
}

std::string foreign_words_in(const std::string& text, const std::filesystem::path& native) {
    if (!native.empty() && text.find(native.string()) != std::string::npos) return "the path " + native.string();
    if (const std::string w = english_word_in(text); !w.empty()) return "the word \"" + w + "\"";
    return {};
}

void make_no_database(const std::filesystem::path& file) {
    db::close_connections_to(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "這不是資料庫\r\n" << std::string(4096, 'x');
}

}  // namespace test_support
