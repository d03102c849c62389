#include "app/folder_lock.h"

#include <QLockFile>
#include <QString>

#include <memory>

namespace app {

namespace {

struct HeldLock {
    std::filesystem::path file;
    std::unique_ptr<QLockFile> lock;
};

HeldLock& held() {
    static HeldLock h;
    return h;
}

}  // namespace

FolderLockResult hold_data_folder(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / kFolderLockName;
    HeldLock& h = held();
    if (h.lock && h.file == file) return {FolderLockState::held, 0, {}};
    release_data_folder();

    auto lock = std::make_unique<QLockFile>(QString::fromStdString(file.string()));
    // The program holds its folder for hours: only a dead holder makes a lock
    // stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        h.file = file;
        h.lock = std::move(lock);
        return {FolderLockState::held, 0, {}};
    }
    FolderLockResult out;
    if (lock->error() == QLockFile::LockFailedError) {
        out.state = FolderLockState::in_use;
        qint64 pid = 0;
        QString host, app_name;
        if (lock->getLockInfo(&pid, &host, &app_name)) out.holder_pid = pid;
        return out;
    }
    out.state = FolderLockState::failed;
    out.why = lock->error() == QLockFile::PermissionError ? "沒有寫入權限" : "無法建立鎖定檔";
    return out;
}

void release_data_folder() {
    HeldLock& h = held();
    if (h.lock) h.lock->unlock();
    h.lock.reset();
    h.file.clear();
}

std::string folder_in_use_message(const std::string& win_dir, long long holder_pid) {
    std::string msg = "資料夾 " + win_dir + " 正由另一個執行中的本程式使用";
    if (holder_pid > 0) msg += "（程序編號 " + std::to_string(holder_pid) + "）";
    msg += "。\n同一資料夾同時只能由一個程式使用，以免資料互相覆蓋。\n請先結束那個程式，再重新啟動。";
    return msg;
}

}  // namespace app
