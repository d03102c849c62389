#pragma once
// The longest lengths a term's dialog accepts where the period's bars give
// the term a true value, for both languages' builders: each language says
// whether a set of lengths fits, this finds the length to refuse and the
// refusal's words. The rules a run and a dialog must both hold (the
// strategy's MACD seed) stand here too, so that a dialog refuses exactly the
// lengths that the run could not work.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace script {

// The length to refuse and its longest with the other lengths as they are
// (0 when no length of it fits).
struct TermExcess {
    std::size_t index;
    int longest;
};

// Nothing when `fits(lengths)`; else the longest length that fits when
// shortened (of equal ones the first), else the first length with 0.
// `fits` must hold more easily as any length shrinks.
std::optional<TermExcess> term_excess(std::vector<int> lengths,
                                      const std::function<bool(const std::vector<int>&)>& fits);

// The refusal of a longer bar count: "K線數不可大於N!!".
std::string bars_limit_message(int longest);
// A dialog's own refusal (its number the dialog's own limit) with
// `longest` in place of the number.
std::string limit_message_of(const std::string& message, int longest);

// The strategy's MACD seeds both its averages with the closes ending at the
// window position `seed` (its start plus the slow average's length, less
// one): the seed and the fast average's `fast` closes up to it must lie
// within the window's positions 0..`newest`. Lengths that miss it cannot be
// worked on a stock that holds the period's bars: the run stops with a
// subscript failure, and the palette refuses them.
bool macd_seed_fits(int seed, int fast, int newest);

// The array load works an indicator only when each of its lengths is at
// least this; shorter ones leave the arrays as they are.
inline constexpr int kShortestLoadLength = 5;

}  // namespace script
