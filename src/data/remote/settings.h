#pragma once
// Where the remote database servers are: the settings file "remote_sql.inf"
// of the data folder.
//
// The shared catalogue "online" lives on database servers that several
// workstations reach: the real-time five-minute slots (dbo.stock), the sector
// ranking (dbo.dayclass, on a server of its own) and the pick tables (dbo.ai,
// dbo.ai2). The file holds one record per server, eight values on a line:
//     "quotes","FreeTDS","192.168.11.102",1433,"online","reader","...",5
// the server's role ("quotes", "sectors" or "picks"), the ODBC driver (a name
// registered with the driver manager, or the path of the driver's library),
// the host, the port, the catalogue, the login name, the password and the
// time-out in seconds. An empty driver, port, catalogue or time-out takes its
// default (FreeTDS, 1433, "online", 5 s); host and login have none. A role
// not listed is a server that is not set up.
//
// The file holds a password: save_server_settings() makes it readable by its
// owner only. Nothing shows or logs the password: describe() and every
// failure message leave it out.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/remote/result.h"

namespace remote {

inline constexpr const char* settings_file_name = "remote_sql.inf";

enum class Server {
    quotes,   // dbo.stock, the real-time five-minute slots
    sectors,  // dbo.dayclass, the day's sector ranking
    picks,    // dbo.ai and dbo.ai2, the AI picks
};

// "quotes", "sectors", "picks".
std::string_view server_role_name(Server s);

struct ServerSettings {
    Server role = Server::quotes;
    std::string driver = "FreeTDS";
    std::string host;
    int port = 1433;
    std::string catalogue = "online";
    std::string user;
    std::string password;
    int timeout_seconds = 5;
};

// "192.168.11.102:1433/online as reader": for status lines and logs; no password.
std::string describe(const ServerSettings& s);

// The ODBC connection string of the settings. Values that hold a ";" or
// blanks at their ends are put in braces; a value holding a brace cannot be
// carried safely and gives a not_configured failure, as does an empty host.
// The failure names the value by its setting, never by its text.
Result<std::string> connection_string(const ServerSettings& s);

// The settings of one server from a settings file. A missing file, a role
// not listed in it or a file that cannot be read gives a not_configured
// failure naming the file.
Result<ServerSettings> read_server_settings(const std::filesystem::path& file, Server role);

// The same from the data folder's "remote_sql.inf" (db::folders()).
Result<ServerSettings> server_settings(Server role);

// Writes the settings file (one record per entry), readable and writable by
// its owner only. Throws common::FileError or common::EncodingError; nothing
// is replaced then.
void save_server_settings(const std::filesystem::path& file, const std::vector<ServerSettings>& servers);

}  // namespace remote
