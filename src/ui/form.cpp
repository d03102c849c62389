#include "ui/form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "common/errors.h"
#include "ui/dialogs.h"
#include "ui/form_access.h"
#include "ui/main_frame.h"
#include "ui/qt_bridge.h"
#include "ui/taskbar.h"
#include "ui/timer.h"

namespace ui {

namespace {

struct Registry {
    std::map<std::string, FormFactory> factories;
    std::map<std::type_index, std::string> names;
    std::set<std::type_index> many_named;          // classes registered with register_form_as
    std::vector<Form*> live;                       // every form object, oldest first
    std::map<Form*, std::unique_ptr<Form>> owned;  // created by the registry
    std::vector<std::unique_ptr<Form>> graveyard;  // unloaded, waiting to be destroyed
    Form* active = nullptr;
    bool collect_scheduled = false;
    std::function<void()> after_destroyed;  // set_after_windows_destroyed
    std::function<void()> after_opened;     // set_after_window_opened
    bool opened_scheduled = false;
};

// Never destroyed: the program may end through exit() from anywhere (the
// desktop's connection lost ends it so) with windows still open, and the
// toolkit's own stores are gone by the time static objects are destroyed.
// Destroying windows then would crash; the program's main destroys them
// before the application object (destroy_all_forms), and an ending through
// exit() leaves them to the system.
Registry& reg() {
    static auto* r = new Registry;
    return *r;
}

void collect();

void schedule_collect() {
    Registry& r = reg();
    if (r.collect_scheduled || !QCoreApplication::instance()) return;
    r.collect_scheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        reg().collect_scheduled = false;
        collect();
    });
}

// What a window's loading and first drawing freed lies in the heap once its
// events have run: the program's give-back runs a moment after a window was
// made (once for windows opened together).
constexpr int kOpenedSettleMs = 500;

void schedule_after_opened() {
    Registry& r = reg();
    if (!r.after_opened || r.opened_scheduled || !QCoreApplication::instance()) return;
    r.opened_scheduled = true;
    QTimer::singleShot(kOpenedSettleMs, QCoreApplication::instance(), [] {
        Registry& g = reg();
        g.opened_scheduled = false;
        if (g.after_opened) g.after_opened();
    });
}

void collect() {
    Registry& r = reg();
    // Destroying a form can unload others (a main frame); take the list first.
    std::vector<std::unique_ptr<Form>> doomed;
    for (auto it = r.graveyard.begin(); it != r.graveyard.end();) {
        Form& f = **it;
        if (detail::FormAccess::modal_depth(f) == 0 && detail::FormAccess::busy(f) == 0) {
            doomed.push_back(std::move(*it));
            it = r.graveyard.erase(it);
        } else {
            ++it;
        }
    }
    if (doomed.empty()) return;
    doomed.clear();
    if (r.after_destroyed) r.after_destroyed();
}

// An unloaded form leaves the registry; the registry's own forms are
// destroyed once no handler of theirs is running.
void retire(Form* f) {
    Registry& r = reg();
    if (r.active == f) r.active = nullptr;
    auto it = r.owned.find(f);
    if (it == r.owned.end()) return;
    r.graveyard.push_back(std::move(it->second));
    r.owned.erase(it);
}

void set_qt_state(QWidget* w, WindowState s) {
    switch (s) {
    case WindowState::normal: w->setWindowState(Qt::WindowNoState); break;
    case WindowState::minimized: w->setWindowState(Qt::WindowMinimized); break;
    case WindowState::maximized: w->setWindowState(Qt::WindowMaximized); break;
    }
}

// A window whose size the program set before it was shown.
constexpr const char* kSizedProperty = "tovek_sized";

// The extent of a window's shown controls plus its frame, or its own size
// where it has no controls. `box` is what the client is shown in.
QSize designed_size(QWidget* window, QWidget* client, QWidget* box) {
    if (window->layout()) window->layout()->activate();
    const QRect extent = client->childrenRect();
    if (extent.isEmpty()) return window->size();
    const QSize inner(std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1));
    return inner + (window->size() - box->size());
}

// Scrolls a client that is larger than its window. Keys go on to the
// window as if the client stood in it directly: arrows and paging keys are
// the window's own, not the scroller's.
class ClientScroller : public QScrollArea {
public:
    explicit ClientScroller(QWidget* parent) : QScrollArea(parent) {
        setObjectName("client_scroller");
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }

    // A client cut at its foot by the window's height (the window restored
    // or opened smaller than its client) shows its foot: the window scrolls
    // to the lowest of its controls, and stays there while it is resized.
    void show_foot_when_cut() {
        if (foot_shown_) return;
        foot_shown_ = true;
        QScrollBar* bar = verticalScrollBar();
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
            if (max > 0 && (foot_max_ == 0 || at_foot_)) bar->setValue(max);
            foot_max_ = max;
            at_foot_ = bar->value() == max;
        });
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { at_foot_ = value == bar->maximum(); });
    }

protected:
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }

private:
    bool foot_shown_ = false;
    int foot_max_ = 0;     // the scroll range's foot as last seen
    bool at_foot_ = true;  // the client scrolled to its foot (or not cut)
};

// Keeps a client at least as large as the frame's area, as that changes.
class AreaFollower : public QObject {
public:
    AreaFollower(QWidget* area, QObject* owner, QWidget* client) : QObject(owner), client_(client) {
        setObjectName("area_follower");
        area->installEventFilter(this);
        client_->setMinimumSize(area->size());
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) client_->setMinimumSize(static_cast<QResizeEvent*>(e)->size());
        return false;
    }

private:
    QWidget* client_;
};

void follow_area(QWidget* area, QMdiSubWindow* sub, QWidget* client) {
    if (!sub->findChild<QObject*>("area_follower", Qt::FindDirectChildrenOnly)) new AreaFollower(area, sub, client);
}

// Whether the area itself is putting the sub-window back to the normal state:
// when another window is activated while this one is maximized, the area
// restores this one and maximizes the other instead, the other already marked
// active.
bool area_switching(QMdiSubWindow* sub) {
    QMdiArea* area = sub->mdiArea();
    if (!area) return false;
    const QList<QMdiSubWindow*> subs = area->subWindowList();
    return std::any_of(subs.begin(), subs.end(), [sub](QMdiSubWindow* other) {
        return other != sub && (other->windowState() & Qt::WindowActive);
    });
}

// The close item of a document window's own menu keeps no keys: they would
// match in every open document window at once, and so close none. The
// frame's Ctrl+F4 closes the active one.
void drop_close_keys(QMdiSubWindow* sub) {
    QMenu* menu = sub->systemMenu();
    if (!menu) return;
    const QList<QKeySequence> close_keys = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction* a : menu->actions())
        if (!a->shortcuts().isEmpty() && a->shortcuts() == close_keys) a->setShortcuts({});
}

// Whether another shown sub-window of the area stands maximized.
bool other_maximized(QMdiSubWindow* sub) {
    QMdiArea* area = sub->mdiArea();
    if (!area) return false;
    const QList<QMdiSubWindow*> subs = area->subWindowList();
    return std::any_of(subs.begin(), subs.end(), [sub](QMdiSubWindow* other) {
        return other != sub && other->isVisible() && other->isMaximized();
    });
}

// A free window the program gave no place opens centred over the main
// frame's client area, its title bar inside it, rather than where the
// desktop puts a new window (the screen's top-left corner, over the frame's
// own title bar and menu). Without a shown frame the desktop places it.
void place_over_frame(QWidget* window) {
    MainFrame* frame = MainFrame::current();
    if (!frame || frame->window_widget() == window || !frame->window_widget()->isVisible()) return;
    if (frame->window_widget()->isMinimized()) return;
    QWidget* viewport = frame->mdi_area()->viewport();
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    // The window's decoration is not known before it is shown: take the
    // frame's own as its measure.
    QWidget* fw = frame->window_widget();
    const QSize size = window->size() + (fw->frameGeometry().size() - fw->geometry().size());
    window->move(std::max(area.left(), area.left() + (area.width() - size.width()) / 2),
                 std::max(area.top(), area.top() + (area.height() - size.height()) / 2));
}

// A free window opened while the frame is shown belongs to the frame: the
// frame is its transient parent (and the window a dialog of the desktop, the
// kind of window the desktop keeps in front of its parent), so a click on
// the frame does not hide it, and it goes down with the frame when that is
// minimized; it has no taskbar entry of its own. Windows of other kinds
// (tool windows) keep their kind.
void own_by_frame(QWidget* window) {
    MainFrame* frame = MainFrame::current();
    if (!frame || frame->window_widget() == window || window->isVisible()) return;
    QWidget* fw = frame->window_widget();
    if (!fw->isVisible()) return;
    if (window->windowType() == Qt::Window) {
        // The change of kind keeps the place and size the program gave.
        const QPoint at = window->pos();
        const QSize size = window->size();
        const bool moved = window->testAttribute(Qt::WA_Moved);
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        window->resize(size);
        window->move(at);
        window->setAttribute(Qt::WA_Moved, moved);
    }
    window->winId();
    fw->winId();
    if (QWindow* handle = window->windowHandle()) handle->setTransientParent(fw->windowHandle());
    detail::set_skip_taskbar(window, true);
}

}  // namespace

// ---- the widgets of a form ------------------------------------------------

class FormClient : public QWidget {
public:
    explicit FormClient(Form* f) : f_(f) { setFocusPolicy(Qt::ClickFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), detail::to_qcolor(f_->back_color()));
        if (!f_->picture().empty()) p.drawImage(0, 0, f_->picture().image());
    }
    void resizeEvent(QResizeEvent*) override { detail::FormAccess::resized(*f_); }
    void mousePressEvent(QMouseEvent* e) override { mouse(e, 0); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e, 1); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        mouse(e, 2);
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            detail::FormAccess::click(*f_, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) detail::FormAccess::click(*f_, true);
    }

private:
    void mouse(QMouseEvent* e, int kind) {
        QPoint p = e->position().toPoint();
        int b = kind == 1 ? detail::mouse_buttons_of(e->buttons()) : detail::mouse_button_of(e->button());
        detail::FormAccess::mouse(*f_, kind, b, detail::shift_state_of(e->modifiers()), pixels_to_twips(p.x()),
                                  pixels_to_twips(p.y()));
    }
    Form* f_;
};

class FormWindow : public QWidget {
public:
    explicit FormWindow(Form* f) : f_(f) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        if (detail::FormAccess::close_requested(*f_)) e->accept();
        else e->ignore();
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && isWindow())
            detail::FormAccess::activated(*f_, true);
        QWidget::changeEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override { key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { key(e, false); }

private:
    void key(QKeyEvent* e, bool press) {
        // Keys reach the form itself only when no control of it has the focus.
        QWidget* fw = focusWidget();
        if (fw && fw != this && fw != f_->client_widget()) {
            e->ignore();
            return;
        }
        int code = detail::key_code_of(e->key(), e->modifiers());
        int shift = detail::shift_state_of(e->modifiers());
        if (!press) {
            detail::FormAccess::key_up(*f_, code, shift);
            return;
        }
        detail::FormAccess::key_down(*f_, code, shift);
        if (!code) return;
        int ascii = 0;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ascii = 13;
        else if (e->key() == Qt::Key_Escape) ascii = 27;
        else if (!e->text().isEmpty()) ascii = e->text().at(0).unicode();
        if (ascii) detail::FormAccess::key_press(*f_, ascii);
    }
    Form* f_;
};

// ---- FormAccess -----------------------------------------------------------

namespace detail {

void FormAccess::leave(Form& f) {
    if (--f.busy_ == 0 && f.unloaded_) schedule_collect();
}

void FormAccess::key_down(Form& f, int& code, int shift) {
    Busy b(f);
    f.Form_KeyDown(code, shift);
}
void FormAccess::key_up(Form& f, int& code, int shift) {
    Busy b(f);
    f.Form_KeyUp(code, shift);
}
void FormAccess::key_press(Form& f, int& ascii) {
    Busy b(f);
    f.Form_KeyPress(ascii);
}
void FormAccess::mouse(Form& f, int kind, int button, int shift, double x, double y) {
    Busy b(f);
    if (kind == 0) f.Form_MouseDown(button, shift, x, y);
    else if (kind == 1) f.Form_MouseMove(button, shift, x, y);
    else f.Form_MouseUp(button, shift, x, y);
}
void FormAccess::click(Form& f, bool dbl) {
    Busy b(f);
    if (dbl) f.Form_DblClick();
    else f.Form_Click();
}
void FormAccess::resized(Form& f) {
    if (!f.loaded() || f.loading_) return;
    Busy b(f);
    f.Form_Resize();
}
void FormAccess::activated(Form& f, bool on) {
    if (!on || !f.loaded()) return;
    if (auto* mf = dynamic_cast<MainFrame*>(&f)) {
        if (Form* doc = mf->active_document()) {
            set_active_form(doc);
            return;
        }
    }
    set_active_form(&f);
}
bool FormAccess::close_requested(Form& f) {
    if (f.unloaded_) return true;
    return f.unload();
}
void FormAccess::register_timer(Form& f, Timer* t) { f.timers_.push_back(t); }
void FormAccess::unregister_timer(Form& f, Timer* t) {
    f.timers_.erase(std::remove(f.timers_.begin(), f.timers_.end(), t), f.timers_.end());
}

QMenuBar* FormAccess::menu_bar(Form& f) {
    if (auto* mw = qobject_cast<QMainWindow*>(f.window_)) return mw->menuBar();
    auto* layout = static_cast<QVBoxLayout*>(f.window_->layout());
    if (!layout->menuBar()) layout->setMenuBar(new QMenuBar(f.window_));
    return static_cast<QMenuBar*>(layout->menuBar());
}

void FormAccess::attach_tool_bar(Form& f, QWidget* bar) {
    if (auto* mw = qobject_cast<QMainWindow*>(f.window_)) {
        mw->addToolBar(static_cast<QToolBar*>(bar));
        return;
    }
    auto* layout = static_cast<QVBoxLayout*>(f.window_->layout());
    layout->insertWidget(0, bar);
}

void set_active_form(Form* f) {
    Registry& r = reg();
    if (r.active == f) return;
    Form* old = r.active;
    r.active = f;
    if (old && old->loaded()) {
        Busy b(*old);
        FormAccess::fire_activation(*old, false);
    }
    if (f && f->loaded() && r.active == f) {
        Busy b(*f);
        FormAccess::fire_activation(*f, true);
    }
}

void forget_form(Form* f) {
    Registry& r = reg();
    r.live.erase(std::remove(r.live.begin(), r.live.end(), f), r.live.end());
    if (r.active == f) r.active = nullptr;
}

}  // namespace detail

// ---- Form -----------------------------------------------------------------

Form::Form(std::string name, FormKind kind) : name_(std::move(name)), kind_(kind) {
    auto* w = new FormWindow(this);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new FormClient(this);
    layout->addWidget(client_);
    window_ = w;
    init_window();
}

Form::Form(std::string name, CustomWidgets widgets)
    : name_(std::move(name)), kind_(FormKind::floating), window_(widgets.window), client_(widgets.client) {
    init_window();
}

void Form::init_window() {
    window_->setObjectName(detail::qs(name_));
    window_->setWindowFlag(Qt::Window, true);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setFont(detail::make_font(default_font().name, default_font().size, false, false));
    window_->resize(320, 240);
    reg().live.push_back(this);
}

Form::~Form() {
    detail::forget_form(this);
    if (modal_loop_) modal_loop_->quit();
    if (mdi_) delete mdi_;
    else delete window_;
}

void Form::load() {
    if (loaded_ || loading_) return;
    loading_ = true;
    loaded_ = true;
    detail::Busy busy(*this);
    Form_Load();
    loading_ = false;
}

void Form::show() {
    load();
    if (unloaded_) return;
    if (kind_ == FormKind::document && !mdi_) {
        MainFrame* frame = MainFrame::current();
        if (frame && frame != this && frame->mdi_area()) {
            // The size and the window state asked for while the window was
            // still top-level go to the sub-window once it is laid out: the
            // sub-window knows its frame only when shown.
            const QSize size = window_->size();
            const bool sized = window_->property(kSizedProperty).toBool();
            const QSize designed = sized ? size : designed_size(window_, client_, client_box()).expandedTo(size);
            window_->setWindowFlag(Qt::Window, false);
            mdi_ = frame->mdi_area()->addSubWindow(window_);
            mdi_->setAttribute(Qt::WA_DeleteOnClose, false);
            if (client_at_frame_area_) follow_area(frame->mdi_area()->viewport(), mdi_, client_);
            drop_close_keys(mdi_);
            mdi_->show();
            window_->show();
            if (mdi_->layout()) mdi_->layout()->activate();
            // The area maximizes a new sub-window itself while the active one
            // is maximized. Sized then, the size would stand as its maximized
            // geometry only, and the frame's restore would bring it back as
            // the bare title bar it was added as: size and place it in the
            // normal state, then maximize it from there.
            const bool maximize = pending_state_ == WindowState::maximized || mdi_->isMaximized();
            if (mdi_->isMaximized()) mdi_->showNormal();
            mdi_->resize(size + (mdi_->size() - window_->size()));
            if (pending_state_ == WindowState::minimized) {
                mdi_->showMinimized();
            } else if (maximize) {
                keep_in_frame();
                mdi_->showMaximized();
            } else if (scroller_) {
                // Larger than the frame's area (a small screen), it opens
                // whole inside it, its frame's edges in sight, and its
                // client scrolls there, the scroll bars at its own edges
                // rather than the area's, far off at the screen's edge.
                keep_in_frame();
            }
            if (!sized && designed != size && mdi_->isMaximized()) {
                // A window the program gave no size has the default box as
                // its normal geometry, too small for its controls. Opened
                // maximized and put back to the normal state, by the user's
                // restore or by the area's switch to another window opened
                // over it, it comes back at its designed size instead, whole
                // inside the frame. After the switch it is maximized again
                // when it is the active window once more (the other closed),
                // nothing else in the area stands maximized and it still has
                // that size, as the user left it.
                auto switched = std::make_shared<bool>(false);
                auto normal = std::make_shared<QSize>();
                QObject::connect(mdi_, &QMdiSubWindow::windowStateChanged, mdi_,
                                 [this, designed, size, switched, normal](Qt::WindowStates was, Qt::WindowStates now) {
                                     const auto laid = [this] {
                                         if (mdi_->layout()) mdi_->layout()->activate();
                                     };
                                     if (now & (Qt::WindowMaximized | Qt::WindowMinimized)) {
                                         *switched = false;
                                         return;
                                     }
                                     if (was & Qt::WindowMaximized) {
                                         *switched = area_switching(mdi_);
                                         laid();
                                         if (window_->size() == size) {
                                             mdi_->resize(designed + (mdi_->size() - window_->size()));
                                             keep_in_frame();
                                             laid();
                                         }
                                         *normal = window_->size();
                                         return;
                                     }
                                     if (!*switched || !(now & Qt::WindowActive) || (was & Qt::WindowActive)) return;
                                     *switched = false;
                                     laid();
                                     if (window_->size() != *normal || other_maximized(mdi_)) return;
                                     mdi_->showMaximized();
                                 });
            }
        }
    }
    if (mdi_) {
        mdi_->show();
        window_->show();
    } else {
        if (awaits_frame()) set_qt_state(window_, pending_state_);
        own_by_frame(window_);
        if (!window_->isVisible() && !window_->testAttribute(Qt::WA_Moved) && !window_->isMinimized())
            place_over_frame(window_);
        window_->show();
    }
    activate();
}

void Form::show_modal() { ui::show_modal(*this); }

void Form::hide() {
    if (mdi_) mdi_->hide();
    else window_->hide();
    if (modal_loop_) modal_loop_->quit();
}

bool Form::query_unload_steps() {
    detail::Busy busy(*this);
    bool cancel = false;
    Form_QueryUnload(cancel);
    return !cancel;
}

bool Form::unload_steps() {
    detail::Busy busy(*this);
    bool cancel = false;
    Form_Unload(cancel);
    return !cancel;
}

bool Form::unload() { return unload_impl(true); }

bool Form::unload_impl(bool ask) {
    if (unloaded_ || unloading_) return true;
    if (!loaded_) {
        unloaded_ = true;
        hide();
        retire(this);
        schedule_collect();
        return true;
    }
    unloading_ = true;
    detail::Busy busy(*this);
    bool ok = (!ask || query_unload_steps()) && unload_steps();
    unloading_ = false;
    if (!ok) return false;
    unloaded_ = true;
    for (Timer* t : timers_) t->stop_for_unload();
    hide();
    retire(this);
    schedule_collect();
    return true;
}

void Form::activate() {
    if (unloaded_) return;
    if (mdi_) {
        if (auto* area = mdi_->mdiArea()) area->setActiveSubWindow(mdi_);
    } else if (window_->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window_->raise();
        window_->activateWindow();
    }
    detail::set_active_form(this);
}

bool Form::visible() const { return mdi_ ? mdi_->isVisible() : window_->isVisible(); }
bool Form::still_on_screen() const { return visible() && !detail::native_window_destroyed(window_->window()); }
bool Form::is_active() const { return reg().active == this; }

std::string Form::caption() const { return detail::us(window_->windowTitle()); }
void Form::set_caption(const std::string& c) { window_->setWindowTitle(detail::qs(c)); }

namespace {
QWidget* frame_of(QWidget* window, QMdiSubWindow* mdi) { return mdi ? static_cast<QWidget*>(mdi) : window; }

// The window's outer frame. The toolkit keeps the desktop's decoration of a
// window from when it last measured it: maximized after standing in the
// normal state, a window would still count the borders it had there, which
// lie off its screen. A maximized window's frame is no larger than its
// screen's free area.
QRect outer_frame(QWidget* fr) {
    QRect g = fr->frameGeometry();
    if (fr->isWindow() && fr->isMaximized())
        if (QScreen* s = fr->screen()) g.setSize(g.size().boundedTo(s->availableGeometry().size()));
    return g;
}
}  // namespace

double Form::left() const { return pixels_to_twips(outer_frame(frame_of(window_, mdi_)).x()); }
double Form::top() const { return pixels_to_twips(outer_frame(frame_of(window_, mdi_)).y()); }
double Form::width() const { return pixels_to_twips(outer_frame(frame_of(window_, mdi_)).width()); }
double Form::height() const { return pixels_to_twips(outer_frame(frame_of(window_, mdi_)).height()); }

namespace {

// A free-standing window's place moved so that its title bar stays on the
// screen: its top not above the screen's, and enough of it across to take
// hold of. Windows inside the frame keep the place given.
QPoint on_screen(QWidget* frame, bool in_frame, QPoint p, QSize size) {
    if (in_frame) return p;
    QScreen* s = QGuiApplication::screenAt(p + QPoint(size.width() / 2, 0));
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return p;
    const QRect area = s->availableGeometry();
    const int grip = std::min(100, size.width());
    const int title = frame->frameGeometry().height() - frame->geometry().height();
    p.setX(std::clamp(p.x(), area.left() - size.width() + grip, std::max(area.left(), area.right() - grip)));
    p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - std::max(title, 30))));
    return p;
}

// A top-level window with a fixed border keeps the size the program gives
// it: the desktop then offers (and draws) no edge to drag. The program's own
// resizes free it for the moment.
constexpr const char* kFixedSizeProperty = "tovek_fixed_size";

void free_size(QWidget* window) {
    if (window->property(kFixedSizeProperty).toBool()) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void hold_size(QWidget* window) {
    if (window->property(kFixedSizeProperty).toBool()) window->setFixedSize(window->size());
}

}  // namespace

void Form::move(double l, double t) {
    QWidget* fr = frame_of(window_, mdi_);
    fr->move(on_screen(fr, mdi_ != nullptr, {twips_to_pixels(l), twips_to_pixels(t)}, fr->frameGeometry().size()));
}

void Form::move(double l, double t, double w, double h) {
    QWidget* fr = frame_of(window_, mdi_);
    QRect outer = fr->frameGeometry();
    QRect inner = fr->geometry();
    free_size(fr);
    if (!mdi_) fr->setProperty(kSizedProperty, true);
    fr->resize(std::max(0, twips_to_pixels(w) - (outer.width() - inner.width())),
               std::max(0, twips_to_pixels(h) - (outer.height() - inner.height())));
    hold_size(fr);
    fr->move(on_screen(fr, mdi_ != nullptr, {twips_to_pixels(l), twips_to_pixels(t)}, fr->frameGeometry().size()));
}

void Form::set_left(double v) { move(v, top()); }
void Form::set_top(double v) { move(left(), v); }
void Form::set_width(double v) { move(left(), top(), v, height()); }
void Form::set_height(double v) { move(left(), top(), width(), v); }

double Form::client_width() const { return pixels_to_twips(client_->width()); }
double Form::client_height() const { return pixels_to_twips(client_->height()); }

void Form::set_client_size(double w, double h) {
    if (window_->layout()) window_->layout()->activate();
    QSize extra = window_->size() - client_box()->size();
    QSize target(twips_to_pixels(w) + extra.width(), twips_to_pixels(h) + extra.height());
    free_size(window_);
    if (!mdi_) window_->setProperty(kSizedProperty, true);
    if (mdi_) mdi_->resize(target + (mdi_->size() - window_->size()));
    else window_->resize(target);
    client_box()->resize(twips_to_pixels(w), twips_to_pixels(h));
    hold_size(window_);
    // A document window's controls stand where its design puts them: in a
    // frame smaller than that, it scrolls instead of cutting them away.
    if (kind_ == FormKind::document) set_minimum_client_size(w, h);
}

void Form::set_minimum_client_size(double w, double h) {
    auto* layout = qobject_cast<QVBoxLayout*>(window_->layout());
    if (!layout || qobject_cast<QMainWindow*>(window_)) return;
    if (!scroller_) {
        layout->activate();
        const QSize shown = client_->size();
        auto* scroller = new ClientScroller(window_);
        delete layout->replaceWidget(client_, scroller);
        scroller->setWidget(client_);
        scroller->resize(shown);
        scroller_ = scroller;
    }
    client_->setMinimumSize(twips_to_pixels(w), twips_to_pixels(h));
}

void Form::keep_client_at_frame_area() {
    client_at_frame_area_ = true;
    set_minimum_client_size(0, 0);
    if (auto* scroller = dynamic_cast<ClientScroller*>(scroller_)) scroller->show_foot_when_cut();
    if (mdi_ && mdi_->mdiArea()) follow_area(mdi_->mdiArea()->viewport(), mdi_, client_);
}

QWidget* Form::client_box() const { return scroller_ ? scroller_ : client_; }

void Form::center_on_screen() {
    QWidget* fr = frame_of(window_, mdi_);
    QRect area;
    if (mdi_ && mdi_->mdiArea()) area = mdi_->mdiArea()->viewport()->rect();
    else if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    QRect g = fr->frameGeometry();
    // A window taller or wider than the area keeps its title bar in it.
    fr->move(std::max(area.x(), area.x() + (area.width() - g.width()) / 2),
             std::max(area.y(), area.y() + (area.height() - g.height()) / 2));
}

void Form::keep_in_frame() {
    if (!mdi_ || !mdi_->mdiArea() || !mdi_->isVisible()) return;
    if (mdi_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    const QRect area = mdi_->mdiArea()->viewport()->rect();
    const QRect g = mdi_->geometry();
    int w = std::min(g.width(), area.width());
    int h = std::min(g.height(), area.height());
    // A client cut across one way scrolls that way: its scroll bar takes
    // room of its own the other way, as far as the area has it, so that it
    // does not cut the client that way too.
    if (auto* scroller = qobject_cast<QScrollArea*>(scroller_)) {
        if (h < g.height()) w = std::min(w + scroller->verticalScrollBar()->sizeHint().width(), area.width());
        if (w < g.width()) h = std::min(h + scroller->horizontalScrollBar()->sizeHint().height(), area.height());
    }
    const int x = std::clamp(g.x(), area.left(), area.left() + area.width() - w);
    const int y = std::clamp(g.y(), area.top(), area.top() + area.height() - h);
    if (QRect(x, y, w, h) != g) mdi_->setGeometry(x, y, w, h);
}

bool Form::awaits_frame() const { return kind_ == FormKind::document && !mdi_ && !window_->isVisible(); }

WindowState Form::window_state() const {
    if (awaits_frame()) return pending_state_;
    Qt::WindowStates s = frame_of(window_, mdi_)->windowState();
    if (s & Qt::WindowMinimized) return WindowState::minimized;
    if (s & Qt::WindowMaximized) return WindowState::maximized;
    return WindowState::normal;
}

void Form::set_window_state(WindowState s) {
    if (awaits_frame()) {
        pending_state_ = s;
        return;
    }
    set_qt_state(frame_of(window_, mdi_), s);
}

void Form::apply_window_flags() {
    if (mdi_) return;
    bool was_visible = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost_);
    if (was_visible) window_->show();
}

void Form::set_border_style(BorderStyle b) {
    if (mdi_) return;
    bool was_visible = window_->isVisible();
    bool fixed = b != BorderStyle::sizable && b != BorderStyle::sizable_tool;
    window_->setWindowFlag(Qt::FramelessWindowHint, b == BorderStyle::none);
    window_->setWindowFlag(Qt::Tool, b == BorderStyle::fixed_tool || b == BorderStyle::sizable_tool);
    window_->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, fixed);
    // A fixed border has no minimise or maximise box: only the title, the
    // window menu and the close box.
    const bool boxes = b != BorderStyle::none && fixed;
    window_->setWindowFlag(Qt::CustomizeWindowHint, boxes);
    for (auto hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint})
        window_->setWindowFlag(hint, b != BorderStyle::none);
    window_->setWindowFlag(Qt::WindowMinimizeButtonHint, !fixed);
    window_->setWindowFlag(Qt::WindowMaximizeButtonHint, !fixed);
    // Document windows take the size their frame gives them.
    free_size(window_);
    window_->setProperty(kFixedSizeProperty, fixed && kind_ != FormKind::document);
    hold_size(window_);
    if (was_visible) window_->show();
}

void Form::set_topmost(bool on) {
    topmost_ = on;
    apply_window_flags();
}

void Form::set_opacity(int alpha) {
    opacity_ = std::clamp(alpha, 0, 255);
    window_->setWindowOpacity(opacity_ / 255.0);
}

bool Form::enabled() const { return window_->isEnabled(); }
void Form::set_enabled(bool on) { window_->setEnabled(on); }

void Form::set_back_color(Color c) {
    back_ = c;
    client_->update();
}

void Form::set_picture(const Picture& p) {
    picture_ = p;
    client_->update();
}

bool Form::load_picture(const std::string& path) {
    Picture p = Picture::load(path);
    if (p.empty()) return false;
    set_picture(p);
    return true;
}

void Form::clear_picture() { set_picture(Picture()); }

Picture Form::snapshot() const { return Picture(client_->grab().toImage()); }

QWidget* Form::client_widget() const { return client_; }

// ---- registry -------------------------------------------------------------

void register_form_factory(const std::string& name, std::type_index type, FormFactory factory, bool many_names) {
    Registry& r = reg();
    r.factories[name] = std::move(factory);
    if (many_names) r.many_named.insert(type);
    else r.names.insert_or_assign(type, name);
}

bool is_form_registered(const std::string& name) { return reg().factories.count(name) > 0; }

std::vector<std::string> registered_form_names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : reg().factories) names.push_back(name);
    return names;
}

const std::string& registered_form_name(std::type_index type) {
    Registry& r = reg();
    auto it = r.names.find(type);
    if (it == r.names.end() && r.many_named.count(type))
        throw std::logic_error(std::string("window class serves many names; open it by name: ") + type.name());
    if (it == r.names.end()) throw std::logic_error(std::string("window class not registered: ") + type.name());
    return it->second;
}

Form* find_form(const std::string& name) {
    for (Form* f : reg().live)
        if (f->name() == name && f->loaded()) return f;
    return nullptr;
}

bool is_form_loaded(const std::string& name) { return find_form(name) != nullptr; }

Form& load_form(const std::string& name) {
    if (Form* f = find_form(name)) return *f;
    Registry& r = reg();
    auto it = r.factories.find(name);
    if (it == r.factories.end()) throw std::out_of_range("no window registered as " + name);
    std::unique_ptr<Form> f = it->second();
    if (f->name() != name) throw std::logic_error("window registered as " + name + " names itself " + f->name());
    Form* raw = f.get();
    r.owned[raw] = std::move(f);
    raw->load();
    schedule_after_opened();
    return *raw;
}

Form& show_form(const std::string& name) {
    Form& f = load_form(name);
    f.show();
    return f;
}

void show_form_modal(const std::string& name) { load_form(name).show_modal(); }

void show_form_modal(const std::string& name, const std::vector<int>& typed_ahead) {
    ui::show_modal(load_form(name), typed_ahead);
}

bool unload_form(const std::string& name) {
    Form* f = find_form(name);
    return f ? f->unload() : true;
}

void unload_forms(const std::vector<std::string>& names) {
    for (const auto& n : names) unload_form(n);
}

std::vector<Form*> loaded_forms() {
    std::vector<Form*> out;
    for (Form* f : reg().live)
        if (f->loaded()) out.push_back(f);
    return out;
}

std::vector<std::string> save_windows_at_close() {
    std::vector<std::string> problems;
    for (Form* f : loaded_forms()) {
        try {
            for (std::string& p : f->save_at_close()) problems.push_back(std::move(p));
        } catch (const std::exception& e) {
            problems.push_back(f->caption() + "：" + common::failure_text(e));
            common::log_failure(e);
        }
    }
    return problems;
}

Form* active_form() { return reg().active; }

void set_after_windows_destroyed(std::function<void()> give_back) { reg().after_destroyed = std::move(give_back); }

void set_after_window_opened(std::function<void()> give_back) { reg().after_opened = std::move(give_back); }

void destroy_all_forms() {
    Registry& r = reg();
    // Unload without asking: documents before their frame.
    std::vector<Form*> all = r.live;
    std::stable_partition(all.begin(), all.end(), [](Form* f) { return dynamic_cast<MainFrame*>(f) == nullptr; });
    for (Form* f : all) {
        if (r.owned.count(f)) {
            f->hide();
            retire(f);
        }
    }
    r.active = nullptr;
    for (auto& f : r.graveyard)
        if (dynamic_cast<MainFrame*>(f.get()) == nullptr) f.reset();
    r.graveyard.clear();
}

namespace test {
std::vector<std::string> unfitted_texts_of_registered_forms() {
    std::vector<std::string> out;
    for (const std::string& name : registered_form_names()) {
        std::unique_ptr<Form> f;
        try {
            f = reg().factories[name]();
        } catch (const std::exception& e) {
            out.push_back(name + ": " + e.what());
            continue;
        }
        for (QWidget* w : f->client_widget()->findChildren<QWidget*>()) {
            if (!w->property(detail::kControlProperty).toBool() || w->isHidden()) continue;
            if (detail::text_fits_in(w, w->font())) continue;
            QString text = w->property("text").toString();
            out.push_back(name + "." + detail::us(w->objectName()) + ": " + detail::us(text));
        }
    }
    return out;
}

void destroy_all_forms() { ui::destroy_all_forms(); }
}  // namespace test

}  // namespace ui
