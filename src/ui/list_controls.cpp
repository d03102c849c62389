#include "ui/list_controls.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>

#include "platform/paths.h"
#include "ui/qt_bridge.h"

namespace ui {

using detail::qs;
using detail::us;

namespace {

void place_list(Control& c, const Rect& r) {
    if (r.width > 0 || r.height > 0 || r.left != 0 || r.top != 0) c.move(r);
}

// A list whose mouse press is told apart from other changes of the current row.
class ListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    bool pressing = false;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        pressing = true;
        QListWidget::mousePressEvent(e);
        pressing = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        pressing = true;
        QListWidget::mouseMoveEvent(e);
        pressing = false;
    }
};

int sorted_position(int count, const std::function<QString(int)>& text_at, const QString& t) {
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (QString::compare(text_at(mid), t, Qt::CaseInsensitive) <= 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

QListWidget* make_list(Container& parent, MultiSelect multi) {
    auto* w = new ListWidget(parent.client_widget());
    switch (multi) {
    case MultiSelect::none: w->setSelectionMode(QAbstractItemView::SingleSelection); break;
    case MultiSelect::simple: w->setSelectionMode(QAbstractItemView::MultiSelection); break;
    case MultiSelect::extended: w->setSelectionMode(QAbstractItemView::ExtendedSelection); break;
    }
    w->setUniformItemSizes(true);
    return w;
}

// Click of a list: a press on an item, or a change of the current item that
// did not come from the mouse (keys, code).
template <class Ctl>
void wire_list_click(Ctl* c, QListWidget* w, const bool* suppress) {
    auto* lw = static_cast<ListWidget*>(w);
    QObject::connect(w, &QListWidget::currentRowChanged, w, [c, lw, suppress](int) {
        if (!*suppress && !lw->pressing) c->fire(c->on_click);
    });
    QObject::connect(w, &QListWidget::pressed, w, [c, lw](const QModelIndex&) {
        if (lw->pressing) c->fire(c->on_click);
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked, w, [c](QListWidgetItem*) { c->fire(c->on_dbl_click); });
}

}  // namespace

// ---- ListBox ----------------------------------------------------------------

ListBox::ListBox(Container& parent, std::string name, const Rect& r, MultiSelect multi, bool sorted)
    : Control(parent, std::move(name), make_list(parent, multi)), multi_(multi), sorted_(sorted) {
    set_fore_color(colors::window_text);
    set_back_color(colors::window_background);
    set_generic_click(false);
    wire_list_click(this, static_cast<QListWidget*>(widget()), &suppress_);
    place_list(*this, r);
}

namespace {
QListWidget* lw(const Control* c) { return static_cast<QListWidget*>(c->widget()); }
}  // namespace

int ListBox::add_item(const std::string& text, int index) {
    QListWidget* w = lw(this);
    QString t = qs(text);
    if (index < 0 || index > w->count()) {
        index = sorted_ ? sorted_position(
                              w->count(), [w](int i) { return w->item(i)->text(); }, t)
                        : w->count();
    }
    suppress_ = true;
    w->insertItem(index, t);
    suppress_ = false;
    new_index_ = index;
    return index;
}

void ListBox::remove_item(int index) {
    QListWidget* w = lw(this);
    if (index < 0 || index >= w->count()) return;
    suppress_ = true;
    delete w->takeItem(index);
    suppress_ = false;
}

void ListBox::clear() {
    suppress_ = true;
    lw(this)->clear();
    suppress_ = false;
}

int ListBox::list_count() const { return lw(this)->count(); }

std::string ListBox::list(int index) const {
    QListWidgetItem* it = lw(this)->item(index);
    return it ? us(it->text()) : std::string();
}

void ListBox::set_list(int index, const std::string& text) {
    if (QListWidgetItem* it = lw(this)->item(index)) it->setText(qs(text));
}

long ListBox::item_data(int index) const {
    QListWidgetItem* it = lw(this)->item(index);
    return it ? long(it->data(Qt::UserRole).toLongLong()) : 0;
}

void ListBox::set_item_data(int index, long data) {
    if (QListWidgetItem* it = lw(this)->item(index)) it->setData(Qt::UserRole, qlonglong(data));
}

int ListBox::list_index() const { return lw(this)->currentRow(); }

void ListBox::set_list_index(int index) {
    QListWidget* w = lw(this);
    if (index < -1 || index >= w->count()) return;
    if (index == w->currentRow()) {
        if (index >= 0 && multi_ == MultiSelect::none) w->item(index)->setSelected(true);
        fire(on_click);
        return;
    }
    if (multi_ == MultiSelect::none) {
        if (index < 0) {
            suppress_ = true;
            w->clearSelection();
            w->setCurrentRow(-1);
            suppress_ = false;
            fire(on_click);
        } else {
            w->setCurrentRow(index);  // raises on_click
        }
    } else {
        w->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
}

std::string ListBox::text() const {
    QListWidgetItem* it = lw(this)->currentItem();
    return it ? us(it->text()) : std::string();
}

bool ListBox::selected(int index) const {
    QListWidgetItem* it = lw(this)->item(index);
    return it && it->isSelected();
}

void ListBox::set_selected(int index, bool on) {
    QListWidget* w = lw(this);
    QListWidgetItem* it = w->item(index);
    if (!it) return;
    if (multi_ == MultiSelect::none && on) {
        set_list_index(index);
        return;
    }
    it->setSelected(on);
}

int ListBox::sel_count() const { return int(lw(this)->selectedItems().size()); }

int ListBox::top_index() const {
    QModelIndex i = lw(this)->indexAt(QPoint(2, 2));
    return i.isValid() ? i.row() : 0;
}

void ListBox::set_top_index(int index) {
    if (QListWidgetItem* it = lw(this)->item(index)) lw(this)->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

int ListBox::index_at(double y) const {
    QListWidget* w = lw(this);
    QPoint p(2, twips_to_pixels(y));
    p = w->viewport()->mapFrom(w, p);
    QModelIndex i = w->indexAt(p);
    return i.isValid() ? i.row() : -1;
}

// ---- ComboBox ---------------------------------------------------------------

namespace {

class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> dropdown;

protected:
    void showPopup() override {
        if (dropdown) dropdown();
        QComboBox::showPopup();
    }
};

QComboBox* make_combo(Container& parent, ComboStyle style) {
    auto* c = new ComboWidget(parent.client_widget());
    c->setEditable(style != ComboStyle::dropdown_list);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(16);
    return c;
}

QComboBox* cb(const Control* c) { return static_cast<QComboBox*>(c->widget()); }

}  // namespace

ComboBox::ComboBox(Container& parent, std::string name, const Rect& r, ComboStyle style, bool sorted)
    : Control(parent, std::move(name), make_combo(parent, style)), style_(style), sorted_(sorted) {
    QComboBox* c = cb(this);
    set_generic_click(false);
    QObject::connect(c, &QComboBox::activated, c, [this](int) { fire(on_click); });
    if (c->isEditable()) {
        QObject::connect(c, &QComboBox::editTextChanged, c, [this](const QString&) {
            if (!suppress_) fire(on_change);
        });
    }
    static_cast<ComboWidget*>(c)->dropdown = [this] { fire(on_dropdown); };
    if (c->isEditable()) c->setEditText(QString());
    place_list(*this, r);
}

int ComboBox::add_item(const std::string& text, int index) {
    QComboBox* c = cb(this);
    QString t = qs(text);
    if (index < 0 || index > c->count())
        index = sorted_ ? sorted_position(
                              c->count(), [c](int i) { return c->itemText(i); }, t)
                        : c->count();
    int current = c->currentIndex();
    QString edit = c->isEditable() ? c->currentText() : QString();
    suppress_ = true;
    c->insertItem(index, t);
    // Adding an item chooses nothing (the toolkit would pick the first).
    if (current < 0) c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(edit);
    suppress_ = false;
    new_index_ = index;
    return index;
}

void ComboBox::remove_item(int index) {
    QComboBox* c = cb(this);
    if (index < 0 || index >= c->count()) return;
    suppress_ = true;
    c->removeItem(index);
    suppress_ = false;
}

void ComboBox::clear() {
    QComboBox* c = cb(this);
    suppress_ = true;
    c->clear();
    suppress_ = false;
    if (c->isEditable()) c->setEditText(QString());
}

int ComboBox::list_count() const { return cb(this)->count(); }
std::string ComboBox::list(int index) const {
    return index >= 0 && index < cb(this)->count() ? us(cb(this)->itemText(index)) : std::string();
}
long ComboBox::item_data(int index) const { return long(cb(this)->itemData(index).toLongLong()); }
void ComboBox::set_item_data(int index, long data) { cb(this)->setItemData(index, qlonglong(data)); }
int ComboBox::list_index() const { return cb(this)->currentIndex(); }

void ComboBox::set_list_index(int index) {
    QComboBox* c = cb(this);
    if (index < -1 || index >= c->count()) return;
    bool editable = c->isEditable();
    QString before = editable ? c->currentText() : QString();
    suppress_ = true;
    c->setCurrentIndex(index);
    suppress_ = false;
    if (editable && c->currentText() != before) fire(on_change);
    fire(on_click);
}

std::string ComboBox::text() const { return us(cb(this)->currentText()); }

void ComboBox::set_text(const std::string& t) {
    QComboBox* c = cb(this);
    if (c->isEditable()) {
        c->setEditText(qs(t));  // raises on_change when it changes
        return;
    }
    int i = c->findText(qs(t), Qt::MatchFixedString);
    if (i >= 0) set_list_index(i);
}

// ---- DriveList ----------------------------------------------------------------

DriveList::DriveList(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), new QComboBox(parent.client_widget())) {
    auto* c = static_cast<QComboBox*>(widget());
    set_generic_click(false);
    refresh();
    QObject::connect(c, &QComboBox::activated, c, [this](int) { fire(on_change); });
    place_list(*this, r);
}

void DriveList::refresh() {
    auto* c = static_cast<QComboBox*>(widget());
    QString keep = c->currentText();
    c->clear();
    platform::DriveMap map = platform::drive_map();
    for (char l = 'a'; l <= 'z'; ++l)
        if (map.get(l)) c->addItem(QString("%1:").arg(QChar(l)));
    int i = c->findText(keep);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

std::string DriveList::drive() const { return us(static_cast<QComboBox*>(widget())->currentText()); }

void DriveList::set_drive(const std::string& d) {
    auto* c = static_cast<QComboBox*>(widget());
    QString want = qs(d).left(2).toLower();
    int i = c->findText(want);
    if (i < 0 || i == c->currentIndex()) return;
    c->setCurrentIndex(i);
    fire(on_change);
}

// ---- FolderList ---------------------------------------------------------------

FolderList::FolderList(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), make_list(parent, MultiSelect::none)) {
    auto* w = static_cast<QListWidget*>(widget());
    set_generic_click(false);
    QObject::connect(w, &QListWidget::itemDoubleClicked, w,
                     [this](QListWidgetItem* it) { set_path(us(it->data(Qt::UserRole).toString())); });
    place_list(*this, r);
}

void FolderList::set_path(const std::string& p) {
    std::string np = p;
    while (np.size() > 3 && (np.back() == '\\' || np.back() == '/')) np.pop_back();
    if (np.size() == 2 && np[1] == ':') np += '\\';
    bool changed = np != path_;
    path_ = np;
    refresh();
    if (changed) fire(on_change);
}

void FolderList::refresh() {
    auto* w = static_cast<QListWidget*>(widget());
    w->clear();
    if (path_.empty()) return;
    // The chain from the root down to the folder, then its sub-folders.
    QStringList parts = qs(path_).split('\\', Qt::SkipEmptyParts);
    QString acc;
    for (int i = 0; i < parts.size(); ++i) {
        acc = i == 0 ? parts[0] + "\\" : (acc.endsWith('\\') ? acc : acc + "\\") + parts[i];
        auto* it = new QListWidgetItem(QString(i, ' ') + (i == 0 ? acc : parts[i]));
        it->setData(Qt::UserRole, acc);
        w->addItem(it);
    }
    QString base = qs(path_);
    QDir dir(detail::native_path(path_));
    QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs) {
        QString full = (base.endsWith('\\') ? base : base + "\\") + s;
        auto* it = new QListWidgetItem(QString(int(parts.size()), ' ') + s);
        it->setData(Qt::UserRole, full);
        w->addItem(it);
    }
}

int FolderList::list_count() const { return static_cast<QListWidget*>(widget())->count(); }

std::string FolderList::list(int index) const {
    QListWidgetItem* it = static_cast<QListWidget*>(widget())->item(index);
    return it ? us(it->data(Qt::UserRole).toString()) : std::string();
}

// ---- FileList -----------------------------------------------------------------

FileList::FileList(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), make_list(parent, MultiSelect::none)) {
    set_fore_color(colors::window_text);
    set_back_color(colors::window_background);
    set_generic_click(false);
    wire_list_click(this, static_cast<QListWidget*>(widget()), &suppress_);
    place_list(*this, r);
}

void FileList::set_path(const std::string& p) {
    bool changed = p != path_;
    path_ = p;
    refresh();
    if (changed) fire(on_path_change);
}

void FileList::set_pattern(const std::string& p) {
    bool changed = p != pattern_;
    pattern_ = p;
    refresh();
    if (changed) fire(on_pattern_change);
}

void FileList::refresh() {
    auto* w = static_cast<QListWidget*>(widget());
    suppress_ = true;
    w->clear();
    if (!path_.empty()) {
        QDir dir(detail::native_path(path_));
        QStringList filters = qs(pattern_).split(';', Qt::SkipEmptyParts);
        for (QString& f : filters) f = f.trimmed();
        dir.setNameFilters(filters);
        dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        // Name filters of QDir compare without regard to case by default.
        w->addItems(dir.entryList());
    }
    w->setCurrentRow(-1);
    suppress_ = false;
}

int FileList::list_count() const { return static_cast<QListWidget*>(widget())->count(); }

std::string FileList::list(int index) const {
    QListWidgetItem* it = static_cast<QListWidget*>(widget())->item(index);
    return it ? us(it->text()) : std::string();
}

int FileList::list_index() const { return static_cast<QListWidget*>(widget())->currentRow(); }

void FileList::set_list_index(int index) {
    auto* w = static_cast<QListWidget*>(widget());
    if (index < -1 || index >= w->count()) return;
    if (index == w->currentRow()) {
        fire(on_click);
        return;
    }
    if (index < 0) {
        suppress_ = true;
        w->setCurrentRow(-1);
        suppress_ = false;
        fire(on_click);
        return;
    }
    w->setCurrentRow(index);
}

std::string FileList::file_name() const {
    QListWidgetItem* it = static_cast<QListWidget*>(widget())->currentItem();
    return it ? us(it->text()) : std::string();
}

}  // namespace ui
