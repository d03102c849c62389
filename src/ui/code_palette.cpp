#include "ui/code_palette.h"

namespace ui {

CodeButtons::CodeButtons(Container& area, std::span<const CodeButton> buttons, const std::function<Rect(int k)>& place,
                         std::function<void(int code)> click)
    : codes_(buttons) {
    int k = 0;
    for (const CodeButton& b : buttons) {
        auto button =
            std::make_unique<CommandButton>(area, "C_op(" + std::to_string(b.code) + ")", b.caption, place(k++));
        button->on_click = [click, code = b.code] { click(code); };
        buttons_.push_back(std::move(button));
    }
}

CommandButton* CodeButtons::C_op(int code) const {
    for (std::size_t k = 0; k < codes_.size(); ++k)
        if (codes_[k].code == code) return buttons_[k].get();
    return nullptr;
}

void CodeButtons::show_captions(const CodeCaption& caption_of) {
    for (std::size_t k = 0; k < codes_.size(); ++k)
        if (const auto caption = caption_of(codes_[k].code)) buttons_[k]->set_caption(*caption);
}

CodePalette::CodePalette(TabPanel& tabs, std::span<const CodePage> pages, const CodeGrid& grid,
                         std::function<void(int code)> click) {
    const double button_width = (grid.width - 120) / grid.columns;
    const auto place = [button_width, grid](int k) {
        return Rect{30 + (k % grid.columns) * button_width, 30 + (k / grid.columns) * grid.button_height, button_width,
                    grid.button_height};
    };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        tabs.set_tab_caption(static_cast<int>(p), pages[p].caption);
        pages_.push_back(std::make_unique<CodeButtons>(tabs.page(static_cast<int>(p)), pages[p].buttons, place, click));
    }
}

CommandButton* CodePalette::C_op(int code) const {
    for (const auto& page : pages_)
        if (CommandButton* b = page->C_op(code)) return b;
    return nullptr;
}

void CodePalette::show_captions(const CodeCaption& caption_of) {
    for (const auto& page : pages_) page->show_captions(caption_of);
}

}  // namespace ui
