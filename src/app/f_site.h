#pragma once
// The home-page launcher: shows the system's home page in the desktop's
// browser. It opens minimized, does its work on its timer's first tick and
// closes.

#include <string>

#include "ui/form.h"
#include "ui/timer.h"

namespace app {

// The home-page address: record 1 of homepage.inf in the data folder, or
// kDefaultHomePage when the file holds none.
inline constexpr const char* kHomePageFile = "homepage.inf";
inline constexpr const char* kDefaultHomePage = "https://www.tovek.com.tw/";
std::string home_page_address();

class F_site : public ui::Form {
public:
    F_site();
    ui::Timer Timer1{*this, "Timer1", 300, false};

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
};

}  // namespace app
