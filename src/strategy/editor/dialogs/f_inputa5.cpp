#include "strategy/editor/dialogs/f_inputa5.h"

#include <algorithm>
#include <array>

#include "common/dialog_protocol.h"
#include "common/format.h"

namespace strategy::dialogs {

namespace {

constexpr int kFirstNameBox = 26;  // boxes from here on hold custom names
constexpr double kTop = 480;
constexpr double kRowHeight = 300;
constexpr double kMargin = 60;
constexpr std::array<double, 7> kColumnLeft = {0, 975, 1950, 3900, 5850, 7800, 9750};
constexpr std::array<double, 7> kColumnWidth = {975, 975, 1950, 1950, 1950, 1950, 1950};
constexpr double kButtonWidth = 720;
constexpr double kButtonsSpan = 1755;  // C_ok's left edge to C_cancle's right edge
constexpr double kButtonTop = kTop + F_inputA5::kBoxesPerColumn * kRowHeight + 120;
constexpr double kHeight = kButtonTop + 495;

// The window's width for that many entries: the columns they fill, at least three.
double width_for(int count) {
    const int columns = std::max(3, (count + F_inputA5::kBoxesPerColumn - 1) / F_inputA5::kBoxesPerColumn);
    return kColumnLeft[static_cast<std::size_t>(columns - 1)] + kColumnWidth[static_cast<std::size_t>(columns - 1)];
}

}  // namespace

F_inputA5::F_inputA5() : ParamDialog("F_inputA5", width_for(kFirstNameBox), kHeight) {
    for (int i = 0; i < kBoxCount; ++i) {
        const auto col = static_cast<std::size_t>(i / kBoxesPerColumn);
        const double top = kTop + (i % kBoxesPerColumn) * kRowHeight;
        boxes_.push_back(std::make_unique<ui::CheckBox>(
            *this, "Chk_var(" + std::to_string(i) + ")", "",
            ui::Rect{kColumnLeft[col] + kMargin, top, kColumnWidth[col] - kMargin, kRowHeight - 45}));
        boxes_.back()->set_enabled(i < kFirstNameBox);
        dlg_enter_esc(*boxes_.back());
    }
}

void F_inputA5::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    L_title.set_caption(d.dlg_title);
    entries_ = choice_entries(d.dlg_spec);
    if (entries_.size() > kBoxCount) entries_.resize(kBoxCount);
    for (std::size_t i = 0; i < entries_.size(); ++i) boxes_[i]->set_caption(entries_[i]);
    for (const std::string& name : custom_name_entries(d.dlg_result)) {
        if (entries_.size() >= kBoxCount) break;
        entries_.push_back(name + "#");
        ui::CheckBox& box = *boxes_[entries_.size() - 1];
        box.set_caption(entries_.back());
        box.set_enabled(true);
    }

    const double width = width_for(entry_count());
    set_client_size(width, kHeight);
    for (auto& box : boxes_) box->set_visible(box->left() < width);
    L_title.move(kMargin, 120, width - 2 * kMargin, 255);
    const double ok_left = (width - kButtonsSpan) / 2;
    C_ok.move(ok_left, kButtonTop, kButtonWidth, 375);
    C_cancle.move(ok_left + 1035, kButtonTop, kButtonWidth, 375);

    d.dlg_result.clear();
    d.dlg_params[1].clear();
}

void F_inputA5::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    for (int i = 0; i < entry_count(); ++i) {
        if (!Chk_var(i).checked()) continue;
        if (i < kFirstNameBox) {
            d.dlg_result += common::format_number(i, "00");
        } else {
            d.dlg_result += "##";
            d.dlg_params[1] += Chk_var(i).caption();
        }
    }
    unload();
}

}  // namespace strategy::dialogs
