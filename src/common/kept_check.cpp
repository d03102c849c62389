// The check of kept work: on when the environment asks for it.

#include "common/kept_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace common {

namespace {

bool& check_on() {
    static bool on = [] {
        const char* v = std::getenv("TOVEK_CHECK_KEPT");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    return on;
}

std::function<void(const std::string&)>& mismatch_sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

bool check_kept() { return check_on(); }

void set_check_kept(bool on) { check_on() = on; }

void set_kept_mismatch_sink(std::function<void(const std::string&)> sink) { mismatch_sink() = std::move(sink); }

void kept_mismatch(const char* store) {
    if (mismatch_sink()) return mismatch_sink()(store);
    std::fprintf(stderr, "kept work differs from the work done afresh: %s\n", store);
    std::fflush(stderr);
    std::abort();
}

}  // namespace common
