#include "strategy/editor/start_consent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/strings.h"
#include "data/db/folders.h"
#include "strategy/program/token.h"
#include "ui/dialogs.h"

namespace strategy {

namespace {

constexpr int kStartProgram = 126;

// A part of a consent line with the characters that would split it escaped.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// One line of the consent file: the program file, a tab and the command.
std::string consent_key(const std::string& program_file, const std::string& command) {
    return escaped(program_file) + '\t' + escaped(command);
}

std::filesystem::path consent_file() { return db::folders().prg_dir() / "start_consent.txt"; }

// The consents given in this session while no data folder is set.
std::set<std::string>& session_consents() {
    static std::set<std::string> consents;
    return consents;
}

std::set<std::string> stored_consents() {
    if (!db::folders().is_set()) return session_consents();
    std::set<std::string> out;
    std::ifstream in(consent_file(), std::ios::binary);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
}

bool keep_consents(const std::vector<std::string>& keys) {
    if (!db::folders().is_set()) {
        session_consents().insert(keys.begin(), keys.end());
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(consent_file().parent_path(), ec);
    std::ofstream out(consent_file(), std::ios::binary | std::ios::app);
    for (const std::string& k : keys) out << k << '\n';
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

std::vector<std::string> started_command_lines(const Program& program) {
    std::vector<std::string> out;
    for (int i = 1; i <= program.line_count(); ++i)
        for (const std::string& t : program.line_tokens(i)) {
            if (token_code(t) != kStartProgram) continue;
            // The command as the run reads it.
            const std::string command = script::read_field(t, script::field::file_params);
            if (std::find(out.begin(), out.end(), command) == out.end()) out.push_back(command);
        }
    return out;
}

std::string start_consent_question(const std::string& program_file, const std::vector<std::string>& commands) {
    std::string q = "程式檔 " + program_file + " 執行時會啟動下列外部程式:\n";
    for (const std::string& c : commands) q += c + "\n";
    return q + "請確認這些命令可以信任。是否允許執行?";
}

bool consent_to_started_programs(const ProgramState& state) {
    if (state.oda_path.empty() || state.prg_hidden == -1) return true;
    const std::vector<std::string> commands = started_command_lines(state.program);
    const std::set<std::string> given = stored_consents();
    std::vector<std::string> keys;
    bool all_given = true;
    for (const std::string& c : commands) {
        keys.push_back(consent_key(state.oda_path, c));
        all_given = all_given && given.contains(keys.back());
    }
    if (all_given) return true;
    if (ui::message_box(start_consent_question(state.oda_path, commands), ui::Buttons::yes_no, ui::Icon::question,
                        "注意") != ui::Button::yes)
        return false;
    if (!keep_consents(keys))
        ui::message_box("無法寫入 " + consent_file().string() + "，下次執行時會再次詢問", ui::Buttons::ok,
                        ui::Icon::none, "注意");
    return true;
}

}  // namespace strategy
