#include "common/text_file.h"

#include "common/cp950.h"
#include "common/errors.h"
#include "common/save_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

std::string sys_error(const char* what) { return std::string(what) + "（" + system_reason_text(errno) + "）"; }

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes the folder holding `path` (its entry for the file) to disk. A file
// system that cannot flush folders (EINVAL) is left as it is.
void sync_folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || (::fsync(dir.get()) != 0 && errno != EINVAL))
        throw FileError(path, sys_error("無法將資料夾寫入磁碟"));
}

std::string encode_file(const std::string& path, std::string_view utf8) {
    try {
        return utf8_to_cp950(utf8);
    } catch (const EncodingError& e) {
        throw e.with_source(path);
    }
}

std::string join_crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace

std::string read_file_bytes(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw FileError(path, sys_error("無法開啟檔案"));
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) throw FileError(path, "這是資料夾，不是檔案");
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, sys_error("無法讀取檔案"));
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

namespace {

// `flush`: the new contents and the rename reach the disk before it returns.
void replace_file(const std::string& path, std::string_view bytes, bool owner_only, bool flush = true) {
    std::string tmp = path + kSaveTempMark + "XXXXXX";
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));  // created rw------- by the owner
    if (fd.get() < 0) throw FileError(path, sys_error("無法建立暫存檔"));
    // Keep the mode of the file being replaced; a new file gets rw-r--r--.
    struct stat st {};
    mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd.get(), owner_only ? 0600 : mode);
    // The new contents reach the disk before the rename, and the rename
    // before we return: after a power cut the file is the old one or the new
    // one, never an empty or partial one.
    bool ok = write_all(fd.get(), bytes) && (!flush || ::fsync(fd.get()) == 0);
    int close_rc = ::close(fd.release());
    if (!ok || close_rc != 0) {
        std::string msg = sys_error("無法寫入檔案");
        ::unlink(tmp.c_str());
        throw FileError(path, msg);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string msg = sys_error("無法取代檔案");
        ::unlink(tmp.c_str());
        throw FileError(path, msg);
    }
    if (flush) sync_folder_of(path);
}

}  // namespace

void write_file_bytes(const std::string& path, std::string_view bytes) { replace_file(path, bytes, false); }

void write_private_file_bytes(const std::string& path, std::string_view bytes) { replace_file(path, bytes, true); }

void write_remade_file_bytes(const std::string& path, std::string_view bytes) {
    replace_file(path, bytes, false, false);
}

bool is_temp_file_name(std::string_view name) {
    if (name.find(kSaveTempMark) != std::string_view::npos) return true;
    const std::string_view mark = kDownloadTempMark;
    if (name.size() <= mark.size() + kDownloadTempDigits) return false;
    const std::string_view tail = name.substr(name.size() - kDownloadTempDigits);
    const bool hex =
        std::all_of(tail.begin(), tail.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    return hex && name.substr(name.size() - kDownloadTempDigits - mark.size(), mark.size()) == mark;
}

void sync_folder(const std::string& folder) { sync_folder_of(folder + "/."); }

int remove_stale_save_files(const std::filesystem::path& folder, bool recursive, std::chrono::seconds age) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    const auto stale = [&](const fs::directory_entry& e) {
        std::error_code ec2;
        if (!e.is_regular_file(ec2) || !is_temp_file_name(e.path().filename().string())) return false;
        const auto written = e.last_write_time(ec2);
        return !ec2 && now - written >= age;
    };
    const auto take = [&](const fs::directory_entry& e) {
        std::error_code ec2;
        if (stale(e) && fs::remove(e.path(), ec2)) ++removed;
    };
    if (recursive) {
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) take(*it);
    } else {
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) take(*it);
    }
    return removed;
}

std::string read_text_file(const std::string& path) {
    std::string bytes = read_file_bytes(path);
    try {
        return cp950_to_utf8(bytes);
    } catch (const EncodingError& e) {
        throw e.with_source(path);
    }
}

void write_text_file(const std::string& path, std::string_view utf8_text) {
    write_file_bytes(path, encode_file(path, utf8_text));
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> read_lines(const std::string& path) { return split_lines(read_text_file(path)); }

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
    write_text_file(path, join_crlf(lines));
}

namespace {

int open_to_append(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError(path, sys_error("無法開啟檔案以附加資料"));
    return fd;
}

void write_appended(const std::string& path, int fd, std::string_view bytes) {
    if (!write_all(fd, bytes)) throw FileError(path, sys_error("無法寫入檔案"));
}

}  // namespace

void append_lines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes = encode_file(path, join_crlf(lines));
    Fd fd(open_to_append(path));
    write_appended(path, fd.get(), bytes);
}

LineAppender::LineAppender(const std::string& path) : path_(path), fd_(open_to_append(path)) {}

LineAppender::~LineAppender() { ::close(fd_); }

void LineAppender::append(const std::vector<std::string>& lines) {
    write_appended(path_, fd_, encode_file(path_, join_crlf(lines)));
}

void LineAppender::append_encoded(std::string_view cp950) { write_appended(path_, fd_, cp950); }

void LineAppender::cut_back(std::uintmax_t bytes) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) < bytes ||
        ::ftruncate(fd_, static_cast<off_t>(static_cast<std::uintmax_t>(st.st_size) - bytes)) != 0)
        throw FileError(path_, sys_error("無法寫入檔案"));
}

bool file_exists(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::access(path.c_str(), R_OK) == 0;
}

}  // namespace common
