#pragma once
// The disclaimer window: the disclaimer text of anno.txt and the check box
// that decides whether the start-up shows it (anno.inf, "ON" or "OFF").

#include <optional>

#include "ui/controls.h"
#include "ui/form.h"

namespace app {

// The setting of anno.inf: true for "ON", false for any other text; nothing
// when the file cannot be read (the start-up then shows the disclaimer).
std::optional<bool> anno_setting();

class F_anno : public ui::Form {
public:
    F_anno();

    ui::RichTextBox RTB_1{*this, "RTB_1", {120, 120, 9015, 6375}};
    ui::CheckBox Chk_anno{*this, "Chk_anno", "每次啟動系統時，自動顯示本聲明。", {120, 6540, 3615, 255}};
    ui::CommandButton C_exit{*this, "C_exit", "關閉視窗", {7560, 6540, 1575, 315}};

protected:
    void Form_Load() override;

private:
    void Chk_anno_Click();
    void C_exit_Click() { unload(); }
    bool loading_ = false;
};

}  // namespace app
