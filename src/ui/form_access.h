#pragma once
// Internal to the toolkit: what the controls, timers and menus reach of a
// form beyond its public face.

#include "ui/form.h"

class QMenuBar;
class QWidget;
class QEventLoop;

namespace ui::detail {

class FormAccess {
public:
    static void enter(Form& f) { ++f.busy_; }
    static void leave(Form& f);
    static bool unloaded(const Form& f) { return f.unloaded_; }
    static int busy(const Form& f) { return f.busy_; }
    static void fire_activation(Form& f, bool on) {
        if (on) f.Form_Activate();
        else f.Form_Deactivate();
    }
    static bool query_unload(Form& f) { return f.query_unload_steps(); }
    static bool unload_no_query(Form& f) { return f.unload_impl(false); }
    static void key_down(Form& f, int& code, int shift);
    static void key_up(Form& f, int& code, int shift);
    static void key_press(Form& f, int& ascii);
    static void mouse(Form& f, int kind, int button, int shift, double x, double y);  // 0 down 1 move 2 up
    static void click(Form& f, bool dbl);
    static void resized(Form& f);
    static void activated(Form& f, bool on);
    static bool close_requested(Form& f);  // the window's close box: true when it may close
    static int& modal_depth(Form& f) { return f.modal_depth_; }
    static QEventLoop*& modal_loop(Form& f) { return f.modal_loop_; }
    static void detach_mdi(Form& f) { f.mdi_ = nullptr; }
    static void register_timer(Form& f, Timer* t);
    static void unregister_timer(Form& f, Timer* t);
    static QMenuBar* menu_bar(Form& f);
    static void attach_tool_bar(Form& f, QWidget* bar);
};

// Held while a handler of the form runs; the form is not destroyed meanwhile.
class Busy {
public:
    explicit Busy(Form& f) : f_(f) { FormAccess::enter(f_); }
    ~Busy() { FormAccess::leave(f_); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    Form& f_;
};

// Sets the active window (raising Form_Deactivate and Form_Activate).
void set_active_form(Form* f);
// A form is being destroyed: forget it wherever it is remembered.
void forget_form(Form* f);

}  // namespace ui::detail
