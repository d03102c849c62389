#include "data/remote/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "common/cp950.h"
#include "common/errors.h"
#include "common/records.h"
#include "common/save_files.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"

namespace remote {

namespace {

constexpr std::string_view role_names[] = {"quotes", "sectors", "picks"};

std::optional<Server> role_named(std::string_view name) {
    for (std::size_t i = 0; i < std::size(role_names); ++i)
        if (role_names[i] == name) return static_cast<Server>(i);
    return std::nullopt;
}

Failure not_configured(std::string message) { return {Fault::not_configured, std::move(message)}; }

// One "key=value" pair of a connection string; nothing when the value cannot
// be carried.
std::optional<std::string> attribute(std::string_view key, std::string_view value) {
    if (value.find_first_of("{}") != std::string_view::npos) return std::nullopt;
    const bool braced =
        value.find(';') != std::string_view::npos || value.empty() || value.front() == ' ' || value.back() == ' ';
    std::string out(key);
    out += '=';
    if (braced) out += '{';
    out += value;
    if (braced) out += '}';
    out += ';';
    return out;
}

}  // namespace

std::string_view server_role_name(Server s) { return role_names[static_cast<std::size_t>(s)]; }

std::string describe(const ServerSettings& s) {
    return s.host + ":" + std::to_string(s.port) + "/" + s.catalogue + " as " + s.user;
}

Result<std::string> connection_string(const ServerSettings& s) {
    if (s.host.empty()) return not_configured("遠端資料庫主機未設定 (" + std::string(server_role_name(s.role)) + ")");
    const std::pair<const char*, std::string> parts[] = {
        {"Driver", s.driver},
        {"Server", s.host},
        {"Port", std::to_string(s.port)},
        {"Database", s.catalogue},
        {"UID", s.user},
        {"PWD", s.password},
        // FreeTDS hands text over as UTF-8 with this; other drivers pass it by.
        {"ClientCharset", "UTF-8"},
    };
    std::string out;
    for (const auto& [key, value] : parts) {
        // The driver is always braced, as driver names often hold blanks.
        auto a = std::string_view(key) == "Driver" && value.find_first_of("{}") == std::string::npos
                     ? std::optional<std::string>("Driver={" + value + "};")
                     : attribute(key, value);
        if (!a) {
            return not_configured("遠端資料庫設定的 " + std::string(key) + " 含有大括號，無法使用 (" +
                                  std::string(server_role_name(s.role)) + ")");
        }
        out += *a;
    }
    return out;
}

Result<ServerSettings> read_server_settings(const std::filesystem::path& file, Server role) {
    const std::string where = file.filename().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return not_configured("遠端資料庫未設定: 找不到 " + where);
    try {
        auto in = common::RecordReader::from_file(file.string());
        while (!in.at_end()) {
            ServerSettings s;
            const auto r = role_named(in.read_text());
            if (const std::string driver = in.read_text(); !driver.empty()) s.driver = driver;
            s.host = in.read_text();
            if (const int port = in.read_int32(); port != 0) s.port = port;
            if (const std::string cat = in.read_text(); !cat.empty()) s.catalogue = cat;
            s.user = in.read_text();
            s.password = in.read_text();
            // An empty time-out at the very end of the file is no field at all.
            if (const int t = in.at_end() ? 0 : in.read_int32(); t > 0) s.timeout_seconds = t;
            if (r && *r == role) {
                s.role = role;
                if (s.port < 1 || s.port > 65535)
                    return not_configured(where + " 的連接埠不正確 (" + std::string(server_role_name(role)) + ")");
                return s;
            }
        }
    } catch (const std::exception& e) {
        return not_configured(where + " 無法讀取: " + db::logged_message(e));
    }
    return not_configured("遠端資料庫未設定: " + where + " 沒有 " + std::string(server_role_name(role)));
}

Result<ServerSettings> server_settings(Server role) {
    const auto& f = db::folders();
    if (!f.is_set()) return not_configured("資料夾未設定");
    return read_server_settings(f.native_data_file(settings_file_name), role);
}

void save_server_settings(const std::filesystem::path& file, const std::vector<ServerSettings>& servers) {
    common::RecordWriter w;
    for (const ServerSettings& s : servers) {
        w.text(server_role_name(s.role)).text(s.driver).text(s.host).number(s.port).text(s.catalogue);
        w.text(s.user).text(s.password).number(s.timeout_seconds).end_line();
    }
    // For the owner alone, so the password is never readable by others, not even briefly.
    common::write_private_file_bytes(file.string(), common::utf8_to_cp950(w.str()));
}

}  // namespace remote
