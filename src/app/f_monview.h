#pragma once
// The date picker: a month calendar opening at the month of picker_start
// (the day of the field it was opened for), or on today without one. A click on a day puts
// the day into picked_date in the screen form ("941227", "1070625") and
// closes the window; closing it any other way leaves picked_date empty.
// Callers turn a picked day into a date_key with common::picked_to_date_key.

#include <chrono>
#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace app {

class F_monview : public ui::Form {
public:
    F_monview();

    ui::MonthCalendar MV1{*this, "MV1", {0, 0, 4200, 3000}};

protected:
    void Form_Load() override;

private:
    void MV1_DateClick(std::chrono::year_month_day day);
};

// A day picked for a date button: the screen form and its date_key.
struct PickedDay {
    std::string text;
    std::string key;
};
// Shows the picker at the month of `start` (a day in the screen form, or
// empty for today); nothing when it was closed without a day.
std::optional<PickedDay> pick_day(const std::string& start = {});

}  // namespace app
