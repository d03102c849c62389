#pragma once
// Every dialog of the system goes through these functions: message and input
// boxes, the colour, font, printer and file dialogs, printing, opening a page
// in the browser and showing a window modally. No window calls a Qt dialog
// or a modal loop itself.
//
// In tests (ui::test::enable) nothing blocks: answers come from a script
// queued beforehand, and what was shown is recorded. A dialog or modal
// window without a scripted answer fails the test with a message naming it
// and returns at once (a message box then answers its first button, an
// input box the empty text, the other dialogs "cancelled").

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"
#include "ui/types.h"

namespace ui {

class Form;
class Canvas;

enum class Buttons { ok = 0, ok_cancel = 1, abort_retry_ignore = 2, yes_no_cancel = 3, yes_no = 4, retry_cancel = 5 };
enum class Icon { none = 0, critical = 16, question = 32, exclamation = 48, information = 64 };
enum class Button { ok = 1, cancel = 2, abort = 3, retry = 4, ignore = 5, yes = 6, no = 7 };

// The title of message and input boxes shown without one.
void set_app_title(const std::string& title);
const std::string& app_title();

// Gives the desktop Traditional Chinese: the toolkit's own texts (the
// standard buttons, the file, print and colour dialogs, the calendar) from
// the installed translations, and a Chinese (Taiwan) locale for the widgets'
// month and day names. The program's own number texts stay locale-free.
// False when the translation file is not installed (the texts stay English).
bool use_chinese_desktop();

// A message box; returns the button pressed. An empty title shows the
// application's title. Closing the box answers Cancel where there is one,
// else the last button. default_button is the place (1, 2 or 3) of the
// button that Enter presses.
Button message_box(const std::string& text, Buttons buttons = Buttons::ok, Icon icon = Icon::none,
                   const std::string& title = {}, int default_button = 1);

// An input box: the typed text, or the empty text when cancelled.
std::string input_box(const std::string& prompt, const std::string& title = {}, const std::string& default_text = {});

std::optional<Color> choose_color(Color initial = colors::black);
std::optional<FontSpec> choose_font(const FontSpec& initial);

// The printer chosen in the printer dialog: its settings apply to every
// printout. No name and no file: the desktop's default printer.
struct PageMargins {
    double left = 0, top = 0, right = 0, bottom = 0;  // millimetres
};
struct PrinterSetup {
    int copies = 1;
    bool landscape = false;
    std::string printer_name = {};  // a printer of the desktop
    std::string output_file = {};   // printing to a PDF file instead
    // The paper by its size key ("A4", "A5", "Letter", "A3"); empty: the
    // printer's default.
    std::string paper = {};
    std::optional<PageMargins> margins = {};  // none: the printer's default
};
// What the printer dialog was last answered with. A dialog answered on the
// desktop is kept whole (with the driver's own options, duplex and the like
// that PrinterSetup does not name) and every printout goes to it.
const PrinterSetup& printer();
// The printer dialog, showing the last choice: false when cancelled; OK
// makes the choice the printer of every printout.
bool choose_printer();

struct FileDialogSpec {
    bool save = false;
    std::string title;
    std::string folder;     // a system path
    std::string file_name;  // proposed name
    // Pairs of description and patterns: "Pictures|*.bmp;*.jpg|All|*.*".
    std::string filter;
};
// The chosen file's path, or nothing when cancelled.
std::optional<std::string> choose_file(const FileDialogSpec& spec);

// Prints on one page of the chosen printer (or into its PDF file), on its
// paper, orientation and margins, scaled to fill the page's printable area
// (its width, or its height where that leaves less room), the aspect kept:
// the part of a window's client area that its shown controls cover (the
// bounding box of those controls, drawn as lines and texts; the whole
// client area when none shows), or a canvas's persistent image (pixel for
// pixel). A PDF's text reads as the characters drawn. False when there is
// no such printer or printing failed; the caller tells the user. In tests a
// printout is recorded (a window as the part printed), and one to a file is
// also written.
// A printout to a file never replaces a file silently: the first printout
// after the printer dialog chose the file (the dialog asked about an older
// one) writes it; a later one that finds it there asks whether to replace it,
// to write beside it under the first free name "name(2).pdf", "name(3).pdf"
// ... (and then says where it went), or not to print. `why`, when given,
// receives why nothing was printed, in the user's words (no printer chosen
// and none on the desktop, the chosen printer gone, the file not writable),
// and stays empty when the user chose not to print.
bool print_form(Form& form, std::string* why = nullptr);
bool print_canvas(const Canvas& canvas, std::string* why = nullptr);
bool print_picture(const Picture& picture, const std::string& what, std::string* why = nullptr);

// Opens a page in the desktop's browser (the platform's desktop service);
// false when that failed. Tests record the address instead.
bool open_url(const std::string& url);

// Shows a window modally and returns when it has been hidden or unloaded.
void show_modal(Form& form);
// The same, with the characters typed for the window before it opened
// (key-press codes as Form_KeyPress gives them: 13 Enter, 8 Backspace, 27
// Esc, else the character): once it shows, they reach its focused control
// (the first control that takes the focus, when none has it yet) as key
// presses, in order, before any other key. Those that come after one that
// closed the window are dropped. Keys typed on while the desktop has not yet
// handed the window the keyboard go on to it too; the other windows take no
// mouse input and no close request meanwhile, as with any modal window.
void show_modal(Form& form, const std::vector<int>& typed_ahead);

namespace test {

using FailureReporter = std::function<void(const std::string& what)>;
// Switches to scripted mode for the rest of the process.
void enable(FailureReporter report);
bool enabled();
// Reports scripted answers left unused (when asked to), then forgets all
// scripts and records.
void reset(bool report_unused = true);
// Unloads every window without asking them (between tests).
void destroy_all_forms();
// The window a message box or another dialog would open over now, or
// nullptr (the desktop places it).
Form* dialog_owner();

void answer_next_message(Button b);
void answer_next_input(const std::string& text);  // empty: Cancel
void answer_next_color(std::optional<Color> c);
void answer_next_font(std::optional<FontSpec> f);
void answer_next_printer(std::optional<PrinterSetup> p);  // nothing: Cancel
// Whether the desktop has a printer of its own (the default printer a
// printout goes to before any printer dialog); yes until reset.
void set_desktop_printer(bool there);
void answer_next_file(std::optional<std::string> path);
// The next modal showing of that window runs the script, which drives the
// window and must close it (unload or hide).
void on_modal(const std::string& form_name, std::function<void(Form&)> script);

struct Message {
    std::string text;
    std::string title;
    Buttons buttons;
    Icon icon;
    Button answer;
    Button default_button = Button::ok;
};
struct Input {
    std::string prompt;
    std::string title;
    std::string default_text;
    std::string answer;
};
struct Printout {
    std::string what;  // the window or canvas name
    Picture image;
    PrinterSetup setup;
};
const std::vector<Message>& messages();
const std::vector<Input>& inputs();
const std::vector<std::string>& modal_windows();  // names, in order
const std::vector<Printout>& printouts();
const std::vector<std::string>& opened_urls();
// "color", "font", "printer", "file" as they were shown.
const std::vector<std::string>& dialogs();
// The texts of the buttons a message box of that kind shows, in order, as
// the real box is built (without showing it).
std::vector<std::string> message_box_button_texts(Buttons b);

}  // namespace test
}  // namespace ui
