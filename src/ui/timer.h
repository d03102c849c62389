#pragma once
// Timers and the event loop.
//
//     ui::Timer Timer1{*this, "Timer1", 100, true};     // 100 ms, running
//     Timer1.on_tick = [this] { Timer1_Timer(); };
//
// An interval of 0 stops the timer, as does set_enabled(false). A one-shot
// step switches its timer off first thing in its tick handler. A tick never
// re-enters its own handler: ticks due while the handler runs (for example
// while it calls do_events) are dropped. Timers stop when their window
// unloads.

#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace ui {

class Form;
class Container;

class Timer {
public:
    Timer(Container& owner, std::string name, int interval_ms = 0, bool enabled = true);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return name_; }
    int interval() const { return interval_; }
    void set_interval(int ms);
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Running: enabled with an interval above 0.
    bool running() const;

    // Runs the tick handler now, as a tick would (for tests and callers that
    // want the step at once).
    void tick();

    std::function<void()> on_tick;

private:
    void update();
    Form* form_;
    std::string name_;
    int interval_ = 0;
    bool enabled_ = true;
    bool in_tick_ = false;
    std::unique_ptr<QTimer> timer_;
    friend class Form;
    void stop_for_unload();
};

// Lets pending window events run (input, timers, repaints), then returns.
// Long runs call it between items; drawing never does.
void do_events();

// Runs fn once the current event has been handled (a redraw asked for during
// a drawing runs after it).
void run_later(std::function<void()> fn);

}  // namespace ui
