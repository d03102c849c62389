#pragma once
// The items a shortest edit script between two sequences deletes and
// inserts (the difference algorithm of E. Myers, "An O(ND) difference
// algorithm and its variations", 1986), for sequences that differ in few
// places: a canvas's drawing calls from one drawing to the next.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ui {

// Marks in a_edited (n items) and b_edited (m items) the items of a and b
// that a shortest edit script from a to b deletes and inserts, when it
// takes at most `most` edits; same(i, j) tells whether a[i] and b[j] are
// alike. The items left unmarked pair off in order, each a[i] with a b[j]
// it is alike. False (the marks left unspecified) when more edits are
// needed, when the search has made `budget` comparisons past the common
// runs at the ends (which cost one per item), or when after each 32 edits
// it has come through less than a quarter of its share of the sequences
// (d edits of `most`: a script of at most `most` edits is then unlikely,
// and the search stops early).
// Sequences of items mostly unlike each other take about n + m + d * d
// comparisons for d edits; many items alike (runs of one item) can take up
// to (n + m) * d.
template <class Same>
bool mark_edits(int n, int m, Same same, int most, long long budget, std::vector<char>& a_edited,
                std::vector<char>& b_edited) {
    a_edited.assign(static_cast<std::size_t>(n), 0);
    b_edited.assign(static_cast<std::size_t>(m), 0);
    int head = 0;
    while (head < n && head < m && same(head, head)) ++head;
    int tail = 0;
    while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
    const int na = n - head - tail, nb = m - head - tail;
    if (na + nb > 0 && std::min(na, nb) == 0) {
        // Only deletions or only insertions.
        std::fill_n(a_edited.begin() + head, na, 1);
        std::fill_n(b_edited.begin() + head, nb, 1);
        return na + nb <= most;
    }
    if (na + nb == 0) return true;
    const auto alike = [&](int i, int j) {
        --budget;
        return same(head + i, head + j);
    };
    // v[k + most + 1]: the furthest x reached on diagonal k = x - y; the
    // rows of `trace` keep v as it was before each number of edits d (its
    // diagonals -d .. d), for the way back.
    const int off = most + 1;
    std::vector<int> v(static_cast<std::size_t>(2 * most + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    long long through = 0;  // the most of a and b a path has come through
    for (int d = 0; d <= most && found < 0; ++d) {
        if (d > 0 && d % 32 == 0 && 4 * through * most < static_cast<long long>(na + nb) * d) return false;
        trace.emplace_back(v.begin() + (off - d), v.begin() + (off + d + 1));
        for (int k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && v[static_cast<std::size_t>(off + k - 1)] <
                                                        v[static_cast<std::size_t>(off + k + 1)]);
            int x = down ? v[static_cast<std::size_t>(off + k + 1)] : v[static_cast<std::size_t>(off + k - 1)] + 1;
            int y = x - k;
            while (x < na && y < nb && alike(x, y)) ++x, ++y;
            if (budget < 0) return false;
            v[static_cast<std::size_t>(off + k)] = x;
            through = std::max(through, static_cast<long long>(x) + y);
            if (x >= na && y >= nb) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) return false;
    // Back from the end: each step of d edits came from a path of d - 1
    // edits on a neighbouring diagonal, then ran down its diagonal.
    int x = na, y = nb;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& was = trace[static_cast<std::size_t>(d)];  // diagonals -d .. d
        const auto at = [&](int k) { return was[static_cast<std::size_t>(k + d)]; };
        const int k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const int from_k = down ? k + 1 : k - 1;
        const int from_x = at(from_k), from_y = from_x - from_k;
        // The diagonal run after the edit.
        const int run_from_x = down ? from_x : from_x + 1;
        x = run_from_x;
        y = x - k;
        if (down) b_edited[static_cast<std::size_t>(head + y - 1)] = 1;
        else a_edited[static_cast<std::size_t>(head + x - 1)] = 1;
        x = from_x;
        y = from_y;
    }
    return true;
}

}  // namespace ui
