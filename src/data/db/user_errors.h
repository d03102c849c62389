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

class Error;

// The sentence for `e`: a db::Error from SQLite as above, a
// common::EncodingError of a text being saved as common says it, one of a
// file being read, a common::FileError or a common::RecordError naming the
// file in drive form, a std::filesystem::error naming its file so, anything
// else as common::failure_text() says (memory, the system's reason, the
// text of a failure in the program's own words, else a general sentence):
// never a library's English.
std::string user_message(const std::exception& e);

// What the file system says of the file a database failure names; SQLite's
// code alone cannot tell a missing file from one on a read-only disc (both
// can fail with ENOENT: the latter on the shared-memory file beside it).
struct DatabaseFileState {
    bool exists = true;             // the file is there (or cannot be looked for)
    bool medium_read_only = false;  // its folder is on a read-only mount
    bool file_writable = true;      // the file takes writes
    bool folder_writable = true;    // its folder takes new files
};
DatabaseFileState database_file_state_of(const std::filesystem::path& file);

// The sentence for a failure SQLite reported on a file, the file being as
// `state` says.
std::string database_message(const Error& e, const DatabaseFileState& state);

// The same, after writing e.what() to the program's log (standard error).
std::string logged_message(const std::exception& e);

// How a database file is named to the user: in drive form when it is in
// the data folder, else its own path.
std::string shown_database(const std::filesystem::path& file);

}  // namespace db
