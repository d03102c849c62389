// The code palette the script editors share: buttons of codes on tab pages,
// row by row in the grid's columns, a click handing on the code, captions
// taken from the editor's source.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/code_palette.h"
#include "ui_support/harness.h"

namespace {

constexpr ui::CodeButton kFirst[] = {{7, "甲"}, {3, "乙"}, {5, "丙"}};
constexpr ui::CodeButton kSecond[] = {{100, "Va"}, {101, "Vb"}};
constexpr ui::CodePage kPages[] = {{"運算", kFirst}, {"變數", kSecond}};

class F_pal : public ui::Form {
public:
    F_pal() : ui::Form("F_pal") { set_client_size(4000, 3000); }
    // Two code pages and one page of the window's own.
    ui::TabPanel tabs{*this, "tabs", 3, {0, 0, 3120, 2400}};
    std::vector<int> clicked;
    ui::CodePalette palette{tabs, kPages, {3120, 2, 300}, [this](int code) { clicked.push_back(code); }};
};

class CodePaletteTest : public ui::test::WindowTest {
protected:
    void SetUp() override {
        ui::register_form<F_pal>("F_pal");
        f = &ui::form<F_pal>();
        f->show();
    }
    F_pal* f = nullptr;
};

}  // namespace

TEST_F(CodePaletteTest, ButtonsStandInTheGridOfTheirPageAndHandOnTheirCode) {
    EXPECT_EQ(f->tabs.tab_caption(0), "運算");
    EXPECT_EQ(f->tabs.tab_caption(1), "變數");
    EXPECT_EQ(f->tabs.tab_caption(2), "Tab 2");  // the window's own page is left alone
    // In the list's order, two a row, each (3120 - 120) / 2 twips wide.
    const std::vector<std::vector<double>> rects = {{30, 30}, {1530, 30}, {30, 330}};
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const ui::CommandButton* b = f->palette.C_op(kFirst[k].code);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->caption(), kFirst[k].caption);
        EXPECT_EQ(b->name(), "C_op(" + std::to_string(kFirst[k].code) + ")");
        EXPECT_DOUBLE_EQ(b->left(), rects[k][0]);
        EXPECT_DOUBLE_EQ(b->top(), rects[k][1]);
        EXPECT_DOUBLE_EQ(b->width(), 1500);
        EXPECT_DOUBLE_EQ(b->height(), 300);
    }
    EXPECT_EQ(f->palette.C_op(4), nullptr);

    f->tabs.set_tab(1);
    ui::test::click(*f->palette.C_op(101));
    f->tabs.set_tab(0);
    ui::test::click(*f->palette.C_op(3));
    EXPECT_EQ(f->clicked, (std::vector<int>{101, 3}));
}

TEST_F(CodePaletteTest, OnlyTheCodesTheSourceNamesTakeANewCaption) {
    f->palette.show_captions([](int code) -> std::optional<std::string> {
        if (code == 101 || code == 5) return "N" + std::to_string(code);
        return std::nullopt;
    });
    EXPECT_EQ(f->palette.C_op(100)->caption(), "Va");
    EXPECT_EQ(f->palette.C_op(101)->caption(), "N101");
    EXPECT_EQ(f->palette.C_op(5)->caption(), "N5");
    EXPECT_EQ(f->palette.C_op(7)->caption(), "甲");
}
