#pragma once
// The manual launcher: shows the operation manual (help_cd\index.htm in the
// data drive's root) in the desktop's browser. It opens minimized, does its
// work on its timer's first tick and closes.

#include "ui/form.h"
#include "ui/timer.h"

namespace app {

// Shown when the browser was found but could not be started.
inline constexpr const char* kNoBrowserStart = "無法啟動瀏覽器!!";

class F_book : public ui::Form {
public:
    F_book();
    ui::Timer Timer1{*this, "Timer1", 300, false};

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
};

}  // namespace app
