#include "ui/menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

#include "ui/form.h"
#include "ui/form_access.h"
#include "ui/main_frame.h"
#include "ui/qt_bridge.h"

namespace ui {

using detail::qs;
using detail::us;

// ---- Menu -------------------------------------------------------------------

Menu::Menu(Form& form, std::string name, const std::string& caption) : form_(&form), name_(std::move(name)) {
    QMenuBar* bar = detail::FormAccess::menu_bar(form);
    submenu_ = new QMenu(qs(caption), bar);
    submenu_->setObjectName(qs(name_));
    action_ = bar->addMenu(submenu_);
    QObject::connect(action_, &QAction::triggered, action_, [this] { click(); });
}

Menu::Menu(Menu& parent, std::string name, const std::string& caption)
    : form_(parent.form_), parent_(&parent), name_(std::move(name)) {
    QMenu* m = parent.ensure_submenu();
    if (caption == "-") {
        separator_ = true;
        action_ = m->addSeparator();
    } else {
        action_ = m->addAction(qs(caption));
        QObject::connect(action_, &QAction::triggered, action_, [this] { click(); });
    }
    action_->setObjectName(qs(name_));
    parent.items_.push_back(this);
}

Menu::~Menu() {
    if (parent_) {
        auto& v = parent_->items_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    if (submenu_ && !parent_) {
        delete submenu_;  // removes its action from the bar
    } else {
        delete submenu_;
        delete action_;
    }
}

QMenu* Menu::ensure_submenu() {
    if (!submenu_) {
        submenu_ = new QMenu(action_->text());
        action_->setMenu(submenu_);
    }
    return submenu_;
}

std::string Menu::caption() const { return us(action_->text()); }
void Menu::set_caption(const std::string& c) {
    action_->setText(qs(c));
    if (submenu_) submenu_->setTitle(qs(c));
}
bool Menu::visible() const { return action_->isVisible(); }
void Menu::set_visible(bool on) { action_->setVisible(on); }
bool Menu::enabled() const { return action_->isEnabled(); }
void Menu::set_enabled(bool on) { action_->setEnabled(on); }
bool Menu::checked() const { return action_->isChecked(); }
void Menu::set_checked(bool on) {
    action_->setCheckable(true);
    action_->setChecked(on);
}

void Menu::click() {
    if (separator_ || !on_click || !action_->isEnabled()) return;
    detail::Busy busy(*form_);
    on_click();
}

void Menu::set_window_list(bool on) {
    QMenu* m = ensure_submenu();
    QObject::disconnect(m, &QMenu::aboutToShow, nullptr, nullptr);
    if (!on) return;
    QObject::connect(m, &QMenu::aboutToShow, m, [m] {
        for (QAction* a : m->actions())
            if (a->property("tovek_window_list").toBool()) {
                m->removeAction(a);
                a->deleteLater();
            }
        MainFrame* frame = MainFrame::current();
        if (!frame) return;
        std::vector<Form*> docs = frame->documents();
        if (docs.empty()) return;
        QAction* sep = m->addSeparator();
        sep->setProperty("tovek_window_list", true);
        int n = 1;
        for (Form* f : docs) {
            QAction* a = m->addAction(QString("&%1 %2").arg(n++).arg(qs(f->caption())));
            a->setProperty("tovek_window_list", true);
            a->setCheckable(true);
            a->setChecked(f == frame->active_document());
            QString name = qs(f->name());
            QObject::connect(a, &QAction::triggered, a, [name] {
                if (Form* target = find_form(us(name))) target->activate();
            });
        }
    });
}

void Menu::popup() {
    if (submenu_) submenu_->exec(QCursor::pos());
}

// ---- Toolbar ------------------------------------------------------------------

std::string ToolbarButton::tool_tip_text() const { return us(action_->toolTip()); }
void ToolbarButton::set_tool_tip_text(const std::string& t) { action_->setToolTip(qs(t)); }
bool ToolbarButton::enabled() const { return action_->isEnabled(); }
void ToolbarButton::set_enabled(bool on) { action_->setEnabled(on); }
bool ToolbarButton::visible() const { return action_->isVisible(); }
void ToolbarButton::set_visible(bool on) { action_->setVisible(on); }
bool ToolbarButton::value() const { return action_->isChecked(); }
void ToolbarButton::set_value(bool on) {
    action_->setCheckable(true);
    action_->setChecked(on);
}
void ToolbarButton::set_picture(const Picture& p) {
    action_->setIcon(p.empty() ? QIcon() : QIcon(QPixmap::fromImage(p.image())));
}

namespace {
QToolBar* make_bar(Form& form) {
    auto* bar = new QToolBar(form.window_widget());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    detail::FormAccess::attach_tool_bar(form, bar);
    return bar;
}
}  // namespace

Toolbar::Toolbar(Form& form, std::string name) : Control(form, std::move(name), make_bar(form)) {
    set_generic_click(false);
}

Toolbar::~Toolbar() = default;

QWidget* Toolbar::client_widget() const { return widget(); }

int Toolbar::add_button(const std::string& key, const std::string& tool_tip, const Picture& pic,
                        ToolButtonStyle style) {
    auto* bar = static_cast<QToolBar*>(widget());
    auto b = std::make_unique<ToolbarButton>();
    b->index_ = int(buttons_.size()) + 1;
    b->key_ = key;
    b->style_ = style;
    if (style == ToolButtonStyle::separator) {
        b->action_ = bar->addSeparator();
    } else {
        b->action_ = bar->addAction(qs(tool_tip));
        b->action_->setToolTip(qs(tool_tip));
        if (!pic.empty()) b->action_->setIcon(QIcon(QPixmap::fromImage(pic.image())));
        if (style == ToolButtonStyle::check) b->action_->setCheckable(true);
        int index = b->index_;
        QObject::connect(b->action_, &QAction::triggered, b->action_, [this, index] { fire(on_button_click, index); });
    }
    buttons_.push_back(std::move(b));
    return int(buttons_.size());
}

int Toolbar::add_separator() { return add_button({}, {}, {}, ToolButtonStyle::separator); }

ToolbarButton& Toolbar::button(int index) {
    if (index < 1 || index > int(buttons_.size())) throw std::out_of_range("toolbar button " + std::to_string(index));
    return *buttons_[std::size_t(index - 1)];
}

void Toolbar::click_button(int index) {
    ToolbarButton& b = button(index);
    if (b.is_separator() || !b.enabled()) return;
    if (b.action_->isCheckable()) b.action_->toggle();
    fire(on_button_click, index);
}

void Toolbar::set_button_size(int w, int h) { static_cast<QToolBar*>(widget())->setIconSize(QSize(w, h)); }

}  // namespace ui
