// The check of kept work: on when the environment asks for it.

#include "chart/overlay/kept_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace chart {

namespace {

bool& check_on() {
    static bool on = [] {
        const char* v = std::getenv("TOVEK_CHECK_KEPT");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    return on;
}

}  // namespace

bool check_kept() { return check_on(); }

void set_check_kept(bool on) { check_on() = on; }

void kept_mismatch(const char* store) {
    std::fprintf(stderr, "kept work differs from the work done afresh: %s\n", store);
    std::fflush(stderr);
    std::abort();
}

}  // namespace chart
