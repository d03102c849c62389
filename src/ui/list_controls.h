#pragma once
// List boxes, combo boxes and the drive, folder and file lists.
//
// Items are numbered from 0; list_index -1 means no current item. Setting
// list_index from code raises on_click, as a click does.

#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

enum class MultiSelect { none = 0, simple = 1, extended = 2 };

class ListBox : public Control {
public:
    ListBox(Container& parent, std::string name, const Rect& r = {}, MultiSelect multi = MultiSelect::none,
            bool sorted = false);

    // Adds an item (at index, or at the end / in sorted place for -1); returns
    // its index.
    int add_item(const std::string& text, int index = -1);
    void remove_item(int index);
    void clear();
    int list_count() const;
    std::string list(int index) const;
    void set_list(int index, const std::string& text);
    long item_data(int index) const;
    void set_item_data(int index, long data);
    int new_index() const { return new_index_; }  // index of the last added item

    int list_index() const;
    void set_list_index(int index);  // raises on_click
    std::string text() const;        // the current item's text, or empty
    bool selected(int index) const;
    void set_selected(int index, bool on);
    int sel_count() const;
    int top_index() const;
    void set_top_index(int index);
    // The item at a height inside the list (twips from its top), or -1.
    int index_at(double y) const;
    bool sorted() const { return sorted_; }
    MultiSelect multi_select() const { return multi_; }

    // on_click: the current item changed (or, with multi-select, an item was
    // clicked). on_dbl_click: an item was double-clicked.

private:
    MultiSelect multi_;
    bool sorted_;
    int new_index_ = -1;
    bool suppress_ = false;
    friend class ListEvents;
};

enum class ComboStyle { dropdown_combo = 0, simple_combo = 1, dropdown_list = 2 };

class ComboBox : public Control {
public:
    ComboBox(Container& parent, std::string name, const Rect& r = {}, ComboStyle style = ComboStyle::dropdown_combo,
             bool sorted = false);

    int add_item(const std::string& text, int index = -1);
    void remove_item(int index);
    void clear();
    int list_count() const;
    std::string list(int index) const;
    long item_data(int index) const;
    void set_item_data(int index, long data);
    int new_index() const { return new_index_; }

    int list_index() const;
    void set_list_index(int index);  // raises on_click
    // The shown text (the edit text of an editable combo).
    std::string text() const;
    // Sets the shown text; in a drop-down list only an item's text is taken
    // (it becomes the current item). Raises on_change for an editable combo.
    void set_text(const std::string& t);
    ComboStyle style() const { return style_; }

    // on_click: an item was chosen. on_change: the edit text was changed.
    std::function<void()> on_change;
    std::function<void()> on_dropdown;

private:
    ComboStyle style_;
    bool sorted_;
    int new_index_ = -1;
    bool suppress_ = false;
};

// The drives of the drive map ("c:", "d:" ...), as a drop-down list.
class DriveList : public Control {
public:
    DriveList(Container& parent, std::string name, const Rect& r = {});
    std::string drive() const;             // "c:"
    void set_drive(const std::string& d);  // raises on_change; false drive ignored
    void refresh();

    std::function<void()> on_change;
};

// The folders of one path: its parents and its sub-folders.
class FolderList : public Control {
public:
    FolderList(Container& parent, std::string name, const Rect& r = {});
    // The shown folder as a system path ("C:\tovek").
    std::string path() const { return path_; }
    void set_path(const std::string& p);  // raises on_change when it changes
    int list_count() const;
    std::string list(int index) const;  // full paths
    void refresh();

    std::function<void()> on_change;

private:
    std::string path_;
};

// The files of one folder that match a pattern ("*.stk;*.sel"), sorted by
// name; names compare without regard to case, as the system's file names do.
class FileList : public Control {
public:
    FileList(Container& parent, std::string name, const Rect& r = {});
    std::string path() const { return path_; }
    void set_path(const std::string& p);  // re-reads the list
    std::string pattern() const { return pattern_; }
    void set_pattern(const std::string& p);  // re-reads the list
    void refresh();
    int list_count() const;
    std::string list(int index) const;
    int list_index() const;
    void set_list_index(int index);  // raises on_click
    // The current file's name (without folder), or empty.
    std::string file_name() const;

    std::function<void()> on_path_change;
    std::function<void()> on_pattern_change;

private:
    std::string path_;
    std::string pattern_ = "*.*";
    bool suppress_ = false;
};

}  // namespace ui
