#include "platform/desktop.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using test_support::ScopedPlatform;
using test_support::TempDir;

// Records the programs the desktop starts instead of starting them.
class RecordingProcesses : public platform::Processes {
public:
    std::vector<platform::ProcessSpec> started;
    std::unique_ptr<platform::Process> start(const platform::ProcessSpec& spec, std::string*) override {
        started.push_back(spec);
        return std::make_unique<Done>();
    }
    platform::RunResult run(const platform::ProcessSpec& spec, std::chrono::milliseconds) override {
        started.push_back(spec);
        return {};
    }

private:
    struct Done : platform::Process {
        int pid() const override { return 1; }
        platform::ProcessStatus status() override { return {platform::ProcessStatus::State::exited, 0, 0}; }
        void kill() override {}
    };
};

std::string wav_bytes() {
    std::string riff = "RIFF";
    riff += std::string("\x24\x00\x00\x00", 4);
    riff += "WAVEfmt ";
    riff += std::string(24, '\0');
    riff += "data";
    riff += std::string(4, '\0');
    return riff;
}

TEST(Desktop, OpensWebAndFileAddressesThroughTheOpenerOnly) {
    platform::Desktop& real = platform::desktop();
    TempDir dir;
    fs::path page = dir.write("help_cd/index.htm", "<html></html>");
    ScopedPlatform scope;
    RecordingProcesses procs;
    scope.use_processes(procs);

    EXPECT_TRUE(real.open_url("https://example.com/stock?no=2330&d=1"));
    EXPECT_TRUE(real.open_url("HTTP://example.com/"));
    EXPECT_TRUE(real.open_file(page));
    ASSERT_EQ(procs.started.size(), 3u);
    EXPECT_EQ(procs.started[0].program, "xdg-open");
    EXPECT_EQ(procs.started[0].args, std::vector<std::string>{"https://example.com/stock?no=2330&d=1"});
    EXPECT_EQ(procs.started[2].args, std::vector<std::string>{page.string()});

    const char* refused[] = {"",
                             "example.com",
                             "javascript:alert(1)",
                             "--help",
                             "ftp://host/x",
                             "http://a b/",
                             "http://a\nb/",
                             "http:",
                             "mailto:x@y",
                             "file:///etc/passwd",
                             "FILE://host/share/x.htm"};
    for (const char* url : refused) EXPECT_FALSE(real.open_url(url)) << url;
    EXPECT_FALSE(real.open_file(dir / "missing.htm"));
    EXPECT_FALSE(real.open_file(dir / "help_cd"));
    EXPECT_EQ(procs.started.size(), 3u);
}

TEST(Desktop, PlayingFailsCleanlyWithoutSoundOrFile) {
    TempDir dir;
    fs::path wav = dir.write("wav/ALARM.WAV", wav_bytes());
    fs::path text = dir.write("wav/notes.wav", "not a sound at all");
    EXPECT_TRUE(platform::is_wav_file(wav));
    EXPECT_FALSE(platform::is_wav_file(text));
    EXPECT_FALSE(platform::is_wav_file(dir / "wav/missing.wav"));
    EXPECT_FALSE(platform::is_wav_file(dir / "wav"));

    platform::Desktop& real = platform::desktop();
    EXPECT_FALSE(real.play_wav(dir / "wav/missing.wav"));
    EXPECT_FALSE(real.play_wav(text));
    EXPECT_FALSE(real.play_wav(wav));  // no application object in this test program
}

TEST(Desktop, ScopedDesktopRecordsAndIsRestored) {
    platform::Desktop* real = &platform::desktop();
    {
        ScopedPlatform scope;
        scope.desktop.play_result = false;
        EXPECT_TRUE(platform::desktop().open_url("http://x/"));
        EXPECT_FALSE(platform::desktop().play_wav("/w/ALARM.WAV"));
        EXPECT_EQ(scope.desktop.opened, std::vector<std::string>{"http://x/"});
        EXPECT_EQ(scope.desktop.played, std::vector<fs::path>{"/w/ALARM.WAV"});
    }
    EXPECT_EQ(&platform::desktop(), real);
}

}  // namespace
