// The stock sources of the pickers: concept groups, the class rules,
// list files, find_stk, and the shared source panel switching between them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/stock_source_panel.h"
#include "app/stock_sources.h"
#include "app_fixture.h"
#include "common/stock_list_file.h"

namespace {

using Strings = std::vector<std::string>;

class StockSources : public app_test::AppTest {
protected:
    StockSources() {
        // Table order is insertion order; it differs from code order on purpose.
        struct Row {
            const char* code;
            const char* name;
            int market;
        } rows[] = {
            {"1102", "亞泥", 1},  {"1101", "台泥", 1},   {"0050", "元大台灣50", 1}, {"000", "加權指數", 0},
            {"001", "水泥類", 0}, {"2330", "台積電", 1}, {"6488", "環球晶", 2},     {"301", "期貨301", 0},
            {"222", "台指期", 0}, {"212", "期貨212", 0}, {"201", "期貨201", 0},     {"920", "日經", 0},
            {"901", "道瓊", 0},   {"11A", "怪碼", 1},    {"9901", "台_灣", 1},
        };
        for (const Row& r : rows) folder.add_stock(r.code, r.name, r.market);
        for (const char* cls : {"00", "11", "FE", "FS", "PT", "--", "1A", "ZZ"})
            folder.insert(db::Database::user, "class_def", {{"cls_no", cls}, {"cls_name", std::string("類") + cls}});
        for (const char* m : {"2330", "9999", "1101"})
            folder.insert(db::Database::user, "concept", {{"cept_name", "晶圓"}, {"stk_no", m}});
        folder.insert(db::Database::user, "concept", {{"cept_name", "水泥"}, {"stk_no", "1102"}});
    }
};

TEST_F(StockSources, ClassRulesTurnAClassIntoStocks) {
    struct Case {
        const char* cls;
        Strings stocks;
    } cases[] = {
        {"00", {"0050  元大台灣50"}},
        {"11", {"1102  亞泥", "1101  台泥"}},
        {"FE", {"201  期貨201", "212  期貨212", "222  台指期", "301  期貨301"}},
        {"FS", {"901  道瓊", "920  日經"}},
        {"PT", {"000  加權指數", "001  水泥類"}},
        {"--",
         {"0050  元大台灣50", "1101  台泥", "1102  亞泥", "11A  怪碼", "2330  台積電", "6488  環球晶", "9901  台_灣"}},
        {"1A", {}},
        {"ZZ", {}},
        {"11  類11", {"1102  亞泥", "1101  台泥"}},  // a whole class row: its first two characters
    };
    for (const Case& c : cases) EXPECT_EQ(app::class_stocks(c.cls), c.stocks) << c.cls;

    Strings fe = app::special_class_codes("FE");
    ASSERT_EQ(fe.size(), 91u);
    EXPECT_EQ(fe[0], "201");
    EXPECT_EQ(fe[11], "212");
    EXPECT_EQ(fe[12], "222");
    EXPECT_EQ(fe[13], "301");
    EXPECT_EQ(fe[90], "888");
}

TEST_F(StockSources, GroupsClassRowsAndMembers) {
    EXPECT_EQ(app::concept_groups(), (Strings{"晶圓", "水泥"}));
    EXPECT_EQ(app::concept_members("晶圓"), (Strings{"2330  台積電", "9999  ", "1101  台泥"}));
    EXPECT_EQ(app::concept_members("無此族群"), Strings{});
    Strings rows = app::class_rows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], "00  類00");
}

TEST_F(StockSources, FindStkByCodeOrPartOfTheName) {
    struct Case {
        const char* text;
        const char* found;  // nullptr: nothing
    } cases[] = {
        {"2330", "2330  台積電"}, {"000", "000  加權指數"},
        {"積", "2330  台積電"},   {"泥", "1102  亞泥"},  // the first row in table order
        {"_", "9901  台_灣"},                            // "_" matches only itself
        {"%", nullptr},           {"", nullptr},
        {"9999", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<app::FoundStock> f = app::find_stk(c.text);
        if (c.found) {
            ASSERT_TRUE(f) << c.text;
            EXPECT_EQ(f->text(), c.found) << c.text;
        } else {
            EXPECT_FALSE(f) << c.text;
        }
    }
}

// A window holding the panel's controls, as a picker does.
class F_panel_host : public ui::Form {
public:
    F_panel_host() : ui::Form("F_panel_host") { panel.connect(); }
    ui::ListBox List1{*this, "List1", {120, 120, 2000, 1500}};
    ui::ListBox List2{*this, "List2", {120, 1700, 2000, 1500}};
    ui::FileList File1{*this, "File1", {120, 3300, 2000, 1500}};
    ui::ComboBox Combo1{*this, "Combo1", {120, 4900, 2000, 300}, ui::ComboStyle::dropdown_list};
    ui::ListBox List3{*this, "List3", {2300, 120, 2000, 4000}, ui::MultiSelect::simple};
    ui::TextBox Text1{*this, "Text1", {2300, 4200, 2000, 300}};
    ui::CommandButton C_delete{*this, "C_delete", "刪除自選股", {2300, 4600, 1200, 375}};
    ui::CommandButton C_del_concept{*this, "C_del_concept", "刪除概念股", {3600, 4600, 1200, 375}};
    app::StockSourcePanel panel{{List1, List2, File1, Combo1, List3, Text1, C_delete, &C_del_concept}};

protected:
    void Form_Load() override { panel.load(); }
};

Strings items(const ui::ListBox& l) {
    Strings out;
    for (int i = 0; i < l.list_count(); ++i) out.push_back(l.list(i));
    return out;
}

TEST_F(StockSources, PanelKeepsOneSourceChosenAndDeletesListFiles) {
    common::write_stock_list(folder.file("mine.stk").string(), {"2330  台積電", "8888 不在名單"});
    common::write_stock_list(folder.file("rep.sel").string(), {"1101 台泥"});
    ui::register_form<F_panel_host>("F_panel_host");
    auto& w = static_cast<F_panel_host&>(ui::show_form("F_panel_host"));

    EXPECT_EQ(w.Combo1.text(), "STK (*.stk)");
    ASSERT_EQ(w.File1.list_count(), 1);
    EXPECT_FALSE(w.C_delete.enabled());
    EXPECT_FALSE(w.C_del_concept.enabled());

    ui::test::choose(w.List1, 0);
    EXPECT_EQ(items(w.List3), (Strings{"2330  台積電", "9999  ", "1101  台泥"}));
    EXPECT_TRUE(w.C_del_concept.enabled());

    ui::test::choose(w.List2, 1);  // class 11
    EXPECT_EQ(w.List1.list_index(), -1);
    EXPECT_EQ(items(w.List3), (Strings{"1102  亞泥", "1101  台泥"}));
    EXPECT_FALSE(w.C_del_concept.enabled());

    ui::test::choose(w.File1, 0);
    EXPECT_EQ(w.List1.list_index(), -1);
    EXPECT_EQ(w.List2.list_index(), -1);
    EXPECT_EQ(items(w.List3), (Strings{"2330  台積電", "8888 不在名單"}));  // shown as stored
    EXPECT_TRUE(w.C_delete.enabled());

    ui::test::choose(w.Combo1, 0);  // All: both kinds listed
    EXPECT_EQ(w.File1.list_count(), 2);

    ui::test::choose(w.File1, 0);
    ASSERT_EQ(w.File1.file_name(), "mine.stk");
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(w.C_delete);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "是否刪除自選股mine.stk?");
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_FALSE(std::filesystem::exists(folder.file("mine.stk")));
    EXPECT_EQ(w.File1.list_count(), 1);
    EXPECT_FALSE(w.C_delete.enabled());
}

}  // namespace
