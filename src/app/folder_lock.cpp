#include "app/folder_lock.h"

#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QSysInfo>

#include <signal.h>

#include <cerrno>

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

// Whether a process of that number runs on this machine, whoever owns it.
bool process_runs(long long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

}  // namespace

FolderLockResult hold_data_folder(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / kFolderLockName;
    HeldLock& h = held();
    if (h.lock && h.file == file) return {FolderLockState::held, 0, {}, {}};
    release_data_folder();

    auto lock = std::make_unique<QLockFile>(QString::fromStdString(file.string()));
    // The program holds its folder for hours: only a dead holder makes a lock
    // stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        h.file = file;
        h.lock = std::move(lock);
        return {FolderLockState::held, 0, {}, {}};
    }
    FolderLockResult out;
    if (lock->error() == QLockFile::LockFailedError) {
        out.state = FolderLockState::in_use;
        qint64 pid = 0;
        QString host, app_name;
        if (lock->getLockInfo(&pid, &host, &app_name)) out.holder_pid = pid;
        // The lock file stayed although its process on this machine has
        // ended: QLockFile could not remove it.
        if (out.holder_pid > 0 && (host.isEmpty() || host == QSysInfo::machineHostName()) &&
            !process_runs(out.holder_pid)) {
            out.state = FolderLockState::left_behind;
            const QFileInfo info(QString::fromStdString(file.string()));
            out.owner =
                info.owner().isEmpty() ? "使用者編號 " + std::to_string(info.ownerId()) : info.owner().toStdString();
        }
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

std::string lock_left_behind_message(const std::string& win_dir, long long holder_pid, const std::string& owner) {
    std::string msg = "資料夾 " + win_dir + " 的鎖定檔 " + win_dir + "\\" + kFolderLockName + " 是一個已結束的本程式";
    if (holder_pid > 0) msg += "（程序編號 " + std::to_string(holder_pid) + "）";
    msg += "留下的，但本程式沒有權限移除它（擁有者：" + owner + "）。\n請由 " + owner +
           " 或系統管理員刪除這個鎖定檔，再重新啟動。";
    return msg;
}

std::string read_only_folder_message(const std::string& win_dir, bool medium) {
    const std::string what =
        "資料可以查看，但任何變更（設定、交易紀錄、下載或重算的資料）都無法存入，也無法防止另一個程式同時使用同一資料夾"
        "。";
    if (medium)
        return "資料夾 " + win_dir + " 在唯讀的磁碟上（例如光碟或防寫的隨身碟）：" + what +
               "\n要存入變更，請將資料夾複製到可寫入的磁碟，從那裡啟動本程式。";
    return "資料夾 " + win_dir + " 為唯讀（沒有寫入權限）：" + what +
           "\n要存入變更，請允許寫入資料夾及其中的檔案，再重新啟動本程式。";
}

}  // namespace app
