#pragma once
// A failure in the words a user acts on. A database failure says which file
// (in the data folder's drive form, "C:\tovek\user.fan"), what is wrong with
// it (no database, damaged, in use, missing, read-only, a full disk) and what
// to do, as the start-up notice does; SQLite's own text and the statement
// stay in what(), for the log. A text that cannot be saved in code page 950
// names the file and the character (common::unsavable_text_message()).
//
//   } catch (const std::exception& e) {
//       ui::message_box(db::logged_message(e), ...);  // SQLite's text to the log
//   }

#include <exception>
#include <filesystem>
#include <string>

namespace db {

// The sentence for `e`: a db::Error from SQLite as above, a
// common::EncodingError as common says it, anything else as its what().
std::string user_message(const std::exception& e);

// The same, after writing e.what() to the program's log (standard error).
std::string logged_message(const std::exception& e);

// How a database file is named to the user: in drive form when it is in
// the data folder, else its own path.
std::string shown_database(const std::filesystem::path& file);

}  // namespace db
