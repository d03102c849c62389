#include "ui/main_frame.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QCloseEvent>

#include "ui/form_access.h"
#include "ui/qt_bridge.h"
#include "ui/taskbar.h"

namespace ui {

namespace {

MainFrame*& current_frame() {
    static MainFrame* f = nullptr;
    return f;
}

class FrameWindow : public QMainWindow {
public:
    MainFrame* owner = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (!owner || detail::FormAccess::close_requested(*owner)) e->accept();
        else e->ignore();
    }
    void resizeEvent(QResizeEvent* e) override {
        QMainWindow::resizeEvent(e);
        if (owner) detail::FormAccess::resized(*owner);
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && owner)
            detail::FormAccess::activated(*owner, true);
        QMainWindow::changeEvent(e);
    }
};

}  // namespace

MainFrame::MainFrame(std::string name)
    : Form(std::move(name),
           [] {
               auto* win = new FrameWindow;
               auto* mdi = new QMdiArea(win);
               mdi->setBackground(detail::to_qcolor(colors::app_workspace));
               // A document window reaching past the area's edge (larger
               // than the area, or moved partly out) is reached by scrolling.
               mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
               mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
               win->setCentralWidget(mdi);
               return CustomWidgets{win, mdi};
           }()),
      mdi_(static_cast<QMdiArea*>(client_widget())) {
    static_cast<FrameWindow*>(window_widget())->owner = this;
    current_frame() = this;
    mdi_->setActivationOrder(QMdiArea::CreationOrder);
    // Ctrl+F4 closes the active document window, as its title bar's close
    // button does (the window may refuse). The document windows' own menus
    // give up the key (Form::show), which would match in each of them at
    // once, and so in none.
    auto* close_document = new QAction(window_widget());
    close_document->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    close_document->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close_document, &QAction::triggered, mdi_, [this] {
        if (QMdiSubWindow* sub = mdi_->activeSubWindow()) sub->close();
    });
    window_widget()->addAction(close_document);
    QObject::connect(mdi_, &QMdiArea::subWindowActivated, mdi_, [](QMdiSubWindow* sub) {
        if (!sub) return;
        for (Form* f : loaded_forms())
            if (f->mdi_window() == sub) detail::set_active_form(f);
    });
}

MainFrame::~MainFrame() {
    // Document windows that outlive the frame keep their own widgets.
    for (Form* f : loaded_forms()) {
        if (f->mdi_window() && f->mdi_window()->mdiArea() == mdi_) {
            f->mdi_window()->setWidget(nullptr);
            detail::FormAccess::detach_mdi(*f);
        }
    }
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->widget()) sub->setWidget(nullptr);
    }
    static_cast<FrameWindow*>(window_widget())->owner = nullptr;
    if (current_frame() == this) current_frame() = nullptr;
}

MainFrame* MainFrame::current() {
    MainFrame* f = current_frame();
    return f && f->loaded() ? f : nullptr;
}

std::vector<Form*> MainFrame::documents() const {
    std::vector<Form*> out;
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder))
        for (Form* f : loaded_forms())
            if (f->mdi_window() == sub) out.push_back(f);
    return out;
}

Form* MainFrame::active_document() const {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    if (!sub) return nullptr;
    for (Form* f : loaded_forms())
        if (f->mdi_window() == sub) return f;
    return nullptr;
}

bool MainFrame::query_unload_steps() {
    if (!Form::query_unload_steps()) return false;
    for (Form* doc : documents())
        if (!detail::FormAccess::query_unload(*doc)) return false;
    return true;
}

bool MainFrame::unload_steps() {
    for (Form* doc : documents())
        if (!detail::FormAccess::unload_no_query(*doc)) return false;
    if (!Form::unload_steps()) return false;
    if (current_frame() == this) current_frame() = nullptr;
    // The free windows that stay open after the frame are reached through
    // taskbar entries of their own again.
    for (Form* f : loaded_forms())
        if (f != this && !f->mdi_window() && f->visible()) detail::set_skip_taskbar(f->window_widget(), false);
    return true;
}

}  // namespace ui
