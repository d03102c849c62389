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
// index is in. The queue lives in a fixed ring of n places (it never holds
// more than the window), allocated once; its values sit beside their indexes
// so that a push reads the series only at the new index.

#include <span>
#include <vector>

namespace ind {

template <bool kHighest>
class WindowExtreme {
public:
    WindowExtreme(std::span<const float> values, int n)
        : v_(values), n_(n), index_(static_cast<std::size_t>(n)), value_(static_cast<std::size_t>(n)) {}

    void push(int a) {
        if (size_ > 0 && index_[slot(head_)] <= a - n_) {
            head_ = next(head_);
            --size_;
        }
        const float x = v_[static_cast<std::size_t>(a)];
        // Values the new one equals or beats can never be the extreme again.
        while (size_ > 0) {
            const int back = tail_ == 0 ? n_ - 1 : tail_ - 1;
            if (beats(value_[slot(back)], x)) break;
            tail_ = back;
            --size_;
        }
        index_[slot(tail_)] = a;
        value_[slot(tail_)] = x;
        tail_ = next(tail_);
        ++size_;
    }

    float value() const { return value_[slot(head_)]; }

private:
    static bool beats(float kept, float x) { return kHighest ? kept > x : kept < x; }
    static std::size_t slot(int i) { return static_cast<std::size_t>(i); }
    int next(int i) const { return i + 1 == n_ ? 0 : i + 1; }

    std::span<const float> v_;
    int n_;
    std::vector<int> index_;    // the queue's indexes, oldest at head_
    std::vector<float> value_;  // the value at each of them
    int head_ = 0;
    int tail_ = 0;  // the place after the newest
    int size_ = 0;
};

}  // namespace ind
