#pragma once
// Database passwords.
//
// The system's original databases of comb.fan, user.fan and mio.fan were
// opened with a database password. SQLite files carry no password, and
// nothing in the system needs one now; the values are kept as settings only
// (never in the code), so that a tool exchanging data with databases of the
// old form can find them. They are read from the settings file
// "db_password.inf" in the data folder when it exists: one quoted record per
// line, the database's file name and its password:
//     "comb.fan","..."
// The file holds secrets: keep it readable by its owner only. Nothing shows
// or logs the values.

#include <filesystem>
#include <string>

#include "data/db/databases.h"

namespace db {

inline constexpr const char* password_settings_file = "db_password.inf";

// The password setting of a database; empty when none is set. Reads the
// settings file of the data folder on first use (errors as below).
std::string database_password(Database d);

// Sets a database's password setting for this run (not written anywhere).
void set_database_password(Database d, std::string password);

// Reads the password settings from a file (replacing those read before);
// a missing file leaves them empty; a name that is not one of the three
// databases is passed over. An unreadable file throws common::FileError or
// common::EncodingError.
void load_database_passwords(const std::filesystem::path& file);

}  // namespace db
