#include "app/file_choosers.h"

namespace app {

ListFilter list_filter(std::string_view f) {
    if (f == "*.stk") return {"*.stk", "STK (*.stk)", ".stk"};
    if (f == "*.sel") return {"*.sel", "SEL (*.sel)", ".sel"};
    return {std::string(f), "All (*.stk *.sel)", ".txt"};
}

std::string list_filter_item_pattern(std::string_view item) {
    if (item == kListFilterItems[0]) return "*.stk;*.sel";
    if (item == kListFilterItems[1]) return "*.stk";
    if (item == kListFilterItems[2]) return "*.sel";
    return {};
}

std::string list_dialog_name(std::string_view box_text, bool open_mode) {
    if (open_mode) return std::string(box_text);
    std::size_t cut = box_text.find_first_of(" .");
    return std::string(box_text.substr(0, cut));
}

std::string list_name_problem(std::string_view name) {
    if (name == "." || name == ".." || name.find_first_of("\\/:*?\"<>|") != std::string_view::npos)
        return "檔名不可包含路徑或 \\ / : * ? \" < > | 等字元，只能選擇資料夾內的檔案!!";
    return {};
}

std::string file_in_folder(std::string_view folder, std::string_view name) {
    std::string dir(folder);
    if (!dir.empty() && dir.back() == '\\') dir = dir.substr(0, 2);
    return dir + "\\" + std::string(name);
}

std::string tec_file_path(std::string_view folder, std::string_view name) {
    std::string file(name);
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".tec") != 0) file += ".tec";
    return file_in_folder(folder, file);
}

}  // namespace app
