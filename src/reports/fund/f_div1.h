#pragma once
// The ex-dividend preview launcher F_div1 ("除權息預告表"): takes today's date
// when it opens, and on its timer's first tick opens the exchange's preview
// report of that day in the browser and closes itself. Without a browser it
// shows "無IE瀏覽器，無法使用本功能!!" and closes at once.

#include <string>

#include "ui/form.h"
#include "ui/timer.h"

namespace reports::fund {

class F_div1 : public ui::Form {
public:
    F_div1();

    ui::Timer Timer1{*this, "Timer1", 30, false};

    // The day the window opened on ("102/05/30", "201305"); the address is
    // built from them, not from the day of the tick.
    std::string preview_date;
    std::string preview_month;

    void Timer1_Timer();

protected:
    void Form_Load() override;
};

}  // namespace reports::fund
