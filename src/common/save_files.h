#pragma once
// The temporary files of saves (text_file.h): every save writes
// "<file>.tovek-save-XXXXXX" beside the file and renames it over the file;
// downloads do the same with "<file>.partXXXXXXXXXXXX". One left by a save
// or a download that was cut off (a killed program, a power cut) is removed
// at the next start-up.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace common {

// The mark in the name of a save's temporary file.
inline constexpr const char* kSaveTempMark = ".tovek-save-";
// A download's temporary file: "<file>.part" and 12 hexadecimal digits
// beside the file, renamed over it once the download is whole.
inline constexpr const char* kDownloadTempMark = ".part";
inline constexpr std::size_t kDownloadTempDigits = 12;

// Whether a file name is that of a save's or a download's temporary file.
bool is_temp_file_name(std::string_view name);

// write_file_bytes for a file readable by its owner alone (rw-------) from
// its first byte on: files that hold a password. Throws FileError.
void write_private_file_bytes(const std::string& path, std::string_view bytes);

// Flushes a folder's entries (renames and removals in it) to disk. Throws FileError.
void sync_folder(const std::string& folder);

// Removes the temporary files of saves and downloads that never ended from
// the folder (and, when `recursive`, its sub-folders): the files whose name
// is_temp_file_name, last written at least `age` ago so that a save of
// another running copy is left alone. The number removed; a folder that cannot be
// read removes nothing.
int remove_stale_save_files(const std::filesystem::path& folder, bool recursive,
                            std::chrono::seconds age = std::chrono::minutes(10));

}  // namespace common
