#pragma once
// The check of kept work (common/kept_check.h) as the chart's stores use it:
// with it on, a kept store that hands back a drawing whose inputs equal those
// it kept it from also draws it afresh, so that a key that leaves out an
// input the engine reads shows at the first drawing that changes only that
// input, as a canvas painted whole checks the canvas's repainting
// (ui::Canvas::set_retained). Floating values are compared bit for bit
// (KeptBits).

#include <cstring>
#include <utility>

#include "common/kept_check.h"

namespace chart {

using common::check_kept;
using common::check_kept_hit;
using common::kept_mismatch;
using common::KeptCheckScope;
using common::set_check_kept;
using common::set_kept_mismatch_sink;

// A plain value without padding, or an array or vector of them, compared
// bit for bit.
template <class T>
struct KeptBits {
    T value{};
    bool operator==(const KeptBits& o) const {
        if constexpr (requires { value.data(); }) {
            return value.size() == o.value.size() &&
                   (value.empty() || std::memcmp(value.data(), o.value.data(), sizeof(value[0]) * value.size()) == 0);
        } else {
            return std::memcmp(&value, &o.value, sizeof(T)) == 0;
        }
    }
};

// A whole result kept with everything it was worked from (`in`, a key
// compared by ==). take() hands back the kept result when its inputs equal
// the key (under the check also worked afresh and held to it, naming the
// store), else works it, keeps it with the key and hands it back. A work
// that throws leaves nothing kept, and its failure goes on.
template <class In, class Out>
struct Kept {
    bool kept = false;
    In in{};
    Out out{};

    template <class Work>
    const Out& take(const char* store, In key, Work&& work) {
        return take(store, std::move(key), work, work);
    }
    // `afresh` works the result as the check holds a kept one to it; `work`
    // works it for keeping (it may take up work kept apart from this store).
    template <class Afresh, class Work>
    const Out& take(const char* store, In key, Afresh&& afresh, Work&& work) {
        if (kept && in == key) {
            check_kept_hit(store, out, afresh);
            return out;
        }
        kept = false;
        out = work();
        in = std::move(key);
        kept = true;
        return out;
    }
};

}  // namespace chart
