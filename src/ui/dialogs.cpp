#include "ui/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTranslator>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "platform/desktop.h"
#include "platform/paths.h"
#include "ui/canvas.h"
#include "ui/form.h"
#include "ui/form_access.h"
#include "ui/main_frame.h"
#include "ui/pdf_text.h"
#include "ui/qt_bridge.h"

namespace ui {

namespace {

struct Script {
    bool enabled = false;
    test::FailureReporter report;
    std::deque<Button> messages;
    std::deque<std::string> inputs;
    std::deque<std::optional<Color>> colors;
    std::deque<std::optional<FontSpec>> fonts;
    std::deque<std::optional<PrinterSetup>> printers;
    std::deque<std::optional<std::string>> files;
    std::map<std::string, std::deque<std::function<void(Form&)>>> modals;

    std::vector<test::Message> shown_messages;
    std::vector<test::Input> shown_inputs;
    std::vector<std::string> modal_log;
    std::vector<test::Printout> printouts;
    std::vector<std::string> urls;
    std::vector<std::string> dialog_log;
    bool desktop_printer = true;

    void fail(const std::string& what) const {
        if (report) report(what);
    }
};

Script& script() {
    static Script s;
    return s;
}

std::string& title_slot() {
    static std::string t = "Tovek";
    return t;
}

const char* buttons_name(Buttons b) {
    switch (b) {
    case Buttons::ok: return "OK";
    case Buttons::ok_cancel: return "OK/Cancel";
    case Buttons::abort_retry_ignore: return "Abort/Retry/Ignore";
    case Buttons::yes_no_cancel: return "Yes/No/Cancel";
    case Buttons::yes_no: return "Yes/No";
    case Buttons::retry_cancel: return "Retry/Cancel";
    }
    return "?";
}

std::vector<Button> buttons_of(Buttons b) {
    switch (b) {
    case Buttons::ok: return {Button::ok};
    case Buttons::ok_cancel: return {Button::ok, Button::cancel};
    case Buttons::abort_retry_ignore: return {Button::abort, Button::retry, Button::ignore};
    case Buttons::yes_no_cancel: return {Button::yes, Button::no, Button::cancel};
    case Buttons::yes_no: return {Button::yes, Button::no};
    case Buttons::retry_cancel: return {Button::retry, Button::cancel};
    }
    return {Button::ok};
}

QMessageBox::StandardButton to_std(Button b) {
    switch (b) {
    case Button::ok: return QMessageBox::Ok;
    case Button::cancel: return QMessageBox::Cancel;
    case Button::abort: return QMessageBox::Abort;
    case Button::retry: return QMessageBox::Retry;
    case Button::ignore: return QMessageBox::Ignore;
    case Button::yes: return QMessageBox::Yes;
    case Button::no: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The window a dialog opens over: the active window while it is shown, or
// else the main frame (a minimized or hidden window would put the dialog at
// the screen's corner, over the frame's title bar and menu).
Form* dialog_owner() {
    const auto shown = [](const Form* f) {
        return f && f->window_widget()->isVisible() && !f->window_widget()->window()->isMinimized();
    };
    if (Form* f = active_form(); shown(f)) return f;
    if (MainFrame* frame = MainFrame::current(); shown(frame)) return frame;
    return nullptr;
}

QWidget* dialog_parent() {
    Form* f = dialog_owner();
    return f ? f->window_widget() : nullptr;
}

// The message box as it is shown: its buttons in the order given, the first
// the default, Cancel (or else the last) answering Escape, and at least as
// wide as its title needs in the frame's title bar beside the frame's own
// buttons, so a short text does not cut the title.
std::unique_ptr<QMessageBox> make_message_box(const std::string& text, const std::string& title,
                                              const std::vector<Button>& allowed, Icon icon) {
    auto box = std::make_unique<QMessageBox>(dialog_parent());
    box->setWindowTitle(detail::qs(title));
    box->setText(detail::qs(text));
    switch (icon) {
    case Icon::none: box->setIcon(QMessageBox::NoIcon); break;
    case Icon::critical: box->setIcon(QMessageBox::Critical); break;
    case Icon::question: box->setIcon(QMessageBox::Question); break;
    case Icon::exclamation: box->setIcon(QMessageBox::Warning); break;
    case Icon::information: box->setIcon(QMessageBox::Information); break;
    }
    QMessageBox::StandardButtons std_buttons;
    for (Button b : allowed) std_buttons |= to_std(b);
    box->setStandardButtons(std_buttons);
    box->setDefaultButton(to_std(allowed.front()));
    const bool has_cancel = std::find(allowed.begin(), allowed.end(), Button::cancel) != allowed.end();
    box->setEscapeButton(to_std(has_cancel ? Button::cancel : allowed.back()));
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        QFont title_font = box->font();
        title_font.setBold(true);
        const int need = detail::title_min_width(QFontMetrics(title_font).horizontalAdvance(box->windowTitle()));
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

}  // namespace

bool use_chinese_desktop() {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load("qtbase_zh_TW", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

void set_app_title(const std::string& title) { title_slot() = title; }
const std::string& app_title() { return title_slot(); }

Button message_box(const std::string& text, Buttons buttons, Icon icon, const std::string& title, int default_button) {
    std::string shown_title = title.empty() ? app_title() : title;
    std::vector<Button> allowed = buttons_of(buttons);
    const Button enter = allowed[static_cast<std::size_t>(std::clamp(default_button, 1, int(allowed.size())) - 1)];
    Script& s = script();
    if (s.enabled) {
        Button answer = allowed.front();
        if (s.messages.empty()) {
            s.fail("unscripted message box: \"" + text + "\" (title \"" + shown_title + "\", buttons " +
                   buttons_name(buttons) + ")");
        } else {
            answer = s.messages.front();
            s.messages.pop_front();
            if (std::find(allowed.begin(), allowed.end(), answer) == allowed.end())
                s.fail("scripted answer is not a button of the message box \"" + text + "\" (" + buttons_name(buttons) +
                       ")");
        }
        s.shown_messages.push_back({text, shown_title, buttons, icon, answer, enter});
        return answer;
    }
    auto box = make_message_box(text, shown_title, allowed, icon);
    box->setDefaultButton(to_std(enter));
    int r = box->exec();
    for (Button b : allowed)
        if (r == to_std(b)) return b;
    const bool has_cancel = std::find(allowed.begin(), allowed.end(), Button::cancel) != allowed.end();
    return has_cancel ? Button::cancel : allowed.back();
}

std::string input_box(const std::string& prompt, const std::string& title, const std::string& default_text) {
    std::string shown_title = title.empty() ? app_title() : title;
    Script& s = script();
    if (s.enabled) {
        std::string answer;
        if (s.inputs.empty()) {
            s.fail("unscripted input box: \"" + prompt + "\" (title \"" + shown_title + "\")");
        } else {
            answer = s.inputs.front();
            s.inputs.pop_front();
        }
        s.shown_inputs.push_back({prompt, shown_title, default_text, answer});
        return answer;
    }
    bool ok = false;
    QString t = QInputDialog::getText(dialog_parent(), detail::qs(shown_title), detail::qs(prompt), QLineEdit::Normal,
                                      detail::qs(default_text), &ok);
    return ok ? detail::us(t) : std::string();
}

std::optional<Color> choose_color(Color initial) {
    Script& s = script();
    if (s.enabled) {
        s.dialog_log.push_back("color");
        if (s.colors.empty()) {
            s.fail("unscripted colour dialog");
            return std::nullopt;
        }
        auto a = s.colors.front();
        s.colors.pop_front();
        return a;
    }
    QColor c = QColorDialog::getColor(detail::to_qcolor(initial), dialog_parent());
    if (!c.isValid()) return std::nullopt;
    return detail::from_qcolor(c);
}

std::optional<FontSpec> choose_font(const FontSpec& initial) {
    Script& s = script();
    if (s.enabled) {
        s.dialog_log.push_back("font");
        if (s.fonts.empty()) {
            s.fail("unscripted font dialog");
            return std::nullopt;
        }
        auto a = s.fonts.front();
        s.fonts.pop_front();
        return a;
    }
    bool ok = false;
    QFont f = QFontDialog::getFont(
        &ok, detail::make_font(initial.name, initial.size, initial.bold, initial.italic, initial.underline),
        dialog_parent());
    if (!ok) return std::nullopt;
    return FontSpec{detail::us(f.family()), f.pointSizeF(), f.bold(), f.italic(), f.underline(), f.strikeOut()};
}

namespace {

PrinterSetup& printer_slot() {
    static PrinterSetup p;
    return p;
}

// The printer a dialog on the desktop was last answered with, as the dialog
// left it; none before that, and none after a scripted answer. It goes
// before the application does: a printer outliving it would reach into the
// print support the application unloads.
std::unique_ptr<QPrinter>& kept_printer() {
    static std::unique_ptr<QPrinter> p;
    return p;
}

void keep_printer(std::unique_ptr<QPrinter> qp) {
    static const bool released_at_exit = [] {
        qAddPostRoutine(+[] { kept_printer().reset(); });
        return true;
    }();
    (void)released_at_exit;
    kept_printer() = std::move(qp);
}

// The paper of a size key ("A4", "Letter"); nothing for an unknown key.
std::optional<QPageSize> page_size_of(const std::string& key) {
    const QString k = detail::qs(key);
    for (int id = 0; id <= static_cast<int>(QPageSize::LastPageSize); ++id) {
        const auto size_id = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::key(size_id).compare(k, Qt::CaseInsensitive) == 0) return QPageSize(size_id);
    }
    return std::nullopt;
}

// Points the printer at the printer or file of `setup` and gives it the
// paper, orientation and margins there (the destination first: choosing a
// printer takes its default page). False when that printer (or, with none
// named, any printer) is not there, or the paper is unknown.
bool configure_printer(QPrinter& qp, const PrinterSetup& setup) {
    bool there = true;
    if (!setup.output_file.empty()) {
        qp.setOutputFormat(QPrinter::PdfFormat);
        qp.setOutputFileName(detail::qs(setup.output_file));
    } else if (!setup.printer_name.empty()) {
        qp.setPrinterName(detail::qs(setup.printer_name));
        there = qp.isValid() && detail::us(qp.printerName()) == setup.printer_name;
    } else {
        there = !QPrinterInfo::availablePrinters().isEmpty();
    }
    qp.setCopyCount(setup.copies);
    if (!setup.paper.empty()) {
        const auto size = page_size_of(setup.paper);
        if (!size || !qp.setPageSize(*size)) return false;
    }
    qp.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (const auto& m = setup.margins)
        qp.setPageMargins(QMarginsF(m->left, m->top, m->right, m->bottom), QPageLayout::Millimeter);
    return there;
}

// What a printer is set to, as PrinterSetup names it.
PrinterSetup setup_of(const QPrinter& qp) {
    PrinterSetup s;
    s.copies = qp.copyCount();
    const QPageLayout layout = qp.pageLayout();
    s.landscape = layout.orientation() == QPageLayout::Landscape;
    const bool to_file = qp.outputFormat() == QPrinter::PdfFormat;
    s.output_file = to_file ? detail::us(qp.outputFileName()) : std::string();
    s.printer_name = to_file ? std::string() : detail::us(qp.printerName());
    s.paper = detail::us(layout.pageSize().key());
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    s.margins = PageMargins{m.left(), m.top(), m.right(), m.bottom()};
    return s;
}

// Whether the printout to come may write the file the printer dialog last
// chose without asking: the dialog asked itself about a file already there.
bool& file_confirmed() {
    static bool c = false;
    return c;
}

std::string shown_file(const QString& file) { return platform::shown_path(detail::us(file)); }

// Why a printout cannot go to the printer of `setup` with no printer dialog
// answered on the desktop, or nothing.
std::string why_no_printer(const PrinterSetup& setup) {
    if (!setup.output_file.empty() || !setup.printer_name.empty()) return {};
    const bool any = script().enabled ? script().desktop_printer : !QPrinterInfo::availablePrinters().isEmpty();
    if (any) return {};
    return "尚未選擇印表機，系統也沒有預設的印表機：請先在報表視窗按「列印」選擇印表機或列印至檔案 (PDF)。";
}

// The first free name beside a file: "name(2).pdf", "name(3).pdf" ...
QString beside(const QString& file) {
    const QFileInfo info(file);
    const QString stem = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = info.dir().filePath(stem + "(" + QString::number(n) + ")" + ext);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

// The file a printout is to go to (empty for a printer).
QString target_file() {
    if (const QPrinter* kept = kept_printer().get())
        return kept->outputFormat() == QPrinter::PdfFormat ? kept->outputFileName() : QString();
    return detail::qs(printer().output_file);
}

// Prints one page: `draw` paints `size` screen pixels, which are scaled to
// the printable area of the chosen paper, orientation and margins, the
// aspect kept (to its width, or to its height when that leaves less room).
// The printer works in screen pixels, so the fonts the widgets were laid
// out in keep their sizes; lines and texts stay lines and texts in the
// page. Printed into a PDF file (`file`, in place of the printer's own for
// this printout), the texts of `drawing` (what `draw` plays) read back as
// drawn; a file whose text could not be mended still holds the page. `why`
// gets the reason of a failure.
bool print_page(QSize size, const std::function<void(QPainter&)>& draw, const QPicture* drawing, const QString& file,
                std::string& why) {
    if (size.isEmpty()) {
        why = "沒有可列印的內容。";
        return false;
    }
    QPrinter fresh(QPrinter::ScreenResolution);
    QPrinter* qp = kept_printer().get();
    if (!qp) {
        if (!configure_printer(fresh, printer())) {
            const PrinterSetup& setup = printer();
            if (!setup.printer_name.empty() && detail::us(fresh.printerName()) != setup.printer_name)
                why = "找不到印表機「" + setup.printer_name + "」：請重新選擇印表機。";
            else if (const std::string none = why_no_printer(setup); !none.empty()) why = none;
            else why = "印表機無法使用所設定的紙張 " + setup.paper + "：請重新選擇印表機。";
            return false;
        }
        qp = &fresh;
    }
    struct Restore {
        QPrinter* qp;
        QString file;
        ~Restore() {
            if (qp->outputFileName() != file) qp->setOutputFileName(file);
        }
    } restore{qp, qp->outputFileName()};
    if (!file.isEmpty() && file != restore.file) qp->setOutputFileName(file);
    const bool to_file = qp->outputFormat() == QPrinter::PdfFormat && !qp->outputFileName().isEmpty();
    const std::string failed =
        to_file ? "無法寫入列印檔 " + shown_file(qp->outputFileName()) + "：請確認資料夾存在且可以寫入。"
                : "印表機「" + detail::us(qp->printerName()) + "」無法列印。";
    if (!to_file && !qp->isValid()) {
        why = failed;
        return false;
    }
    const auto mends = to_file && drawing ? detail::pdf_text_mends(*drawing) : std::map<char16_t, char16_t>();
    QPainter p;
    if (!p.begin(qp)) {
        why = failed;
        return false;
    }
    const QRectF room = qp->pageLayout().paintRectPixels(qp->resolution());
    const double k = std::min(room.width() / size.width(), room.height() / size.height());
    p.scale(k, k);
    p.setClipRect(QRectF(QPointF(0, 0), QSizeF(size)));
    draw(p);
    if (!p.end()) {
        why = failed;
        return false;
    }
    detail::mend_pdf_file_text(qp->outputFileName(), mends);
    return true;
}

// One printout; `recorded` is what tests record of it. A file there
// already is replaced only when the user says so.
bool print_out(const Picture& recorded, const std::string& what, QSize size, const std::function<void(QPainter&)>& draw,
               const QPicture* drawing, std::string* why_out) {
    std::string ignored;
    std::string& why = why_out ? *why_out : ignored;
    why.clear();
    if (!kept_printer()) {
        why = why_no_printer(printer());
        if (!why.empty()) return false;
    }
    QString file = target_file();
    bool moved = false;
    if (!file.isEmpty() && QFileInfo::exists(file) && !file_confirmed()) {
        const QString other = beside(file);
        const Button answer = message_box(
            "列印檔 " + shown_file(file) + " 已存在。\n是：取代它\n否：另存為 " + shown_file(other) + "\n取消：不列印",
            Buttons::yes_no_cancel, Icon::question, "注意");
        if (answer == Button::cancel) return false;
        if (answer == Button::no) {
            file = other;
            moved = true;
        }
    }
    file_confirmed() = false;
    Script& s = script();
    if (s.enabled) {
        // A printer is only recorded; a file is written as well.
        s.printouts.push_back({what, recorded, printer()});
        if (file.isEmpty()) {
            if (size.isEmpty()) why = "沒有可列印的內容。";
            return !size.isEmpty();
        }
    }
    if (!print_page(size, draw, drawing, file, why)) return false;
    if (moved) message_box("已列印至 " + shown_file(file), Buttons::ok, Icon::information, "列印");
    return true;
}

// The part of a client area that its shown controls cover; the whole area
// when none shows.
QRect drawn_part(const QWidget& client) {
    QRect part;
    for (const QWidget* w : client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisibleTo(&client)) part |= w->geometry();
    part &= client.rect();
    return part.isEmpty() ? client.rect() : part;
}

}  // namespace

const PrinterSetup& printer() { return printer_slot(); }

bool choose_printer() {
    Script& s = script();
    if (s.enabled) {
        s.dialog_log.push_back("printer");
        if (s.printers.empty()) {
            s.fail("unscripted printer dialog");
            return false;
        }
        auto a = s.printers.front();
        s.printers.pop_front();
        if (!a) return false;
        printer_slot() = *a;
        kept_printer().reset();
        file_confirmed() = true;
        return true;
    }
    auto qp = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    configure_printer(*qp, printer());
    QPrintDialog dlg(qp.get(), dialog_parent());
    if (dlg.exec() != QDialog::Accepted) return false;
    printer_slot() = setup_of(*qp);
    keep_printer(std::move(qp));
    file_confirmed() = true;
    return true;
}

std::optional<std::string> choose_file(const FileDialogSpec& spec) {
    Script& s = script();
    if (s.enabled) {
        s.dialog_log.push_back("file");
        if (s.files.empty()) {
            s.fail("unscripted file dialog" + (spec.title.empty() ? std::string() : ": " + spec.title));
            return std::nullopt;
        }
        auto a = s.files.front();
        s.files.pop_front();
        return a;
    }
    // "desc|pat;pat|desc|pat" -> "desc (pat pat);;desc (pat)"
    QStringList parts = detail::qs(spec.filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1].split(';').join(' ') + ")";
    QString folder = detail::native_path(spec.folder);
    QString start = spec.file_name.empty() ? folder : folder + "/" + detail::qs(spec.file_name);
    QString r = spec.save
                    ? QFileDialog::getSaveFileName(dialog_parent(), detail::qs(spec.title), start, filters.join(";;"))
                    : QFileDialog::getOpenFileName(dialog_parent(), detail::qs(spec.title), start, filters.join(";;"));
    if (r.isEmpty()) return std::nullopt;
    return detail::us(r);
}

bool print_picture(const Picture& picture, const std::string& what, std::string* why) {
    const QImage& image = picture.image();
    return print_out(
        picture, what, picture.empty() ? QSize() : image.size(),
        [&image](QPainter& p) {
            p.setRenderHint(QPainter::LosslessImageRendering);
            p.drawImage(QPointF(0, 0), image);
        },
        nullptr, why);
}

bool print_canvas(const Canvas& canvas, std::string* why) { return print_picture(canvas.image(), canvas.name(), why); }

bool print_form(Form& form, std::string* why) {
    QWidget* client = form.client_widget();
    const QRect part = drawn_part(*client);
    // Widgets rendered straight onto a printer come out as one picture of
    // the whole window; recorded first, they print as the drawing they are.
    QPicture drawing;
    {
        QPainter rec(&drawing);
        client->render(&rec, QPoint(), QRegion(part), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return print_out(
        Picture(client->grab(part).toImage()), form.name(), part.size(), [&drawing](QPainter& p) { drawing.play(&p); },
        &drawing, why);
}

bool open_url(const std::string& url) {
    Script& s = script();
    if (s.enabled) {
        s.urls.push_back(url);
        return true;
    }
    return platform::desktop().open_url(url);
}

namespace {

// The characters typed for a window before it opened, as key presses on its
// focused control.
void deliver_typed_ahead(Form& form, const std::vector<int>& typed) {
    if (typed.empty()) return;
    QWidget* window = form.window_widget();
    QPointer<QWidget> target = window->focusWidget();
    if (!target) {
        // Not yet activated: the control the window will give the focus to.
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
        }
        if (target) target->setFocus(Qt::OtherFocusReason);
        else target = window;
    }
    for (const int c : typed) {
        if (!target || !form.loaded() || !form.visible()) return;
        int key = Qt::Key_unknown;
        QString text;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        if (c == 13) {
            key = Qt::Key_Return;
            text = QStringLiteral("\r");
        } else if (c == 8) {
            key = Qt::Key_Backspace;
            text = QStringLiteral("\b");
        } else if (c == 27) {
            key = Qt::Key_Escape;
            text = QString(QChar(27));
        } else if (c == 9) {
            key = Qt::Key_Tab;
            text = QStringLiteral("\t");
        } else {
            if (c <= 0 || c > 0xFFFF) continue;
            const QChar ch(static_cast<char16_t>(c));
            text = QString(ch);
            if (c == 0x20) key = Qt::Key_Space;
            else if (c > 0x20 && c < 0x7F) key = ch.toUpper().unicode();
            if (ch.isUpper()) mods = Qt::ShiftModifier;
        }
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
        if (!target) return;
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &release);
    }
}

// The first control of a window that takes the focus, or the window.
QWidget* focus_target(QWidget* window) {
    if (QWidget* f = window->focusWidget()) return f;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
    return window;
}

// The modality of a window that keys are typed for in a run: until the
// desktop hands the new window the keyboard, keys still arrive at the window
// that had it, and the toolkit's own modality would drop them there. Kept
// here instead, they go on to the new window's focused control; mouse input
// and requests to close are refused for every other window, which brings
// the new one back to the front. A window that is modal of its own (a
// message box over it) keeps its input.
class TypedModality : public QObject {
public:
    explicit TypedModality(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~TypedModality() override { qApp->removeEventFilter(this); }
    TypedModality(const TypedModality&) = delete;
    TypedModality& operator=(const TypedModality&) = delete;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        auto* widget = qobject_cast<QWidget*>(obj);
        if (!window_ || !widget || widget->window() == window_ || QApplication::activeModalWidget()) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(e);
            QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
            QApplication::sendEvent(focus_target(window_), &copy);
            return true;
        }
        case QEvent::ShortcutOverride:  // taken as a key, so that no shortcut of that window acts
            e->accept();
            return true;
        case QEvent::Shortcut:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu: e->ignore(); return true;
        case QEvent::MouseButtonPress:
        case QEvent::Close:
            e->ignore();
            window_->raise();
            window_->activateWindow();
            return true;
        default: return false;
        }
    }

private:
    QPointer<QWidget> window_;
};

void show_modal(Form& form, const std::vector<int>* typed_ahead);

}  // namespace

void show_modal(Form& form) { show_modal(form, nullptr); }

void show_modal(Form& form, const std::vector<int>& typed_ahead) { show_modal(form, &typed_ahead); }

namespace {

void show_modal(Form& form, const std::vector<int>* typed_ahead) {
    form.load();
    if (detail::FormAccess::unloaded(form)) return;
    detail::Busy busy(form);
    Script& s = script();
    if (s.enabled) {
        s.modal_log.push_back(form.name());
        auto it = s.modals.find(form.name());
        if (it == s.modals.end() || it->second.empty()) {
            s.fail("unscripted modal window: " + form.name());
            form.unload();
            return;
        }
        auto fn = std::move(it->second.front());
        it->second.pop_front();
        ++detail::FormAccess::modal_depth(form);
        form.show();
        if (typed_ahead) deliver_typed_ahead(form, *typed_ahead);
        if (form.loaded() && form.visible()) fn(form);
        --detail::FormAccess::modal_depth(form);
        if (form.loaded() && form.visible()) {
            s.fail("modal window " + form.name() + " is still open after its script");
            form.unload();
        }
        return;
    }
    QWidget* w = form.window_widget();
    ++detail::FormAccess::modal_depth(form);
    std::optional<TypedModality> typed_modality;
    if (typed_ahead) typed_modality.emplace(w);
    else w->setWindowModality(Qt::ApplicationModal);
    form.show();
    if (typed_ahead) deliver_typed_ahead(form, *typed_ahead);
    if (form.loaded() && form.visible()) {
        QEventLoop loop;
        detail::FormAccess::modal_loop(form) = &loop;
        loop.exec();
        detail::FormAccess::modal_loop(form) = nullptr;
    }
    w->setWindowModality(Qt::NonModal);
    --detail::FormAccess::modal_depth(form);
}

}  // namespace

namespace test {

Form* dialog_owner() { return ui::dialog_owner(); }

void enable(FailureReporter report) {
    script().enabled = true;
    script().report = std::move(report);
}

bool enabled() { return script().enabled; }

void reset(bool report_unused) {
    Script& s = script();
    if (report_unused) {
        if (!s.messages.empty()) s.fail(std::to_string(s.messages.size()) + " scripted message answer(s) never used");
        if (!s.inputs.empty()) s.fail(std::to_string(s.inputs.size()) + " scripted input answer(s) never used");
        if (!s.colors.empty() || !s.fonts.empty() || !s.printers.empty() || !s.files.empty())
            s.fail("scripted dialog answer(s) never used");
        for (auto& [name, q] : s.modals)
            if (!q.empty()) s.fail("modal window " + name + " was scripted but never shown");
    }
    s.messages.clear();
    s.inputs.clear();
    s.colors.clear();
    s.fonts.clear();
    s.printers.clear();
    s.files.clear();
    s.modals.clear();
    s.shown_messages.clear();
    s.shown_inputs.clear();
    s.modal_log.clear();
    s.printouts.clear();
    s.urls.clear();
    s.dialog_log.clear();
    printer_slot() = PrinterSetup{};
    kept_printer().reset();
    file_confirmed() = false;
    s.desktop_printer = true;
}

void answer_next_message(Button b) { script().messages.push_back(b); }
void answer_next_input(const std::string& text) { script().inputs.push_back(text); }
void answer_next_color(std::optional<Color> c) { script().colors.push_back(c); }
void answer_next_font(std::optional<FontSpec> f) { script().fonts.push_back(std::move(f)); }
void answer_next_printer(std::optional<PrinterSetup> p) { script().printers.push_back(p); }
void set_desktop_printer(bool there) { script().desktop_printer = there; }
void answer_next_file(std::optional<std::string> path) { script().files.push_back(std::move(path)); }
void on_modal(const std::string& form_name, std::function<void(Form&)> fn) {
    script().modals[form_name].push_back(std::move(fn));
}

const std::vector<Message>& messages() { return script().shown_messages; }
const std::vector<Input>& inputs() { return script().shown_inputs; }
const std::vector<std::string>& modal_windows() { return script().modal_log; }
const std::vector<Printout>& printouts() { return script().printouts; }
const std::vector<std::string>& opened_urls() { return script().urls; }
const std::vector<std::string>& dialogs() { return script().dialog_log; }

std::vector<std::string> message_box_button_texts(Buttons b) {
    const std::vector<Button> allowed = buttons_of(b);
    auto box = make_message_box("", app_title(), allowed, Icon::none);
    std::vector<std::string> texts;
    for (Button k : allowed)
        if (QAbstractButton* button = box->button(to_std(k))) texts.push_back(detail::us(button->text()));
    return texts;
}

}  // namespace test
}  // namespace ui
