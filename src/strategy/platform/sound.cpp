#include "strategy/platform/sound.h"

#include <filesystem>

#include "data/db/folders.h"
#include "platform/desktop.h"

namespace strategy::platform {

void play_wav(const std::string& name) {
    if (!db::folders().is_set() || name.empty()) return;
    std::string native = name;
    for (char& c : native)
        if (c == '\\') c = '/';
    const std::filesystem::path rel(native);
    if (rel.is_absolute() || rel.has_root_name()) return;
    for (const auto& part : rel)
        if (part == "..") return;
    (void)::platform::desktop().play_wav(db::folders().native_data / "wav" / rel);
}

void play_alarm() { play_wav(kAlarmFile); }

}  // namespace strategy::platform
