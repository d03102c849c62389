#pragma once
// The code palette of a script editor: one command button per code of the
// language (named C_op(code)), on the pages of a tabbed panel, each page's
// buttons in the order of its list, row by row in a fixed number of columns
// of equal width. A click hands the button's code to the editor, which asks
// the builder of that code for its token. The codes, the pages and their
// titles, the columns, the button height, the source of changing captions
// (the variables' names) and what a click does are the editor's; so are any
// other widgets (a page of its own after the code pages, buttons elsewhere).

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace ui {

struct CodeButton {
    int code;
    const char* caption;  // exact, inner blanks included
};

struct CodePage {
    const char* caption;  // the page's tab
    std::span<const CodeButton> buttons;
};

// The caption a button of a code shows now, or nothing to keep its own.
using CodeCaption = std::function<std::optional<std::string>(int code)>;

// A list of code buttons, button k (from 0) placed at place(k) in `area`.
class CodeButtons {
public:
    CodeButtons(Container& area, std::span<const CodeButton> buttons, const std::function<Rect(int k)>& place,
                std::function<void(int code)> click);
    // The button of a code, or null.
    CommandButton* C_op(int code) const;
    // Each button whose code `caption_of` gives a caption takes it.
    void show_captions(const CodeCaption& caption_of);

private:
    std::span<const CodeButton> codes_;
    std::vector<std::unique_ptr<CommandButton>> buttons_;
};

// How the buttons stand on a page `width` twips wide: `columns` buttons of
// equal width a row, each `button_height` high, 30 twips in from the page's
// corner (60 twips of the width are left on either side).
struct CodeGrid {
    double width;
    int columns;
    double button_height;
};

// The code pages on the first pages of `tabs`, page p titled and filled from
// pages[p].
class CodePalette {
public:
    CodePalette(TabPanel& tabs, std::span<const CodePage> pages, const CodeGrid& grid,
                std::function<void(int code)> click);
    // The button of a code, or null.
    CommandButton* C_op(int code) const;
    // Each button whose code `caption_of` gives a caption takes it.
    void show_captions(const CodeCaption& caption_of);

private:
    std::vector<std::unique_ptr<CodeButtons>> pages_;
};

}  // namespace ui
