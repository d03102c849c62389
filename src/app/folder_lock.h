#pragma once
// One running copy per data folder. While the program runs it holds a lock
// file in its data folder; a second copy started on the same folder finds the
// lock held and ends before it touches anything there. A lock left behind by
// a copy that ended without releasing it (a crash, a kill) names a process
// that no longer runs and is taken over.
//
// The lock lives until release_data_folder() or the end of the program.
// Holding a folder again that is already held is a no-op; holding another
// folder releases the first.

#include <filesystem>
#include <string>

namespace app {

// The lock file's name in the data folder.
inline constexpr const char* kFolderLockName = "tovek.lck";

enum class FolderLockState {
    held,    // this program holds the folder
    in_use,  // another running copy holds it
    // The lock of a copy that has ended, which this user may not remove (a
    // lock of another user's in a shared folder); nothing is held.
    left_behind,
    failed,  // the lock file could not be made (a read-only folder); nothing is held
};

struct FolderLockResult {
    FolderLockState state = FolderLockState::failed;
    // The process that holds the folder (in_use) or held it (left_behind),
    // 0 when it cannot be told.
    long long holder_pid = 0;
    // The user who owns the lock file (left_behind).
    std::string owner;
    // What went wrong (failed), for the user.
    std::string why;
};

// Takes the lock of the native folder `dir` for this program.
FolderLockResult hold_data_folder(const std::filesystem::path& dir);
void release_data_folder();

// The message of a start refused because `win_dir` ("C:\tovek") is in use.
std::string folder_in_use_message(const std::string& win_dir, long long holder_pid);
// The message of a start refused because the lock an ended copy left in
// `win_dir` cannot be removed by this user.
std::string lock_left_behind_message(const std::string& win_dir, long long holder_pid, const std::string& owner);
// The notice of a start on a folder that takes no writes: on a read-only
// medium (`medium`: a disc, a write-protected stick) or without write
// permission. The windows that read work; nothing can be saved there.
std::string read_only_folder_message(const std::string& win_dir, bool medium);

}  // namespace app
