// What the screens say when a store is damaged: the file in drive form, what
// is wrong and what to do, in the program's words, in a message box or the
// title strip.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chart/chart_state.h"
#include "common/stock_list.h"
#include "screens/daily_watch/f_agiotage.h"
#include "screens/system_lists/f_signal.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

class ToldFailuresTest : public ui::test::WindowTest {
protected:
    void SetUp() override {
        screens::register_windows();
        common::stock_list() = common::StockList{};
        chart::chart_state() = chart::ChartState{};
        folder.add_day_bars("000", {{"B30301", 1, 1, 1, 1, 1}, {"B30304", 1, 1, 1, 1, 1}});
        folder.add_stock("2330", "台積電");
    }
    void TearDown() override {
        common::stock_list() = common::StockList{};
        chart::chart_state() = chart::ChartState{};
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(ToldFailuresTest, AStoreThatIsNoDatabaseIsToldInTheProgramsWords) {
    struct Case {
        const char* window;
        const char* store;
        // Opens the window and gives what it shows.
        std::function<std::string()> open;
    };
    const Case cases[] = {
        {"speculation index", "user.fan",
         [] {
             ui::test::answer_next_message(ui::Button::ok);
             auto& w = ui::form<screens::daily_watch::F_agiotage>();
             w.show();
             w.Timer1.tick();
             w.unload();
             return ui::test::messages().back().text;
         }},
        {"system lists", "user.fan",
         [] {
             auto& w = ui::form<screens::system_lists::F_signal>();
             w.show();
             std::string caption = w.caption();
             w.unload();
             return caption;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        test_support::make_no_database(folder.file(c.store));
        const std::string text = c.open();
        EXPECT_NE(text.find(std::string("資料庫 C:\\tovek\\") + c.store + " 無法開啟：檔案不是資料庫"),
                  std::string::npos)
            << text;
        EXPECT_EQ(test_support::foreign_words_in(text, folder.root()), "") << text;
    }
}

}  // namespace
