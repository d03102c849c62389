#include "app/program_end.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <string>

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

QtMessageHandler g_toolkit_messages = nullptr;

// Passes each message on; the one that tells of the lost display, said on
// the window thread just before the toolkit ends the program, has the
// windows save first.
void watch_toolkit_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_toolkit_messages != nullptr) g_toolkit_messages(type, context, text);
    static bool saved = false;
    const auto* app = QCoreApplication::instance();
    if (saved || type != QtWarningMsg || app == nullptr || QThread::currentThread() != app->thread()) return;
    if (!is_lost_display_message(text.toStdString())) return;
    saved = true;
    for (const std::string& problem : ui::save_windows_at_close()) std::fprintf(stderr, "tovek: %s\n", problem.c_str());
    std::fflush(stderr);
}

}  // namespace

bool is_lost_display_message(std::string_view text) { return text.starts_with("The X11 connection broke"); }

void save_at_close_when_display_lost() { g_toolkit_messages = qInstallMessageHandler(watch_toolkit_message); }

bool windows_remain() {
    for (ui::Form* f : ui::loaded_forms())
        if (f->still_on_screen()) return true;
    return false;
}

void end_with_last_window() {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    QApplication::setQuitOnLastWindowClosed(false);
    app->installEventFilter(new LastWindowWatch(app));
}

}  // namespace app
