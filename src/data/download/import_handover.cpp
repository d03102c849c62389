#include "data/download/import_handover.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "common/records.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/download/page_request.h"
#include "data/download/sha256.h"
#include "platform/installed.h"
#include "platform/process.h"

namespace data {

namespace fs = std::filesystem;

namespace {

constexpr const char* invalid_name_reason = "程式名稱不合規定";

// The 64 hexadecimal digits at the start of a checksum answer, lower case;
// nothing when the answer does not start with them.
std::optional<std::string> parse_checksum(const std::string& text) {
    std::size_t p = 0;
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    std::string hex;
    while (p < text.size() && std::isxdigit(static_cast<unsigned char>(text[p])) && hex.size() < 65)
        hex += static_cast<char>(std::tolower(static_cast<unsigned char>(text[p++])));
    if (hex.size() != 64) return std::nullopt;
    if (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p]))) return std::nullopt;
    return hex;
}

constexpr fs::perms executable_perms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec;

void remove_program(const std::string& name) {
    std::error_code ec;
    fs::remove(program_file(name), ec);
    fs::remove(program_checksum_file(name), ec);
}

}  // namespace

bool is_valid_program_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) && c < 0x80) && c != '_') return false;
    return true;
}

fs::path program_file(const std::string& name) { return db::folders().prg_dir() / name; }
fs::path program_checksum_file(const std::string& name) { return db::folders().prg_dir() / (name + ".sha256"); }
std::optional<fs::path> installed_stand_in(const std::string& name) {
    if (!is_valid_program_name(name)) return std::nullopt;
    std::error_code ec;
    // A status that cannot be read counts as an entry: no stand-in then.
    if (fs::symlink_status(program_file(name), ec).type() != fs::file_type::not_found) return std::nullopt;
    return platform::installed_program(name);
}

fs::path program_to_run(const std::string& name) { return installed_stand_in(name).value_or(program_file(name)); }

fs::path sys0_file() { return db::folders().native_root_file("sys0.inf"); }

void write_sys0(const std::vector<std::string>& values) {
    common::RecordWriter w;
    for (const auto& v : values) w.text_line(v);
    w.save(sys0_file().string());
}

std::optional<std::string> read_sys0_answer() {
    try {
        const auto file = sys0_file();
        if (!common::file_exists(file.string())) return std::nullopt;
        auto r = common::RecordReader::from_file(file.string());
        if (r.at_end()) return std::string();
        return r.read_text();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool drop_short_program(const std::string& name) {
    std::error_code ec;
    const auto file = program_file(name);
    if (!fs::exists(file, ec)) return false;
    const auto size = fs::file_size(file, ec);
    if (ec || size < min_program_bytes) {
        remove_program(name);
        return false;
    }
    return true;
}

bool verify_program(const std::string& name, std::string* why) {
    auto fail = [why](std::string w) {
        if (why) *why = std::move(w);
        return false;
    };
    if (!is_valid_program_name(name)) return fail(invalid_name_reason);
    if (const auto installed = installed_stand_in(name)) return platform::installed_program_trusted(*installed, why);
    std::error_code ec;
    const auto file = program_file(name);
    const auto st = fs::symlink_status(file, ec);
    if (ec || st.type() != fs::file_type::regular) return fail("程式檔不是一般的檔案");
    const auto size = fs::file_size(file, ec);
    if (ec || size < min_program_bytes) return fail("程式檔太小，內容不完整");
    const auto sum_file = program_checksum_file(name);
    if (!fs::exists(sum_file, ec)) return fail(unpinned_program_reason);
    std::string expected;
    std::string actual;
    try {
        const auto kept = parse_checksum(common::read_file_bytes(sum_file.string()));
        if (!kept) return fail("保存的檢查碼無法讀取");
        expected = *kept;
        actual = sha256_hex(common::read_file_bytes(file.string()));
    } catch (const std::exception& e) {
        return fail(db::logged_message(e));
    }
    if (actual != expected) return fail("程式檔與保存的檢查碼不符，可能已損壞或被更動");
    return true;
}

bool is_unpinned_program(const std::string& name) {
    if (!is_valid_program_name(name)) return false;
    std::error_code ec;
    const auto st = fs::symlink_status(program_file(name), ec);
    if (ec || st.type() != fs::file_type::regular) return false;
    const auto size = fs::file_size(program_file(name), ec);
    return !ec && size >= min_program_bytes && !fs::exists(program_checksum_file(name), ec);
}

std::string program_checksum(const std::string& name) {
    return sha256_hex(common::read_file_bytes(program_file(name).string()));
}

std::string unpinned_program_question(const std::string& name, const std::string& checksum) {
    return "伺服器未提供程式 " + name + " 的檢查碼，無法確認它是原版程式。\nSHA-256: " + checksum +
           "\n確定要執行這個程式嗎?";
}

void pin_program(const std::string& name, const std::string& checksum) {
    common::write_file_bytes(program_checksum_file(name).string(), checksum + "\n");
    fs::permissions(program_file(name), executable_perms);
}

bool obtain_program(const std::string& name, const std::string& base_url, PageRequester& req, std::string* log) {
    if (!is_valid_program_name(name)) {
        if (log) *log = invalid_name_reason;
        return false;
    }
    if (installed_stand_in(name)) return true;
    std::error_code ec;
    const auto file = program_file(name);
    if (!fs::exists(file, ec)) {
        std::string bytes;
        const auto got = req.fetch_file(base_url + name, bytes);
        if (!got.ok) {
            if (log) *log = got.message();
            return false;
        }
        std::optional<std::string> checksum;
        std::string sum_text;
        const auto sum = req.fetch_file(base_url + name + ".sha256", sum_text);
        if (sum.ok) {
            checksum = parse_checksum(sum_text);
            if (!checksum || *checksum != sha256_hex(bytes)) {
                if (log) *log = "下載的程式與伺服器的檢查碼不符，未存檔";
                return false;
            }
        } else if (sum.code != 404) {
            if (log) *log = sum.message();
            return false;
        }
        // A program whose checksum the server does not publish is kept, not
        // executable and without a pinned checksum, until the user agrees.
        fs::create_directories(file.parent_path(), ec);
        fs::remove(program_checksum_file(name), ec);
        common::write_file_bytes(file.string(), bytes);
        fs::permissions(
            file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        if (checksum) pin_program(name, *checksum);
    }
    return drop_short_program(name);
}

std::unique_ptr<platform::Process> start_program(const std::string& name) {
    std::string error;
    auto p =
        platform::processes().start(platform::ProcessSpec(program_to_run(name), {}, db::folders().native_root), &error);
    if (!p) {
        // The system's words go to the log.
        std::fprintf(stderr, "tovek: cannot start %s: %s\n", name.c_str(), error.c_str());
        throw std::runtime_error("程式 " + name + " 無法啟動");
    }
    return p;
}

}  // namespace data
