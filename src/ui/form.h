#pragma once
// Windows. Every window of the system is a class deriving from ui::Form,
// named as the window is named ("f_pan", "F_rep_1"), with its controls as
// members and its form events as overrides:
//
//     class F_rep_1 : public ui::Form {
//     public:
//         F_rep_1();                                  // builds the controls
//     protected:
//         void Form_Load() override;
//     private:
//         ui::CommandButton C_exit{*this, "C_exit", "離開", {2760, 9360, 735, 375}};
//         void C_exit_Click() { unload(); }
//     };
//     F_rep_1::F_rep_1() : ui::Form("F_rep_1", ui::FormKind::document) {
//         C_exit.on_click = [this] { C_exit_Click(); };
//     }
//
// Each window class is registered once by name (ui::register_form<F_pan>
// ("f_pan")); a class that serves many windows (the one report window behind
// "F_rep_1", "F_rep_2", ...) is registered under each of its names with
// ui::register_form_as, and those windows are opened by name only
// (ui::show_form("F_rep_1")). The registry keeps at most one instance per name, created and
// loaded (Form_Load) on first use and destroyed some time after unload(), so
// the next use starts a fresh window. Code after unload() in a handler of the
// same window may still use the window's members.
//
// Document windows live in the main frame's MDI area (when a main frame is
// loaded; otherwise they are shown as free windows); free-floating windows are
// top-level windows. Geometry is in twips.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"
#include "ui/types.h"

class QWidget;
class QMdiSubWindow;
class QEventLoop;

namespace ui {

class Timer;
class Menu;
namespace detail {
class FormAccess;
}

enum class FormKind { floating, document };
enum class WindowState { normal = 0, minimized = 1, maximized = 2 };
enum class BorderStyle { none = 0, fixed_single = 1, sizable = 2, fixed_dialog = 3, fixed_tool = 4, sizable_tool = 5 };

class Form : public Container {
public:
    explicit Form(std::string name, FormKind kind = FormKind::floating);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    FormKind kind() const { return kind_; }

    // Life. show() loads the window when needed (Form_Load), shows it
    // modeless and activates it; showing a shown window only activates it.
    // show_modal() returns when the window is hidden or unloaded (through
    // ui::show_modal, which tests script). unload() asks Form_QueryUnload and
    // Form_Unload (either may cancel: then it returns false), hides the window
    // and drops it from the registry.
    bool loaded() const { return loaded_ && !unloaded_; }
    void load();
    void show();
    void show_modal();
    void hide();
    bool unload();
    // What the window writes for the next start when it closes (its
    // settings files), from what it holds in memory: its Form_Unload runs
    // it, and save_windows_at_close() runs it for every loaded window when
    // the program must end without closing them. Shows nothing; gives the
    // files it could not write, each in the user's words.
    virtual std::vector<std::string> save_at_close() { return {}; }
    void activate();
    bool visible() const;
    // Shown, and, on the X11 desktop, its window still there: a window that
    // another program destroyed (a killed client window) is no longer on the
    // screen, whatever the toolkit still holds of it.
    bool still_on_screen() const;
    bool is_active() const;
    bool is_modal() const { return modal_depth_ > 0; }

    std::string caption() const;
    void set_caption(const std::string& c);

    // Outer frame in twips (screen, or the MDI area for a document window).
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void set_left(double v);
    void set_top(double v);
    void set_width(double v);
    void set_height(double v);
    void move(double left, double top);
    void move(double left, double top, double width, double height);
    // Client area in twips (the area controls are placed in).
    double client_width() const;
    double client_height() const;
    // For a document window this is also the least client it keeps (as
    // set_minimum_client_size below): its controls stand at fixed places.
    void set_client_size(double width, double height);
    // The client area the window's controls need: shown smaller than that
    // (maximized in a small frame, or shrunk to fit one), the window keeps
    // its client at this size and shows scroll bars to reach the rest. The
    // client follows the window's size above it. Not for a main frame.
    void set_minimum_client_size(double width, double height);
    // For a document window whose controls are placed from the frame's
    // size: its client is at least the frame's client area, whatever the
    // window's state, and follows that area's size. Smaller (restored from
    // maximized, or opened so) the window scrolls to the rest, and shows its
    // client's foot whole when its height cuts it: the lowest controls
    // stand in view, the top cut instead.
    void keep_client_at_frame_area();
    void center_on_screen();
    // A document window in its normal state moved, and shrunk where it is
    // larger, so that its whole frame lies inside the frame's client area;
    // a client cut so scrolls inside the window. Nothing for other windows,
    // minimized or maximized ones.
    void keep_in_frame();

    WindowState window_state() const;
    void set_window_state(WindowState s);
    void set_border_style(BorderStyle b);
    bool topmost() const { return topmost_; }
    void set_topmost(bool on);
    // Window opacity, 0 (invisible) to 255 (opaque).
    int opacity() const { return opacity_; }
    void set_opacity(int alpha);
    bool enabled() const;
    void set_enabled(bool on);

    Color back_color() const { return back_; }
    void set_back_color(Color c);
    // Background picture at the client area's top-left corner.
    const Picture& picture() const { return picture_; }
    void set_picture(const Picture& p);
    bool load_picture(const std::string& path);
    void clear_picture();

    // The form sees key events before the control that has the focus.
    bool key_preview() const { return key_preview_; }
    void set_key_preview(bool on) { key_preview_ = on; }

    // Image of the client area as it is now shown.
    Picture snapshot() const;

    // Container
    QWidget* client_widget() const override;
    Form& owner_form() override { return *this; }
    // The widget that is the window (inside its MDI sub-window for documents).
    QWidget* window_widget() const { return window_; }
    QMdiSubWindow* mdi_window() const { return mdi_; }

protected:
    // For the main frame: a form whose window and client widgets are given.
    struct CustomWidgets {
        QWidget* window;
        QWidget* client;
    };
    Form(std::string name, CustomWidgets widgets);

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(bool& cancel) { (void)cancel; }
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    virtual void Form_KeyDown(int& key_code, int shift) { (void)key_code, (void)shift; }
    virtual void Form_KeyUp(int& key_code, int shift) { (void)key_code, (void)shift; }
    virtual void Form_KeyPress(int& key_ascii) { (void)key_ascii; }
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int button, int shift, double x, double y) {
        (void)button, (void)shift, (void)x, (void)y;
    }
    virtual void Form_MouseMove(int button, int shift, double x, double y) {
        (void)button, (void)shift, (void)x, (void)y;
    }
    virtual void Form_MouseUp(int button, int shift, double x, double y) {
        (void)button, (void)shift, (void)x, (void)y;
    }

    // Steps of unload() that a main frame extends (its documents close first).
    virtual bool query_unload_steps();
    virtual bool unload_steps();

private:
    friend class detail::FormAccess;
    friend class Timer;
    friend class Menu;
    void init_window();
    void apply_window_flags();
    bool unload_impl(bool ask);
    bool awaits_frame() const;
    // The box the client is shown in: the client itself, or its scroller.
    QWidget* client_box() const;

    std::string name_;
    FormKind kind_;
    QWidget* window_ = nullptr;
    QWidget* client_ = nullptr;
    // Holds the client when it has a minimum size; nullptr before.
    QWidget* scroller_ = nullptr;
    QMdiSubWindow* mdi_ = nullptr;
    QEventLoop* modal_loop_ = nullptr;
    std::vector<Timer*> timers_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
    bool unloading_ = false;
    bool key_preview_ = false;
    bool topmost_ = false;
    // The state a document window is given while it is not shown: applied
    // when it is shown. Setting it on the hidden top-level widget would give
    // that widget a window-system window of its own, which keeps reporting
    // its old size after the widget moves into the frame and shrinks it
    // there.
    WindowState pending_state_ = WindowState::normal;
    bool client_at_frame_area_ = false;
    int opacity_ = 255;
    int busy_ = 0;
    int modal_depth_ = 0;
    Color back_ = colors::button_face;
    Picture picture_;
};

// ---- The registry of windows -------------------------------------------

using FormFactory = std::function<std::unique_ptr<Form>()>;
void register_form_factory(const std::string& name, std::type_index type, FormFactory factory, bool many_names = false);

template <class T>
void register_form(const std::string& name) {
    register_form_factory(name, typeid(T), [] { return std::unique_ptr<Form>(new T()); });
}

// One class under many names: each name gets its own factory, which builds
// the window that names itself so. Unless the class also has a name of its
// own (register_form), ui::form<T>() and ui::find_form<T>() refuse it
// (std::logic_error).
template <class T>
void register_form_as(const std::string& name, std::function<std::unique_ptr<T>()> make) {
    register_form_factory(
        name, typeid(T), [make = std::move(make)] { return std::unique_ptr<Form>(make()); },
        /*many_names=*/true);
}

bool is_form_registered(const std::string& name);
// The names of every registered window, in order.
std::vector<std::string> registered_form_names();
// The registered name of a window class; throws std::logic_error when the
// class was never registered, or serves many names and has none of its own.
const std::string& registered_form_name(std::type_index type);

// The loaded window of that name, or nullptr.
Form* find_form(const std::string& name);
bool is_form_loaded(const std::string& name);
// The window of that name, loaded when needed; throws std::out_of_range for
// a name that was never registered.
Form& load_form(const std::string& name);
Form& show_form(const std::string& name);
void show_form_modal(const std::string& name);
// With the characters typed for it before it opened (ui::show_modal).
void show_form_modal(const std::string& name, const std::vector<int>& typed_ahead);
// True when the window is not loaded afterwards (it was not, or it unloaded).
bool unload_form(const std::string& name);
// Unloads the named windows one after the other; a window that is not loaded
// is skipped.
void unload_forms(const std::vector<std::string>& names);
// Loaded windows, oldest first.
std::vector<Form*> loaded_forms();
// Runs save_at_close() of every loaded window, each on its own (one that
// fails does not keep the others from saving); returns what could not be
// saved. For an end of the program that closes no window.
std::vector<std::string> save_windows_at_close();
// Called each time windows that were unloaded have been destroyed, their
// controls with them: the program gives back what only they needed (caches
// they filled, heap they freed). One at a time; nullptr for none.
void set_after_windows_destroyed(std::function<void()> give_back);
// Called a moment after a window was made and loaded by its name (once for
// windows opened together), when its events have drawn it: the program gives
// back the heap its loading and first drawing freed. nullptr for none.
void set_after_window_opened(std::function<void()> give_back);
Form* active_form();
// Destroys every window the registry made, without asking them (documents
// before their frame). The program calls it before its application object
// goes: no window may outlive that object.
void destroy_all_forms();

template <class T>
T& form() {
    return static_cast<T&>(load_form(registered_form_name(typeid(T))));
}
template <class T>
T* find_form() {
    return static_cast<T*>(find_form(registered_form_name(typeid(T))));
}

namespace test {
// Builds each registered window (without loading it) at its design size and
// lists the controls whose text does not show whole ("F_x.Label1: text"),
// and the windows that could not be built ("F_x: why").
std::vector<std::string> unfitted_texts_of_registered_forms();
}  // namespace test

}  // namespace ui
