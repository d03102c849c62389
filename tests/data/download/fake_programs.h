#pragma once
// Fake import programs for the download tests: small shell scripts that
// speak the hand-over of the real ones. They read sys0.inf in their working
// folder (root_dir), mark their dload row in tovek/comb.fan with the sqlite3
// tool, append "name date seq par1" to runs.log, and answer in sys0.inf:
//   first parameter "fail": "err" + name;
//   "once": "err" + name the first time this program sees it, then success;
//   "sleep": never answers (sleeps a minute);
//   "linger": answers, then runs on for a minute;
//   "half": writes half an answer (no line end), then runs on for a minute;
//   anything else: the program's name.
// Program files are padded past the 12,000-byte minimum.

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/download/sha256.h"
#include "support/http_server.h"

namespace download_test {

// An answer of the test server.
inline test_support::HttpReply reply(int status, std::string body) {
    test_support::HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

inline std::string pad_to(std::string body, std::size_t size) {
    std::string line = "# padding so the program passes the minimum size\n";
    while (body.size() + line.size() <= size) body += line;
    while (body.size() < size) body += "\n";
    return body;
}

inline std::string import_script(std::size_t size = 13000) {
    return pad_to(R"(#!/bin/sh
me=$(basename "$0")
d=$(sed -n 1p sys0.inf | tr -d '"\r')
s=$(sed -n 2p sys0.inf | tr -d '"\r')
p=$(sed -n 3p sys0.inf | tr -d '"\r')
echo "$me $d $s $p" >> runs.log
answer="$me"
if [ "$p" = "sleep" ]; then sleep 60; exit 0; fi
if [ "$p" = "half" ]; then printf '"%s' "$me" > sys0.inf; exec sleep 60 >/dev/null 2>&1; fi
if [ "$p" = "fail" ]; then answer="err$me"; fi
if [ "$p" = "once" ] && [ ! -e "$me.failed" ]; then touch "$me.failed"; answer="err$me"; fi
if [ "$answer" = "$me" ]; then
  sqlite3 tovek/comb.fan "update dload set p_ok='Y', p_prg='$me', p_time='2015-12-14 09:00:00' where p_date='$d' and p_seq=$s" || answer="err$me"
fi
printf '"%s"\r\n' "$answer" > sys0.inf.tmp && mv sys0.inf.tmp sys0.inf
if [ "$p" = "linger" ]; then exec sleep 60 >/dev/null 2>&1; fi
exit 0
)",
                  size);
}

// Installs a program as the user has it after agreeing to it: executable,
// its checksum pinned beside it (unless `pin` is false: a pinned checksum
// stays as it was).
inline void install_program(const std::filesystem::path& data_dir, const std::string& name, const std::string& body,
                            bool pin = true) {
    namespace fs = std::filesystem;
    const auto file = data_dir / "prg" / name;
    fs::create_directories(file.parent_path());
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
    }
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    if (!pin) return;
    const std::string sum = data::sha256_hex(body) + "\n";
    std::FILE* f = std::fopen((file.string() + ".sha256").c_str(), "wb");
    std::fwrite(sum.data(), 1, sum.size(), f);
    std::fclose(f);
}

}  // namespace download_test
