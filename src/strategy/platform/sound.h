#pragma once
// Alert sounds of the strategy platform: wave files of the sound folder
// "wav" in the data folder, one at a time (a new sound cuts the one still
// playing short). Nothing is told when a sound cannot be played.

#include <string>

namespace strategy::platform {

inline constexpr const char* kAlarmFile = "ALARM.WAV";

// Plays a file of the sound folder; a name that leaves the folder (a path
// with "..", an absolute path) plays nothing.
void play_wav(const std::string& name);
// Plays ALARM.WAV of the sound folder.
void play_alarm();

}  // namespace strategy::platform
