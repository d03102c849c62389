#pragma once
// The highest or lowest value of the n values ending at each index, kept in
// one pass over ascending indexes (a monotonic queue): each index enters and
// leaves the queue once, so a series costs the same whatever n is.
//
//   WindowExtreme<true> hh(bars.high, n);
//   for (int a = first - n + 1; a <= last; ++a) {
//       hh.push(a);            // the window is now a - n + 1 .. a
//       if (a >= first) use(hh.value());
//   }
//
// Indexes must be pushed one after another; value() is defined once one
// index is in.

#include <span>
#include <vector>

namespace ind {

template <bool kHighest>
class WindowExtreme {
public:
    WindowExtreme(std::span<const float> values, int n) : v_(values), n_(n), ring_(static_cast<std::size_t>(n)) {}

    void push(int a) {
        if (size_ > 0 && ring_[static_cast<std::size_t>(head_)] <= a - n_) {
            head_ = (head_ + 1) % n_;
            --size_;
        }
        const float x = v_[static_cast<std::size_t>(a)];
        // Values the new one equals or beats can never be the extreme again.
        while (size_ > 0 && !beats(v_[static_cast<std::size_t>(back())], x)) --size_;
        ring_[static_cast<std::size_t>((head_ + size_) % n_)] = a;
        ++size_;
    }

    float value() const { return v_[static_cast<std::size_t>(ring_[static_cast<std::size_t>(head_)])]; }

private:
    static bool beats(float kept, float x) { return kHighest ? kept > x : kept < x; }
    int back() const { return ring_[static_cast<std::size_t>((head_ + size_ - 1) % n_)]; }

    std::span<const float> v_;
    int n_;
    std::vector<int> ring_;
    int head_ = 0;
    int size_ = 0;
};

}  // namespace ind
