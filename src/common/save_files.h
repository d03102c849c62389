#pragma once
// The temporary files of saves (text_file.h): every save writes
// "<file>.tovek-save-XXXXXX" beside the file and renames it over the file.
// One left by a save that was cut off (a killed program, a power cut) is
// removed at the next start-up.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace common {

// The mark in the name of a save's temporary file.
inline constexpr const char* kSaveTempMark = ".tovek-save-";

// write_file_bytes for a file readable by its owner alone (rw-------) from
// its first byte on: files that hold a password. Throws FileError.
void write_private_file_bytes(const std::string& path, std::string_view bytes);

// Flushes a folder's entries (renames and removals in it) to disk. Throws FileError.
void sync_folder(const std::string& folder);

// Removes the temporary files of saves that never ended from the folder
// (and, when `recursive`, its sub-folders): the files whose name holds
// kSaveTempMark, last written at least `age` ago so that a save of another
// running copy is left alone. The number removed; a folder that cannot be
// read removes nothing.
int remove_stale_save_files(const std::filesystem::path& folder, bool recursive,
                            std::chrono::seconds age = std::chrono::minutes(10));

}  // namespace common
