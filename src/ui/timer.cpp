#include "ui/timer.h"

#include <QCoreApplication>
#include <QTimer>

#include "ui/form_access.h"

namespace ui {

Timer::Timer(Container& owner, std::string name, int interval_ms, bool enabled)
    : form_(&owner.owner_form()),
      name_(std::move(name)),
      interval_(interval_ms),
      enabled_(enabled),
      timer_(std::make_unique<QTimer>()) {
    timer_->setObjectName(QString::fromStdString(name_));
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
    detail::FormAccess::register_timer(*form_, this);
    update();
}

Timer::~Timer() { detail::FormAccess::unregister_timer(*form_, this); }

void Timer::set_interval(int ms) {
    interval_ = ms;
    update();
}

void Timer::set_enabled(bool on) {
    enabled_ = on;
    update();
}

bool Timer::running() const { return enabled_ && interval_ > 0 && !detail::FormAccess::unloaded(*form_); }

void Timer::update() {
    if (running()) timer_->start(interval_);  // restarts the count, as a change of either does
    else timer_->stop();
}

void Timer::stop_for_unload() { timer_->stop(); }

void Timer::tick() {
    if (in_tick_ || !on_tick) return;
    detail::Busy busy(*form_);
    in_tick_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{in_tick_};
    on_tick();
}

void do_events() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, 0);
}

void run_later(std::function<void()> fn) { QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn)); }

}  // namespace ui
