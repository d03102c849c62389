#include "platform/desktop.h"

#include <unistd.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/process.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* opener = "xdg-open";

bool on_path(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view dirs(path);
    while (true) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty()) {
            fs::path candidate = fs::path(dir) / name;
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (colon == std::string_view::npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

bool acceptable_url(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool start_opener(const std::string& target) { return processes().start(ProcessSpec{opener, {target}, {}}) != nullptr; }

class RealDesktop final : public Desktop {
public:
    bool browser_available() override { return on_path(opener); }

    bool open_url(const std::string& url) override { return acceptable_url(url) && start_opener(url); }

    bool open_file(const fs::path& file) override {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return false;
        return start_opener(fs::absolute(file, ec).string());
    }

    bool play_wav(const fs::path& file) override {
        if (!is_wav_file(file)) return false;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread()) return false;
        if (QMediaDevices::audioOutputs().isEmpty()) return false;
        if (!effect_) effect_ = new QSoundEffect(app);
        effect_->stop();
        effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(fs::absolute(file, ec_).string())));
        effect_->play();
        return true;
    }

private:
    QPointer<QSoundEffect> effect_;  // owned by the application object
    std::error_code ec_;
};

RealDesktop g_real;
std::atomic<Desktop*> g_replacement{nullptr};

}  // namespace

bool is_wav_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[12] = {};
    if (!in.read(head, sizeof head)) return false;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

Desktop& desktop() {
    Desktop* d = g_replacement.load();
    return d ? *d : g_real;
}

Desktop* replace_desktop(Desktop* replacement) { return g_replacement.exchange(replacement); }

}  // namespace platform
