#pragma once
// The debug window: a small translucent topmost panel of twenty text lines
// in which the chart window shows a strategy program's debug output. Its
// users place it, set the lines (L_txt[0] at the top) and show it.

#include <array>
#include <memory>

#include "ui/controls.h"
#include "ui/form.h"

namespace app {

class F_debug : public ui::Form {
public:
    static constexpr int kLines = 20;
    static constexpr int kOpacity = 176;  // of 255

    F_debug();

    std::array<std::unique_ptr<ui::Label>, kLines> L_txt;

protected:
    void Form_Load() override;
};

}  // namespace app
