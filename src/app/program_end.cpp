#include "app/program_end.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "ui/form.h"
#include "ui/timer.h"

namespace app {

namespace {

// Watches windows being hidden or closed; after the event, ends the program
// when nothing is shown any more.
class LastWindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Hide || event->type() == QEvent::Close) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !pending_) {
            pending_ = true;
            ui::run_later([this] {
                pending_ = false;
                if (!windows_remain()) QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool pending_ = false;
};

}  // namespace

bool windows_remain() {
    for (ui::Form* f : ui::loaded_forms())
        if (f->visible()) return true;
    return false;
}

void end_with_last_window() {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    QApplication::setQuitOnLastWindowClosed(false);
    app->installEventFilter(new LastWindowWatch(app));
}

}  // namespace app
