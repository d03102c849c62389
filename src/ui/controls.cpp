#include "ui/controls.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/dates.h"
#include "common/rich_text.h"
#include "ui/form.h"
#include "ui/qt_bridge.h"

namespace ui {

using detail::qs;
using detail::us;

namespace {

template <class W>
W* make(Container& parent) {
    return new W(parent.client_widget());
}

void place_control(Control& c, const Rect& r) {
    if (r.width > 0 || r.height > 0 || r.left != 0 || r.top != 0) c.move(r);
}

}  // namespace

// ---- Label ----------------------------------------------------------------

Label::Label(Container& parent, std::string name, const std::string& caption, const Rect& r)
    : Control(parent, std::move(name), make<QLabel>(parent)) {
    auto* l = static_cast<QLabel*>(widget());
    l->setText(qs(caption));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextFormat(Qt::PlainText);
    set_fore_color(colors::window_text);
    set_back_color(colors::button_face);
    place_control(*this, r);
}

std::string Label::caption() const { return us(static_cast<QLabel*>(widget())->text()); }

void Label::set_caption(const std::string& c) {
    auto* l = static_cast<QLabel*>(widget());
    l->setText(qs(c));
    if (auto_size_) l->adjustSize();
    fit_text();
}

void Label::set_caption_within(const std::string& c, double width) {
    auto* l = static_cast<QLabel*>(widget());
    l->setWordWrap(false);
    const QFontMetrics m(l->font());
    // The label's frame and margins take their part of the room.
    const int chrome = l->width() - l->contentsRect().width() + 2 * l->margin();
    const int room = std::max(0, twips_to_pixels(width) - chrome);
    set_caption(us(m.horizontalAdvance(qs(c)) <= room ? qs(c) : m.elidedText(qs(c), Qt::ElideRight, room)));
}

void Label::set_alignment(Align a) {
    align_ = a;
    Qt::Alignment h = a == Align::left ? Qt::AlignLeft : a == Align::right ? Qt::AlignRight : Qt::AlignHCenter;
    static_cast<QLabel*>(widget())->setAlignment(h | Qt::AlignTop);
    // A border's indent stands on the side the alignment names: the caption
    // is fitted again.
    fit_text();
}

void Label::set_auto_size(bool on) {
    auto_size_ = on;
    if (on) widget()->adjustSize();
}

void Label::set_word_wrap(bool on) {
    static_cast<QLabel*>(widget())->setWordWrap(on);
    fit_text();
}

double Label::text_height() const {
    auto* l = static_cast<QLabel*>(widget());
    const int h = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
    return pixels_to_twips(std::max(h, 0));
}

void Label::set_transparent(bool on) {
    transparent_ = on;
    widget()->setAutoFillBackground(!on);
    widget()->update();
}

void Label::set_border(bool single) {
    auto* l = static_cast<QLabel*>(widget());
    l->setFrameStyle(single ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    fit_text();
}

void Label::set_back_color(Color c) {
    Control::set_back_color(c);
    widget()->setAutoFillBackground(!transparent_);
}

// ---- CommandButton ----------------------------------------------------------

CommandButton::CommandButton(Container& parent, std::string name, const std::string& caption, const Rect& r)
    : Control(parent, std::move(name), make<QPushButton>(parent)) {
    auto* b = static_cast<QPushButton*>(widget());
    caption_ = caption;
    b->setText(qs(caption));
    b->setAutoDefault(false);
    set_generic_click(false);
    QObject::connect(b, &QPushButton::clicked, b, [this] { fire(on_click); });
    place_control(*this, r);
}

std::string CommandButton::caption() const { return caption_; }

void CommandButton::set_caption(const std::string& c) {
    caption_ = c;
    show_caption();
}

namespace {

// The caption of a vertical button: a label over the button, one character a
// line, in the button's font made smaller until every line fits inside the
// button's frame. It follows the button's size and font.
class VerticalCaption : public QLabel {
public:
    explicit VerticalCaption(QPushButton* button) : QLabel(button), button_(button) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAlignment(Qt::AlignCenter);
        setForegroundRole(QPalette::ButtonText);
        button->installEventFilter(this);
    }
    void set_lines(const QString& text) {
        setText(text);
        fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange) fit();
        return false;
    }

private:
    void fit() {
        constexpr int kFrame = 2;  // the button's bevel
        const QRect room = button_->rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
        setGeometry(room);
        const QStringList lines = text().split(QLatin1Char('\n'));
        QFont f = button_->font();
        for (;;) {
            const QFontMetrics fm(f);
            int widest = 0;
            for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
            const bool fits = fm.lineSpacing() * lines.size() <= room.height() && widest <= room.width();
            if (fits || f.pointSizeF() <= 4) break;
            f.setPointSizeF(f.pointSizeF() - 0.5);
        }
        setFont(f);
    }
    QPushButton* button_;
};

}  // namespace

void CommandButton::set_vertical_caption(bool on) {
    vertical_ = on;
    show_caption();
}

void CommandButton::show_caption() {
    auto* b = static_cast<QPushButton*>(widget());
    const QString text = qs(caption_);
    if (!vertical_) {
        if (vertical_label_) vertical_label_->hide();
        b->setText(text);
        fit_text();
        return;
    }
    QString stacked;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!stacked.isEmpty() && !text[i].isLowSurrogate()) stacked += QLatin1Char('\n');
        stacked += text[i];
    }
    b->setText(QString());
    if (!vertical_label_) vertical_label_ = new VerticalCaption(b);
    static_cast<VerticalCaption*>(vertical_label_)->set_lines(stacked);
    vertical_label_->show();
}

void CommandButton::set_picture(const Picture& p) {
    auto* b = static_cast<QPushButton*>(widget());
    if (p.empty()) {
        b->setIcon(QIcon());
        return;
    }
    b->setIcon(QIcon(QPixmap::fromImage(p.image())));
    b->setIconSize(QSize(p.width_px(), p.height_px()));
}

void CommandButton::set_default(bool on) {
    auto* b = static_cast<QPushButton*>(widget());
    b->setDefault(on);
    b->setAutoDefault(on);
}

void CommandButton::click() {
    if (enabled()) fire(on_click);
}

// ---- TextBox --------------------------------------------------------------

namespace {
QWidget* make_text(Container& parent, bool multi) {
    if (multi) return new QPlainTextEdit(parent.client_widget());
    return new QLineEdit(parent.client_widget());
}
}  // namespace

TextBox::TextBox(Container& parent, std::string name, const Rect& r, bool multi_line)
    : Control(parent, std::move(name), make_text(parent, multi_line)), multi_line_(multi_line) {
    set_fore_color(colors::window_text);
    set_back_color(colors::window_background);
    if (multi_line_) {
        auto* e = static_cast<QPlainTextEdit*>(widget());
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] { fire(on_change); });
    } else {
        auto* e = static_cast<QLineEdit*>(widget());
        QObject::connect(e, &QLineEdit::textChanged, e, [this] { fire(on_change); });
    }
    place_control(*this, r);
}

std::string TextBox::text() const {
    if (multi_line_) return us(static_cast<QPlainTextEdit*>(widget())->toPlainText());
    return us(static_cast<QLineEdit*>(widget())->text());
}

void TextBox::set_text(const std::string& t) {
    if (text() == t) return;
    if (multi_line_) static_cast<QPlainTextEdit*>(widget())->setPlainText(qs(t));
    else static_cast<QLineEdit*>(widget())->setText(qs(t));
}

int TextBox::sel_start() const {
    if (multi_line_) return static_cast<QPlainTextEdit*>(widget())->textCursor().selectionStart();
    auto* e = static_cast<QLineEdit*>(widget());
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int TextBox::sel_length() const {
    if (multi_line_) {
        QTextCursor c = static_cast<QPlainTextEdit*>(widget())->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return static_cast<QLineEdit*>(widget())->selectionLength();
}

void TextBox::set_sel(int start, int length) {
    if (multi_line_) {
        auto* e = static_cast<QPlainTextEdit*>(widget());
        QTextCursor c = e->textCursor();
        int n = e->document()->characterCount() - 1;
        c.setPosition(std::clamp(start, 0, n));
        c.setPosition(std::clamp(start + length, 0, n), QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        return;
    }
    auto* e = static_cast<QLineEdit*>(widget());
    int n = int(e->text().size());
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    if (length == 0) e->setCursorPosition(start);
    else e->setSelection(start, length);
}

std::string TextBox::sel_text() const {
    if (multi_line_) return us(static_cast<QPlainTextEdit*>(widget())->textCursor().selectedText());
    return us(static_cast<QLineEdit*>(widget())->selectedText());
}

void TextBox::set_sel_text(const std::string& t) {
    if (multi_line_) static_cast<QPlainTextEdit*>(widget())->insertPlainText(qs(t));
    else static_cast<QLineEdit*>(widget())->insert(qs(t));
}

void TextBox::set_max_length(int n) {
    if (!multi_line_) static_cast<QLineEdit*>(widget())->setMaxLength(n > 0 ? n : 32767);
}

bool TextBox::locked() const {
    if (multi_line_) return static_cast<QPlainTextEdit*>(widget())->isReadOnly();
    return static_cast<QLineEdit*>(widget())->isReadOnly();
}

void TextBox::set_locked(bool on) {
    if (multi_line_) static_cast<QPlainTextEdit*>(widget())->setReadOnly(on);
    else static_cast<QLineEdit*>(widget())->setReadOnly(on);
}

void TextBox::set_password_char(const std::string& c) {
    if (multi_line_) return;
    static_cast<QLineEdit*>(widget())->setEchoMode(c.empty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::set_alignment(Align a) {
    if (multi_line_) return;
    Qt::Alignment h = a == Align::left ? Qt::AlignLeft : a == Align::right ? Qt::AlignRight : Qt::AlignHCenter;
    static_cast<QLineEdit*>(widget())->setAlignment(h | Qt::AlignVCenter);
}

void TextBox::deliver_char(int key_ascii) {
    if (locked()) return;
    QString ch;
    if (key_ascii == 8) {
        if (multi_line_) static_cast<QPlainTextEdit*>(widget())->textCursor().deletePreviousChar();
        else static_cast<QLineEdit*>(widget())->backspace();
        return;
    }
    if (key_ascii == 13 && !multi_line_) return;
    ch = key_ascii == 13 ? QString("\n") : QString(QChar(char16_t(key_ascii)));
    set_sel_text(us(ch));
}

// ---- CheckBox / OptionButton ------------------------------------------------

CheckBox::CheckBox(Container& parent, std::string name, const std::string& caption, const Rect& r)
    : Control(parent, std::move(name), make<QCheckBox>(parent)) {
    auto* b = static_cast<QCheckBox*>(widget());
    b->setText(qs(caption));
    set_generic_click(false);
    QObject::connect(b, &QCheckBox::stateChanged, b, [this](int) { fire(on_click); });
    place_control(*this, r);
}

std::string CheckBox::caption() const { return us(static_cast<QCheckBox*>(widget())->text()); }
void CheckBox::set_caption(const std::string& c) {
    static_cast<QCheckBox*>(widget())->setText(qs(c));
    fit_text();
}

int CheckBox::value() const {
    switch (static_cast<QCheckBox*>(widget())->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::set_value(int v) {
    auto* b = static_cast<QCheckBox*>(widget());
    if (v == 2) b->setTristate(true);
    b->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

OptionButton::OptionButton(Container& parent, std::string name, const std::string& caption, const Rect& r)
    : Control(parent, std::move(name), make<QRadioButton>(parent)) {
    auto* b = static_cast<QRadioButton*>(widget());
    b->setText(qs(caption));
    set_generic_click(false);
    QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
        if (on) fire(on_click);
    });
    place_control(*this, r);
}

std::string OptionButton::caption() const { return us(static_cast<QRadioButton*>(widget())->text()); }
void OptionButton::set_caption(const std::string& c) {
    static_cast<QRadioButton*>(widget())->setText(qs(c));
    fit_text();
}
bool OptionButton::value() const { return static_cast<QRadioButton*>(widget())->isChecked(); }

void OptionButton::set_value(bool on) {
    auto* b = static_cast<QRadioButton*>(widget());
    if (on) {
        b->setChecked(true);
        return;
    }
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

// ---- Frame ----------------------------------------------------------------

namespace {

// A frame drawn as the windows are laid out: its caption stands on the top
// edge of its border, which runs half a caption line down, so that controls
// placed from just under the caption lie inside the border (a style that
// puts the caption above the border would leave them across it).
class FrameBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QString t = title();
        const QFontMetrics fm(font());
        const int line = t.isEmpty() ? 0 : fm.height() / 2;
        const QRect band =
            t.isEmpty() ? QRect() : QRect(6, 0, std::min(fm.horizontalAdvance(t) + 4, width() - 8), fm.height());
        if (!isFlat()) {
            p.setClipRegion(QRegion(rect()) - QRegion(band));
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(QRect(0, line, width() - 1, height() - 1 - line));
            p.setClipping(false);
        }
        if (!t.isEmpty())
            style()->drawItemText(&p, band, Qt::AlignCenter | Qt::TextSingleLine, palette(), isEnabled(), t,
                                  QPalette::WindowText);
    }
};

}  // namespace

Frame::Frame(Container& parent, std::string name, const std::string& caption, const Rect& r)
    : Control(parent, std::move(name), make<FrameBox>(parent)) {
    static_cast<QGroupBox*>(widget())->setTitle(qs(caption));
    place_control(*this, r);
}

std::string Frame::caption() const { return us(static_cast<QGroupBox*>(widget())->title()); }
void Frame::set_caption(const std::string& c) { static_cast<QGroupBox*>(widget())->setTitle(qs(c)); }
void Frame::set_border(bool on) { static_cast<QGroupBox*>(widget())->setFlat(!on); }
QWidget* Frame::client_widget() const { return widget(); }

// ---- ScrollBar / Slider / ProgressBar ---------------------------------------

namespace {

// Scroll bars and sliders: on_change for every change of the value except
// while the thumb is dragged (then on_scroll, and on_change at release).
template <class Ctl, class W>
void wire_range(Ctl* c, W* w, int* drag_start) {
    QObject::connect(w, &W::valueChanged, w, [c, w](int) {
        if (!w->isSliderDown()) c->fire(c->on_change);
    });
    QObject::connect(w, &W::sliderPressed, w, [w, drag_start] { *drag_start = w->value(); });
    QObject::connect(w, &W::sliderMoved, w, [c](int) { c->fire(c->on_scroll); });
    QObject::connect(w, &W::sliderReleased, w, [c, w, drag_start] {
        if (w->value() != *drag_start) c->fire(c->on_change);
    });
}

}  // namespace

ScrollBar::ScrollBar(Container& parent, std::string name, Orientation o, const Rect& r)
    : Control(parent, std::move(name),
              new QScrollBar(o == Orientation::horizontal ? Qt::Horizontal : Qt::Vertical, parent.client_widget())) {
    auto* s = static_cast<QScrollBar*>(widget());
    s->setRange(0, 32767);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setProperty("tovek_min", 0);
    s->setProperty("tovek_max", 32767);
    set_generic_click(false);
    auto* start = new int(0);
    QObject::connect(s, &QObject::destroyed, [start] { delete start; });
    wire_range(this, s, start);
    place_control(*this, r);
}

int ScrollBar::min() const { return widget()->property("tovek_min").toInt(); }
int ScrollBar::max() const { return widget()->property("tovek_max").toInt(); }
int ScrollBar::value() const { return static_cast<QScrollBar*>(widget())->value(); }
void ScrollBar::set_min(int v) { set_range(v, max()); }
void ScrollBar::set_max(int v) { set_range(min(), v); }

void ScrollBar::set_range(int lo, int hi) {
    auto* s = static_cast<QScrollBar*>(widget());
    s->setProperty("tovek_min", lo);
    s->setProperty("tovek_max", hi);
    // A minimum above the maximum runs the bar the other way round (a scroll
    // bar's keys are inverted already: Down moves towards the maximum).
    bool inverted = lo > hi;
    s->setInvertedAppearance(inverted);
    s->setInvertedControls(!inverted);
    s->setRange(std::min(lo, hi), std::max(lo, hi));
}

void ScrollBar::set_value(int v) { static_cast<QScrollBar*>(widget())->setValue(v); }
void ScrollBar::set_small_change(int v) { static_cast<QScrollBar*>(widget())->setSingleStep(v); }
void ScrollBar::set_large_change(int v) { static_cast<QScrollBar*>(widget())->setPageStep(v); }

Slider::Slider(Container& parent, std::string name, const Rect& r, Orientation o)
    : Control(parent, std::move(name),
              new QSlider(o == Orientation::horizontal ? Qt::Horizontal : Qt::Vertical, parent.client_widget())) {
    auto* s = static_cast<QSlider*>(widget());
    s->setRange(0, 10);
    s->setTickPosition(QSlider::TicksBelow);
    set_generic_click(false);
    auto* start = new int(0);
    QObject::connect(s, &QObject::destroyed, [start] { delete start; });
    wire_range(this, s, start);
    place_control(*this, r);
}

int Slider::min() const { return static_cast<QSlider*>(widget())->minimum(); }
int Slider::max() const { return static_cast<QSlider*>(widget())->maximum(); }
int Slider::value() const { return static_cast<QSlider*>(widget())->value(); }
void Slider::set_min(int v) { static_cast<QSlider*>(widget())->setMinimum(v); }
void Slider::set_max(int v) { static_cast<QSlider*>(widget())->setMaximum(v); }
void Slider::set_value(int v) { static_cast<QSlider*>(widget())->setValue(v); }
void Slider::set_tick_frequency(int n) { static_cast<QSlider*>(widget())->setTickInterval(n); }
void Slider::set_small_change(int v) { static_cast<QSlider*>(widget())->setSingleStep(v); }
void Slider::set_large_change(int v) { static_cast<QSlider*>(widget())->setPageStep(v); }

ProgressBar::ProgressBar(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), make<QProgressBar>(parent)) {
    auto* p = static_cast<QProgressBar*>(widget());
    p->setRange(0, 100);
    p->setValue(0);
    p->setTextVisible(false);
    place_control(*this, r);
}

int ProgressBar::min() const { return static_cast<QProgressBar*>(widget())->minimum(); }
int ProgressBar::max() const { return static_cast<QProgressBar*>(widget())->maximum(); }
int ProgressBar::value() const { return static_cast<QProgressBar*>(widget())->value(); }
void ProgressBar::set_min(int v) { static_cast<QProgressBar*>(widget())->setMinimum(v); }
void ProgressBar::set_max(int v) { static_cast<QProgressBar*>(widget())->setMaximum(v); }
void ProgressBar::set_value(int v) { static_cast<QProgressBar*>(widget())->setValue(v); }

// ---- TabPanel ---------------------------------------------------------------

class TabPanel::Page : public Container {
public:
    Page(TabPanel* owner, QWidget* w) : owner_(owner), w_(w) {}
    QWidget* client_widget() const override { return w_; }
    Form& owner_form() override { return owner_->form(); }

private:
    TabPanel* owner_;
    QWidget* w_;
};

TabPanel::TabPanel(Container& parent, std::string name, int tab_count, const Rect& r)
    : Control(parent, std::move(name), make<QTabWidget>(parent)) {
    auto* t = static_cast<QTabWidget*>(widget());
    for (int i = 0; i < std::max(1, tab_count); ++i) {
        auto* page = new QWidget;
        t->addTab(page, QString("Tab %1").arg(i));
        pages_.push_back(std::make_unique<Page>(this, page));
    }
    set_generic_click(false);
    QObject::connect(t, &QTabWidget::currentChanged, t, [this](int index) {
        int previous = shown_;
        shown_ = index;
        fire(on_tab_click, previous);
    });
    place_control(*this, r);
}

TabPanel::~TabPanel() = default;

int TabPanel::tab_count() const { return int(pages_.size()); }
Container& TabPanel::page(int index) { return *pages_.at(std::size_t(index)); }
std::string TabPanel::tab_caption(int index) const { return us(static_cast<QTabWidget*>(widget())->tabText(index)); }
void TabPanel::set_tab_caption(int index, const std::string& c) {
    static_cast<QTabWidget*>(widget())->setTabText(index, qs(c));
}
void TabPanel::set_tab_enabled(int index, bool on) { static_cast<QTabWidget*>(widget())->setTabEnabled(index, on); }
void TabPanel::set_tab_visible(int index, bool on) { static_cast<QTabWidget*>(widget())->setTabVisible(index, on); }
int TabPanel::tab() const { return static_cast<QTabWidget*>(widget())->currentIndex(); }
void TabPanel::set_tab(int index) { static_cast<QTabWidget*>(widget())->setCurrentIndex(index); }

// ---- RichTextBox --------------------------------------------------------------

RichTextBox::RichTextBox(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), make<QTextEdit>(parent)) {
    auto* e = static_cast<QTextEdit*>(widget());
    e->setAcceptRichText(false);
    QObject::connect(e, &QTextEdit::textChanged, e, [this] { fire(on_change); });
    place_control(*this, r);
}

std::string RichTextBox::text() const { return us(static_cast<QTextEdit*>(widget())->toPlainText()); }
void RichTextBox::set_text(const std::string& t) { static_cast<QTextEdit*>(widget())->setPlainText(qs(t)); }
void RichTextBox::set_locked(bool on) { static_cast<QTextEdit*>(widget())->setReadOnly(on); }

bool RichTextBox::load_file(const std::string& path) {
    QFile f(detail::native_path(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray data = f.readAll();
    std::string bytes(data.constData(), std::size_t(data.size()));
    std::string text;
    const bool rich = bytes.rfind("{\\rtf", 0) == 0;
    const auto plain = rich ? common::rich_text_to_plain(bytes) : std::nullopt;
    if (plain) {
        text = *plain;
    } else {
        QString u = QString::fromUtf8(data);
        bool valid_utf8 = u.toUtf8() == data;
        text = valid_utf8 ? bytes : common::cp950_or_latin1_to_utf8(bytes);
        // A rich-text file that cannot be read as such is shown as it stands.
        if (rich) text = std::string(malformed_rich_text_notice) + "\n\n" + text;
    }
    set_text(text);
    return true;
}

// ---- ImageBox ---------------------------------------------------------------

ImageBox::ImageBox(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), make<QLabel>(parent)) {
    place_control(*this, r);
}

void ImageBox::set_picture(const Picture& p) {
    picture_ = p;
    auto* l = static_cast<QLabel*>(widget());
    if (p.empty()) {
        l->clear();
        return;
    }
    l->setPixmap(QPixmap::fromImage(p.image()));
    l->setScaledContents(stretch_);
    if (!stretch_) l->resize(p.width_px(), p.height_px());
}

bool ImageBox::load_picture(const std::string& path) {
    Picture p = Picture::load(path);
    if (p.empty()) return false;
    set_picture(p);
    return true;
}

void ImageBox::set_stretch(bool on) {
    stretch_ = on;
    static_cast<QLabel*>(widget())->setScaledContents(on);
}

// ---- LineControl --------------------------------------------------------------

class LineWidget : public QWidget {
public:
    explicit LineWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    LineControl* owner = nullptr;
    QPoint a, b;  // in this widget's pixels

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner) return;
        const LineControl& lc = *owner;
        QPainter p(this);
        QPen pen(detail::to_qcolor(lc.color_));
        pen.setWidth(lc.width_px_ > 1 ? lc.width_px_ : 0);
        pen.setStyle(detail::pen_style(lc.width_px_ > 1 ? DrawStyle::solid : lc.style_));
        if (lc.two_tone_) {
            pen.setColor(Qt::white);
            p.setPen(pen);
            p.drawLine(a, b);
            // The black half one pixel beside it: right of a steep line, below a flat one.
            const QPoint side = std::abs(b.x() - a.x()) < std::abs(b.y() - a.y()) ? QPoint(1, 0) : QPoint(0, 1);
            pen.setColor(Qt::black);
            p.setPen(pen);
            p.drawLine(a + side, b + side);
            return;
        }
        p.setPen(pen);
        p.drawLine(a, b);
    }
};

LineControl::LineControl(Container& parent, std::string name, double x1, double y1, double x2, double y2)
    : Control(parent, std::move(name), new LineWidget(parent.client_widget())), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
    static_cast<LineWidget*>(widget())->owner = this;
    relayout();
}

void LineControl::set_line(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    relayout();
}

void LineControl::relayout() {
    Container& c = container();
    QPoint a(c.px_x(x1_), c.px_y(y1_));
    QPoint b(c.px_x(x2_), c.px_y(y2_));
    int pad = std::max(1, width_px_);
    QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad);
    auto* w = static_cast<LineWidget*>(widget());
    w->setGeometry(box);
    w->a = a - box.topLeft();
    w->b = b - box.topLeft();
    w->update();
}

void LineControl::set_border_color(Color c) {
    color_ = c;
    widget()->update();
}
void LineControl::set_border_width(int px) {
    width_px_ = std::max(1, px);
    relayout();
}
void LineControl::set_border_style(DrawStyle s) {
    style_ = s;
    widget()->update();
}
void LineControl::set_two_tone(bool on) {
    two_tone_ = on;
    widget()->update();
}

// ---- Shape ------------------------------------------------------------------

class ShapeWidget : public QWidget {
public:
    explicit ShapeWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }
    Shape* owner = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner) return;
        const Shape& s = *owner;
        QPainter p(this);
        QRect r = rect().adjusted(0, 0, -1, -1);
        bool square =
            s.kind_ == ShapeKind::square || s.kind_ == ShapeKind::circle || s.kind_ == ShapeKind::rounded_square;
        if (square) {
            int side = std::min(r.width(), r.height());
            r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        }
        QPen pen(detail::to_qcolor(s.border_color_));
        pen.setWidth(s.border_width_ > 1 ? s.border_width_ : 0);
        pen.setStyle(detail::pen_style(s.border_style_));
        auto draw = [&](const QBrush& brush, const QPen& pn) {
            p.setBrush(brush);
            p.setPen(pn);
            switch (s.kind_) {
            case ShapeKind::oval:
            case ShapeKind::circle: p.drawEllipse(r); break;
            case ShapeKind::rounded_rectangle:
            case ShapeKind::rounded_square: p.drawRoundedRect(r, 15, 15, Qt::RelativeSize); break;
            default: p.drawRect(r); break;
            }
        };
        if (s.opaque_) draw(QBrush(detail::to_qcolor(s.back_color())), Qt::NoPen);
        draw(QBrush(detail::to_qcolor(s.fill_color_), detail::brush_style(s.fill_style_)), pen);
    }
};

Shape::Shape(Container& parent, std::string name, ShapeKind kind, const Rect& r)
    : Control(parent, std::move(name), new ShapeWidget(parent.client_widget())), kind_(kind) {
    static_cast<ShapeWidget*>(widget())->owner = this;
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    place_control(*this, r);
}

void Shape::set_kind(ShapeKind k) {
    kind_ = k;
    widget()->update();
}
void Shape::set_fill_style(FillStyle s) {
    fill_style_ = s;
    widget()->update();
}
void Shape::set_fill_color(Color c) {
    fill_color_ = c;
    widget()->update();
}
void Shape::set_border_color(Color c) {
    border_color_ = c;
    widget()->update();
}
void Shape::set_border_width(int px) {
    border_width_ = std::max(1, px);
    widget()->update();
}
void Shape::set_border_style(DrawStyle s) {
    border_style_ = s;
    widget()->update();
}
void Shape::set_opaque(bool on) {
    opaque_ = on;
    widget()->update();
}
void Shape::set_back_color(Color c) {
    Control::set_back_color(c);
    widget()->setAutoFillBackground(false);
    widget()->update();
}

// ---- MonthCalendar ------------------------------------------------------------

namespace {
QDate to_qdate(std::chrono::year_month_day d) {
    return QDate(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())));
}
std::chrono::year_month_day from_qdate(const QDate& d) {
    return std::chrono::year_month_day(std::chrono::year(d.year()), std::chrono::month(unsigned(d.month())),
                                       std::chrono::day(unsigned(d.day())));
}
}  // namespace

// Digits typed on the calendar: collected and shown in a strip at its foot,
// taken with Enter as the date picker's own forms ("1130101", "941227",
// "20240101"), and refused with a word in the strip otherwise. The
// calendar's own date editing is off: it took typed digits as a year.
class TypedDate : public QObject {
public:
    TypedDate(QCalendarWidget* calendar, std::function<void(std::chrono::year_month_day)> take)
        : QObject(calendar), calendar_(calendar), take_(std::move(take)), strip_(new QLabel(calendar)) {
        strip_->setAutoFillBackground(true);
        strip_->setAlignment(Qt::AlignCenter);
        strip_->hide();
        calendar->installEventFilter(this);
        for (QWidget* w : calendar->findChildren<QWidget*>()) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.size() == 1 && t[0].isDigit() && t[0].unicode() < 128) {
            if (typed_.size() < 8) typed_ += t;
            show_strip(QStringLiteral("輸入日期：") + typed_);
            return true;
        }
        if (k->key() == Qt::Key_Escape && strip_->isVisibleTo(calendar_)) {
            typed_.clear();
            strip_->hide();
            return true;
        }
        if (typed_.isEmpty()) return false;
        switch (k->key()) {
        case Qt::Key_Backspace:
            typed_.chop(1);
            if (typed_.isEmpty()) strip_->hide();
            else show_strip(QStringLiteral("輸入日期：") + typed_);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const auto d = common::date_from_typed(typed_.toStdString());
            const QString shown = typed_;
            typed_.clear();
            if (!d) {
                show_strip(QStringLiteral("日期不正確：") + shown + QStringLiteral("（請輸入如 1130101 或 20240101）"));
                return true;
            }
            strip_->hide();
            take_(std::chrono::year{d->year} / d->month / d->day);
            return true;
        }
        default: return false;
        }
    }

private:
    void show_strip(const QString& text) {
        strip_->setText(text);
        const int h = strip_->sizeHint().height() + 4;
        strip_->setGeometry(0, calendar_->height() - h, calendar_->width(), h);
        strip_->show();
        strip_->raise();
    }

    QCalendarWidget* calendar_;
    std::function<void(std::chrono::year_month_day)> take_;
    QLabel* strip_;
    QString typed_;
};

MonthCalendar::MonthCalendar(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), make<QCalendarWidget>(parent)) {
    auto* c = static_cast<QCalendarWidget*>(widget());
    c->setGridVisible(true);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c->setDateEditEnabled(false);
    new TypedDate(c, [this](std::chrono::year_month_day d) { click_day(d); });
    set_generic_click(false);
    QObject::connect(c, &QCalendarWidget::clicked, c, [this](QDate d) { fire(on_date_click, from_qdate(d)); });
    place_control(*this, r);
}

std::string MonthCalendar::typed_notice() const {
    const auto* strip = widget()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return strip && strip->isVisibleTo(widget()) ? strip->text().toStdString() : std::string();
}

std::chrono::year_month_day MonthCalendar::value() const {
    return from_qdate(static_cast<QCalendarWidget*>(widget())->selectedDate());
}

void MonthCalendar::set_value(std::chrono::year_month_day d) {
    static_cast<QCalendarWidget*>(widget())->setSelectedDate(to_qdate(d));
}

void MonthCalendar::click_day(std::chrono::year_month_day d) {
    set_value(d);
    fire(on_date_click, d);
}

}  // namespace ui
