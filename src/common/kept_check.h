#pragma once
// The check of kept work. With it on, every kept store that hands back work
// it kept (a drawing or a fit whose inputs equal those it kept them from)
// also works it afresh from the same inputs and stops the program, naming
// the store, when the two differ: a key that leaves out an input the work
// reads then shows at the first drawing that changes only that input. It
// changes nothing the program shows; it only costs the work kept.
//
// On when TOVEK_CHECK_KEPT=1 is in the environment at the first ask (the
// tests of the chart and of the window toolkit run so), or after
// set_check_kept(true).
//
// A store's key is a value type built by one function and compared by a
// defaulted ==: a new input in the function is in the comparison.

#include <functional>
#include <string>

namespace common {

bool check_kept();
void set_check_kept(bool on);

// The check on or off for as long as it lives, as it was after.
class KeptCheckScope {
public:
    explicit KeptCheckScope(bool on) : was_(check_kept()) { set_check_kept(on); }
    ~KeptCheckScope() { set_check_kept(was_); }
    KeptCheckScope(const KeptCheckScope&) = delete;
    KeptCheckScope& operator=(const KeptCheckScope&) = delete;

private:
    bool was_;
};

// Writes which store handed back work that differs from the work done
// afresh, and aborts; with a sink set, hands the store's name to the sink
// instead (a test of the check).
void kept_mismatch(const char* store);
void set_kept_mismatch_sink(std::function<void(const std::string&)> sink);

// When the check is on and `kept` differs from `afresh()`: kept_mismatch.
template <class T, class Afresh>
void check_kept_hit(const char* store, const T& kept, Afresh&& afresh) {
    if (!check_kept()) return;
    if (!(kept == afresh())) kept_mismatch(store);
}

}  // namespace common
