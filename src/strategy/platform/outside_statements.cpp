#include "strategy/platform/outside_statements.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <system_error>

#include "common/cp950.h"
#include "common/errors.h"
#include "common/format.h"
#include "common/save_files.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/download/page_cells.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/process.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/script_files.h"
#include "strategy/platform/sound.h"
#include "strategy/program/token.h"

namespace strategy::platform {

namespace {

using eval::EvalError;

[[noreturn]] void fail(const std::string& why) { throw EvalError(EvalError::type_mismatch, why); }

std::string two(int v) { return common::format_number(v, "00"); }

// The current date and time in a format of the runtime's kind: yyyy, yy,
// mm (minutes right after hh), dd, hh, nn, ss; other characters as they are.
std::string format_now(const std::string& f) {
    const ::platform::LocalDateTime now = ::platform::clock().now();
    std::string out;
    bool after_hour = false;
    for (std::size_t i = 0; i < f.size();) {
        const auto at = [&](const char* w) { return f.compare(i, std::char_traits<char>::length(w), w) == 0; };
        if (at("yyyy")) out += std::to_string(now.year()), i += 4, after_hour = false;
        else if (at("yy")) out += two(now.year() % 100), i += 2, after_hour = false;
        else if (at("mm")) out += two(after_hour ? now.minute() : now.month()), i += 2, after_hour = false;
        else if (at("dd")) out += two(now.day()), i += 2, after_hour = false;
        else if (at("hh")) out += two(now.hour()), i += 2, after_hour = true;
        else if (at("nn")) out += two(now.minute()), i += 2, after_hour = false;
        else if (at("ss")) out += two(now.second()), i += 2, after_hour = false;
        else out += f[i++];
    }
    return out;
}

// S1$..S9$ by a three- or four-character name's digit, any other S10$.
const std::string& str_var(const eval::EvalState& st, const std::string& name, std::size_t digit_at, std::size_t len) {
    if (common::char_count(name) == len && name.size() > digit_at && name[digit_at] >= '1' && name[digit_at] <= '9')
        return st.str_vals[static_cast<std::size_t>(name[digit_at] - '1')];
    return st.str_vals[9];
}

std::string big5_param(const std::string& utf8) {
    try {
        return data::url_encode(common::utf8_to_cp950(utf8));
    } catch (const std::exception&) {
        fail("簡訊內容無法轉成 Big5");
    }
}

void write_whole(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    try {
        common::write_text_file(file.string(), text);
    } catch (const std::exception& e) {
        fail(db::logged_message(e));
    }
}

}  // namespace

OutsideSettings read_outside_settings(const std::filesystem::path& file) {
    OutsideSettings s;
    try {
        const std::vector<std::string> l = common::read_lines(file.string());
        const auto line = [&](std::size_t i) { return i < l.size() ? common::trim(l[i]) : std::string(); };
        s.folder = line(0);
        s.sms_on = line(1) == "1";
        s.sms_url = line(2);
        s.sms_user = line(3);
        s.sms_password = line(4);
    } catch (const std::exception&) {
        return OutsideSettings{};
    }
    return s;
}

void write_outside_settings(const std::filesystem::path& file, const OutsideSettings& s) {
    std::string text = s.folder.string() + "\r\n" + (s.sms_on ? "1" : "0") + "\r\n" + s.sms_url + "\r\n" + s.sms_user +
                       "\r\n" + s.sms_password + "\r\n";
    common::write_private_file_bytes(file.string(), common::utf8_to_cp950(text));  // the password: owner only
}

std::string value_part_text(const eval::EvalState& st, const std::string& part) {
    if (part.size() >= 3 && part.starts_with("&V")) {
        const char c = part[2];
        if (c < 'a' || c > 'z') fail("變數名稱錯誤");
        return common::single_text(st.scalar_vals[static_cast<std::size_t>(c - 'a')]);
    }
    if (part.starts_with("&S")) return str_var(st, part, 2, 4);
    if (part.ends_with("#")) {
        const std::string name = part.substr(0, part.size() - 1);
        return common::single_text(st.custom.index_of(name) ? st.custom.find_custom_slot(part) : 0.0f);
    }
    return part;
}

std::string fill_template(const eval::EvalState& st, const std::string& tmpl) {
    static const std::string kBlank = "□";
    std::string out;
    for (std::size_t i = 0; i < tmpl.size();) {
        if (tmpl.compare(i, kBlank.size(), kBlank) == 0) {
            out += ' ';
            i += kBlank.size();
            continue;
        }
        if (tmpl[i] != '[') {
            out += tmpl[i++];
            continue;
        }
        const std::size_t end = tmpl.find(']', i + 1);
        const std::string field = tmpl.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        i = end == std::string::npos ? tmpl.size() : end + 1;
        if (field == "Enter") out += "\r\n";
        else if (field.size() >= 2 && field[0] == 'V' && field[1] >= 'a' && field[1] <= 'z')
            out += common::single_text(st.scalar_vals[static_cast<std::size_t>(field[1] - 'a')]);
        else if (field.starts_with("S")) out += str_var(st, field, 1, 3);
        else if (field == "股票代號") out += st.scan_stk_no;
        else if (field == "股票名稱") out += st.scan_stk_name;
        else out += format_now(field);
    }
    return out;
}

std::vector<std::string> split_command_line(const std::string& line) {
    std::vector<std::string> words;
    std::string w;
    bool quoted = false, any = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) words.push_back(w);
            w.clear();
            any = false;
        } else {
            w += c;
            any = true;
        }
    }
    if (any) words.push_back(w);
    return words;
}

std::string sms_query(const std::string& user, const std::string& password, const std::string& mobile,
                      const std::string& text) {
    return "username=" + big5_param(user) + "&password=" + big5_param(password) +
           "&type=now&encoding=big5&mobile=" + big5_param(mobile) + "&message=" + big5_param(text) + "&vldtme=3600";
}

OutsideActions::OutsideActions(OutsideSettings s) : s_(std::move(s)) {
    folder_ = s_.folder;
    if (folder_.empty() && db::folders().is_set()) folder_ = db::folders().native_data / "strategy_out";
}

std::filesystem::path OutsideActions::file_of(const std::string& path) const {
    if (folder_.empty()) fail("未設定輸出資料夾");
    const std::size_t cut = path.find_last_of("\\/:");
    const std::string name = common::trim(cut == std::string::npos ? path : path.substr(cut + 1));
    if (name.empty() || name == "." || name == "..") fail("檔名錯誤");
    for (const unsigned char c : name)
        if (c < 32) fail("檔名錯誤");
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    return folder_ / name;
}

void OutsideActions::start_program(const std::string& line) {
    const std::vector<std::string> words = split_command_line(line);
    if (words.empty()) fail("沒有程式");
    std::string error;
    const auto p = ::platform::processes().start(
        ::platform::ProcessSpec(words[0], std::vector<std::string>(words.begin() + 1, words.end())), &error);
    if (!p) fail("程式無法執行");
}

void OutsideActions::send_sms(const std::string& params, const eval::EvalState& st) {
    std::vector<std::string> parts = split_slash_params(params);
    parts.resize(std::max<std::size_t>(parts.size(), 3));
    std::string message = parts[1];
    if (message.starts_with("S")) message = str_var(st, message, 1, 3);
    const std::string text = format_now("hh:nn:ss") + " ：" + message;
    if (!s_.sms_on || common::trim(parts[2]) != "不限") return;
    if (!s_.sms_url.starts_with("https://")) return;
    const std::string key = parts[0] + "\n" + st.scan_stk_no + "\n" + message;
    const auto now = std::chrono::steady_clock::now();
    const auto last = sms_last_.find(key);
    if (last != sms_last_.end() && now - last->second < std::chrono::seconds(kSmsRepeatSeconds)) return;
    sms_last_[key] = now;
    const std::string url = s_.sms_url + (s_.sms_url.find('?') == std::string::npos ? "?" : "&") +
                            sms_query(s_.sms_user, s_.sms_password, common::trim(parts[0]), text);
    ++sms_sent_;
    try {
        (void)::platform::http().get(url, std::chrono::seconds(5));
    } catch (const std::exception&) {
        // The answer is not read; a failed request is not retried.
    }
}

void OutsideActions::run(int code, const std::string& params, const eval::EvalState& st) {
    if (!done_.emplace(code, params, st.scan_stk_no).second) return;
    switch (code) {
    case 125: {
        const std::size_t once = params.find("單");
        if (once != std::string::npos && !sounds_once_.insert(params).second) break;
        play_wav(common::trim(params.substr(0, once)));
        break;
    }
    case 126: start_program(common::mid_chars(params, 1, 80)); break;
    case 127: {
        std::vector<std::string> parts = split_slash_params(common::mid_chars(params, 1, 100));
        parts.resize(std::max<std::size_t>(parts.size(), 2));
        const std::filesystem::path file = file_of(parts[1]);
        eval::ScriptFiles files(folder_);
        (void)files.append_file_line(file.filename().string(), value_part_text(st, parts[0]));
        break;
    }
    case 129: {
        const std::filesystem::path file = file_of(common::mid_chars(params, 1, 80));
        std::error_code ec;
        if (std::filesystem::exists(file, ec) && !std::filesystem::remove(file, ec)) fail("檔案無法刪除");
        break;
    }
    case 245: {
        std::vector<std::string> parts = split_slash_params(common::mid_chars(params, 1, 100));
        parts.resize(std::max<std::size_t>(parts.size(), 2));
        write_whole(file_of(parts[1]), value_part_text(st, parts[0]));
        break;
    }
    case 259: {
        const std::string p = common::mid_chars(params, 1, 250);
        const std::size_t z1 = p.find('z');
        const std::size_t z2 = z1 == std::string::npos ? std::string::npos : p.find('z', z1 + 1);
        if (z2 == std::string::npos) fail("參數錯誤");
        std::string path = p.substr(z1 + 1, z2 - z1 - 1);
        if (path.ends_with("單")) path.resize(path.size() - std::string("單").size());
        std::filesystem::path file = file_of(path);
        if (p.size() > z2 + 1 && p[z2 + 1] == '1') {
            std::string name = file.filename().string();
            const std::size_t dot = name.find('.');
            if (dot == std::string::npos) fail("檔名沒有副檔名");
            name = name.substr(0, dot) + st.scan_stk_no + common::mid_chars(name.substr(dot), 1, 10);
            file = file_of(name);
        }
        write_whole(file, fill_template(st, p.substr(0, z1)));
        break;
    }
    case 267: send_sms(params, st); break;
    default: break;
    }
}

}  // namespace strategy::platform
