#pragma once
// The desktop around the program: showing a page or a file in the user's
// browser or viewer, and playing alert sounds.

#include <filesystem>
#include <string>

namespace platform {

class Desktop {
public:
    virtual ~Desktop() = default;
    // True when there is a program to show pages and files with.
    virtual bool browser_available() = 0;
    // Shows an http or https address in the desktop's browser without
    // waiting. False when the address is refused (another scheme, file://
    // included, blanks or control characters) or nothing could be started.
    // Local files go through open_file.
    virtual bool open_url(const std::string& url) = 0;
    // Shows a local file in the desktop's viewer for its kind. False when
    // the file does not exist or nothing could be started.
    virtual bool open_file(const std::filesystem::path& file) = 0;
    // Starts playing a WAV file and returns at once; a sound still playing
    // stops (one sound at a time). False, and silence, when the file is
    // missing or not a WAV file, or no sound can be played here (no audio
    // device, no application object, or not on the application's thread).
    virtual bool play_wav(const std::filesystem::path& file) = 0;
};

// The desktop in use: the real one unless a test replaced it.
Desktop& desktop();

// Replaces the desktop in use (nullptr: back to the real one); returns the
// previous replacement. Tests use tests/support/scoped_platform.h.
Desktop* replace_desktop(Desktop* replacement);

// True when the file starts as a WAV file does (RIFF ... WAVE).
bool is_wav_file(const std::filesystem::path& file);

}  // namespace platform
