#include "strategy/eval/script_files.h"

#include <system_error>

#include "common/errors.h"
#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/program/token.h"

namespace fs = std::filesystem;

namespace strategy::eval {

namespace {

bool has_drive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// The folder relative path as components; nothing when a ".." climbs above
// the folder or the path starts at a root.
std::optional<fs::path> relative_inside(const fs::path& folder, std::string_view path) {
    if (path.empty() || path[0] == '\\' || path[0] == '/') return std::nullopt;
    fs::path out = folder;
    int depth = 0;
    std::string part;
    const auto take = [&]() {
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (--depth < 0) return false;
            out = out.parent_path();
        } else {
            out /= part;
            ++depth;
        }
        part.clear();
        return true;
    };
    for (const char ch : path) {
        if (ch == '\\' || ch == '/') {
            if (!take()) return std::nullopt;
        } else {
            part += ch;
        }
    }
    if (!take() || depth == 0) return std::nullopt;
    return out;
}

// Whether `file` lies below `folder`, links followed.
bool lies_inside(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path p = fs::weakly_canonical(file, ec);
    if (ec) return false;
    auto fi = f.begin();
    auto pi = p.begin();
    for (; fi != f.end(); ++fi, ++pi)
        if (pi == p.end() || *fi != *pi) return false;
    return pi != p.end();
}

}  // namespace

ScriptFiles::ScriptFiles(fs::path data_folder, DebugLog* log, bool any_folder)
    : folder_(std::move(data_folder)), log_(log), any_folder_(any_folder) {}

void ScriptFiles::log(const std::string& text) const {
    if (log_ != nullptr) log_->debug_line(text);
}

std::optional<fs::path> ScriptFiles::resolve(std::string_view path) const {
    const std::string shown(path);
    std::optional<fs::path> file = has_drive(path) ? platform::try_native_path(path) : relative_inside(folder_, path);
    if (file && (any_folder_ || lies_inside(folder_, *file))) return file;
    log("檔案路徑不在資料夾內，不予讀寫: " + shown);
    return std::nullopt;
}

std::optional<std::vector<std::string>> ScriptFiles::read_items(std::string_view path) const {
    const auto file = resolve(path);
    if (!file || !common::file_exists(file->string())) return std::nullopt;
    std::vector<std::string> items;
    try {
        common::RecordReader reader = common::RecordReader::from_file(file->string());
        while (!reader.at_end()) items.push_back(reader.read_text());
    } catch (const std::exception& e) {
        log("讀取檔案失敗: " + std::string(path) + ": " + db::logged_message(e));
        return std::nullopt;
    }
    return items;
}

std::string ScriptFiles::read_file_item(std::string_view path, double n) const {
    const auto items = read_items(path);
    if (!items) return std::string(kNoItem);
    for (std::size_t i = 0; i < items->size(); ++i)
        if (static_cast<double>(i + 1) == n) return (*items)[i];
    return std::string(kNoItem);
}

float ScriptFiles::find_file_item(std::string_view path, double n, std::string_view text) const {
    const auto items = read_items(path);
    if (!items) return 0;
    double found = 0;
    for (std::size_t i = 0; i < items->size(); ++i)
        if ((*items)[i] == text && ++found == n) return static_cast<float>(i + 1);
    return 0;
}

int ScriptFiles::count_file_items(std::string_view path) const {
    const auto items = read_items(path);
    return items ? static_cast<int>(items->size()) : 0;
}

bool ScriptFiles::append_file_line(std::string_view path, std::string_view text) const {
    const auto file = resolve(path);
    if (!file) return false;
    const std::string name = file->string();
    const std::string shown(path);
    try {
        std::vector<std::string> lines;
        if (common::file_exists(name)) {
            const std::string old = common::read_text_file(name);
            common::RecordReader reader(old, name);
            int items = 0;
            while (!reader.at_end()) {
                reader.read_text();
                if (++items > kMaxFileItems) {
                    log("寫入檔案: " + shown + " 已超過 " + std::to_string(kMaxFileItems) + " 筆資料，未寫入");
                    return false;
                }
            }
            // A last line without its line end is closed first, so the new item starts a line.
            if (!old.empty() && old.back() != '\n' && old.back() != '\r') lines.emplace_back();
        }
        common::RecordWriter item;
        item.text(text);
        lines.push_back(item.str());
        common::append_lines(name, lines);
    } catch (const std::exception& e) {
        log("寫入檔案失敗: " + shown + ": " + db::logged_message(e));
        return false;
    }
    return true;
}

namespace {

// The custom variable of a name ending in "#", unrounded.
float custom_value(const EvalState& st, std::string_view part) { return st.custom.find_custom_slot(part); }

double whole_number(std::string_view part) {
    if (!common::is_numeric(part)) throw EvalError(EvalError::type_mismatch, "項次不是數字: " + std::string(part));
    return to_integer(common::val(part));
}

ScriptFiles* files_of(const EvalContext& cx) { return cx.svc.files; }

// 讀出檔案: "n/path"; n from "name#" (unrounded), "V" + letter (rounded) or a number.
float read_item_value(EvalContext& cx, std::string_view token) {
    const auto parts = slash_fields(script::read_field(token, script::field::file_params), 2);
    const std::string& np = parts[0];
    double n = 0;
    if (!np.empty() && np.back() == '#') n = custom_value(cx.st, np);
    else if (!np.empty() && np[0] == 'V') n = to_integer(scalar_by_letter(cx.st, np.size() > 1 ? np[1] : '\0'));
    else n = whole_number(np);
    const std::string& path = parts[1];
    const std::string item = files_of(cx) ? files_of(cx)->read_file_item(path, n) : std::string(kNoItem);
    if (!common::is_numeric(item)) throw EvalError(EvalError::type_mismatch, "檔案資料不是數字: " + item);
    return static_cast<float>(common::val(item));
}

// 尋找資料: "n/text/path"; n from "name#" or "&V" + letter (both rounded) or
// a number; the text "&S1$".."&S9$", any other "&S" text S10$, or itself.
float find_item_value(EvalContext& cx, std::string_view token) {
    const auto parts = slash_fields(script::read_field(token, script::field::text_params), 3);
    const std::string& np = parts[0];
    double n = 0;
    if (!np.empty() && np.back() == '#') n = to_integer(custom_value(cx.st, np));
    else if (np.starts_with("&V")) n = to_integer(scalar_by_letter(cx.st, np.size() > 2 ? np[2] : '\0'));
    else n = whole_number(np);
    std::string text = parts[1];
    if (text.starts_with("&S")) {
        const int digit = text.size() == 4 ? text[2] - '1' : -1;
        text = cx.st.str_vals[static_cast<std::size_t>(digit >= 0 && digit <= 8 ? digit : 9)];
    }
    const std::string& path = parts[2];
    return files_of(cx) ? files_of(cx)->find_file_item(path, n, text) : 0.0f;
}

// 資料數: the path of the file_params field.
float count_items_value(EvalContext& cx, std::string_view token) {
    const std::string path = common::trim(script::read_field(token, script::field::file_params));
    return files_of(cx) ? static_cast<float>(files_of(cx)->count_file_items(path)) : 0.0f;
}

}  // namespace

void add_file_values(ValueTable& t) {
    t.add(128, read_item_value);
    t.add(139, find_item_value);
    t.add(216, count_items_value);
}

}  // namespace strategy::eval
