#include "strategy/editor/wait.h"

#include <QEventLoop>
#include <QTimer>

#include "platform/clock.h"

namespace strategy {

namespace {

// How often the wait looks at the clock and the run flag.
constexpr int kWaitCheckMs = 20;

}  // namespace

void wait_secs(double seconds, const int& run_flag) {
    double t0 = platform::clock().now().seconds;
    const auto done = [&] {
        const double now = platform::clock().now().seconds;
        if (now < t0) t0 -= 86400;  // midnight has passed
        return now - t0 > seconds || run_flag == 0;
    };
    if (run_flag == 0 || seconds < 0) return;
    QEventLoop loop;
    QTimer check;
    check.setInterval(kWaitCheckMs);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start();
    loop.exec();
}

}  // namespace strategy
