#pragma once
// Menus and the toolbar.
//
//     ui::Menu m1{*this, "m1", "看盤室(&A)"};           // a menu of the menu bar
//     ui::Menu m11{m1, "m11", "看盤系統"};              // an item of m1
//     m11.on_click = [this] { m11_Click(); };
//
// A caption of "-" makes a separator. An item that gets items of its own
// becomes a sub-menu. Hidden menus and items stay defined (their click still
// runs through click()).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"

class QMenu;
class QAction;
class QToolBar;

namespace ui {

class Form;

class Menu {
public:
    Menu(Form& form, std::string name, const std::string& caption);
    Menu(Menu& parent, std::string name, const std::string& caption);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::string& name() const { return name_; }
    std::string caption() const;
    void set_caption(const std::string& c);
    bool visible() const;
    void set_visible(bool on);
    bool enabled() const;
    void set_enabled(bool on);
    bool checked() const;
    void set_checked(bool on);
    bool is_separator() const { return separator_; }

    // Runs the item's command, as choosing it does.
    void click();
    // This top menu lists the main frame's open document windows below its
    // items; choosing one activates it.
    void set_window_list(bool on);
    // Shows this menu as a pop-up menu at the mouse pointer.
    void popup();

    const std::vector<Menu*>& items() const { return items_; }
    QAction* action() const { return action_; }

    std::function<void()> on_click;

private:
    QMenu* ensure_submenu();
    Form* form_;
    Menu* parent_ = nullptr;
    std::string name_;
    bool separator_ = false;
    QAction* action_ = nullptr;
    QMenu* submenu_ = nullptr;
    std::vector<Menu*> items_;
};

enum class ToolButtonStyle { normal = 0, check = 1, separator = 3 };

class Toolbar;

class ToolbarButton {
public:
    int index() const { return index_; }  // from 1
    const std::string& key() const { return key_; }
    bool is_separator() const { return style_ == ToolButtonStyle::separator; }
    std::string tool_tip_text() const;
    void set_tool_tip_text(const std::string& t);
    bool enabled() const;
    void set_enabled(bool on);
    bool visible() const;
    void set_visible(bool on);
    // Pressed state of a check button.
    bool value() const;
    void set_value(bool on);
    void set_picture(const Picture& p);

private:
    friend class Toolbar;
    int index_ = 0;
    std::string key_;
    ToolButtonStyle style_ = ToolButtonStyle::normal;
    QAction* action_ = nullptr;
};

// A strip of picture buttons along the top of a window, addressed by their
// position from 1. It is also a container: controls placed on it (the lamp
// row) stand at twips from its top-left corner.
class Toolbar : public Control, public Container {
public:
    Toolbar(Form& form, std::string name);
    ~Toolbar() override;

    int add_button(const std::string& key, const std::string& tool_tip, const Picture& pic = {},
                   ToolButtonStyle style = ToolButtonStyle::normal);
    int add_separator();
    int button_count() const { return int(buttons_.size()); }
    ToolbarButton& button(int index);  // from 1; throws std::out_of_range
    // Presses the button, as the user's click (nothing for a separator or a
    // disabled button).
    void click_button(int index);
    void set_button_size(int width_px, int height_px);

    std::function<void(int index)> on_button_click;

    QWidget* client_widget() const override;
    Form& owner_form() override { return form(); }

private:
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

}  // namespace ui
