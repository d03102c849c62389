// What the desktop shows a user whatever the window: the standard buttons
// and dialogs in Chinese, check boxes and option buttons whose choice can be
// seen on the dark dialog backs, and title bars that can be painted all day.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/desktop_style.h"
#include "ui/main_frame.h"
#include "ui/menu.h"
#include "ui_support/harness.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated and not freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

TEST(ChineseDesktop, StandardButtonsAndLocaleAreTraditionalChinese) {
    ASSERT_TRUE(ui::use_chinese_desktop()) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(ui::test::message_box_button_texts(ui::Buttons::yes_no), (std::vector<std::string>{"是(&Y)", "否(&N)"}));
    EXPECT_EQ(ui::test::message_box_button_texts(ui::Buttons::ok_cancel), (std::vector<std::string>{"確定", "取消"}));
    EXPECT_EQ(QLocale().territory(), QLocale::Taiwan);
    // Numbers the program writes stay locale-free.
    EXPECT_EQ(QString::number(1234.5), "1234.5");
}

// Check boxes and option buttons on the darkest dialog backs in use.
class F_dark : public ui::Form {
public:
    explicit F_dark() : ui::Form("F_dark") {
        set_client_size(6000, 2000);
        set_back_color(ui::colors::black);
        for (ui::Control* c : std::initializer_list<ui::Control*>{&Check1, &Check2, &Option1, &Option2}) {
            c->set_back_color(c == &Check1 || c == &Option1 ? ui::colors::black : ui::RGB(0, 0, 192));
            c->set_fore_color(ui::colors::white);
        }
    }
    ui::CheckBox Check1{*this, "Check1", "EMA", {120, 120, 1500, 255}};
    ui::CheckBox Check2{*this, "Check2", "遞增", {120, 600, 1500, 255}};
    ui::OptionButton Option1{*this, "Option1", "週線", {2400, 120, 1500, 255}};
    ui::OptionButton Option2{*this, "Option2", "K線下方", {2400, 600, 1500, 255}};
};

class DarkBacks : public ui::test::WindowTest {};

// The indicator's square of a control as it is drawn now.
QImage indicator_of(ui::Control& c, bool radio) {
    auto* w = static_cast<QAbstractButton*>(c.widget());
    QStyleOptionButton o;
    o.initFrom(w);
    const QRect r =
        w->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &o, w);
    return w->grab().toImage().copy(r);
}

int lightness(QRgb c) { return qGray(c); }

TEST_F(DarkBacks, IndicatorIsALightBoxWithADarkMark) {
    ui::register_form<F_dark>("F_dark");
    auto& f = ui::form<F_dark>();
    f.show();
    struct Case {
        ui::Control* control;
        bool radio;
    };
    for (const Case& c :
         {Case{&f.Check1, false}, Case{&f.Check2, false}, Case{&f.Option1, true}, Case{&f.Option2, true}}) {
        const QImage off = indicator_of(*c.control, c.radio);
        ASSERT_FALSE(off.isNull()) << c.control->name();
        const QRgb centre_off = off.pixel(off.width() / 2, off.height() / 2);
        EXPECT_GT(lightness(centre_off), 200) << c.control->name() << " unticked is not light";
        if (c.radio) static_cast<ui::OptionButton*>(c.control)->set_value(true);
        else static_cast<ui::CheckBox*>(c.control)->set_value(1);
        const QImage on = indicator_of(*c.control, c.radio);
        int darkest = 255;
        for (int y = 0; y < on.height(); ++y)
            for (int x = on.width() / 4; x < on.width() * 3 / 4; ++x)
                darkest = std::min(darkest, lightness(on.pixel(x, y)));
        EXPECT_LT(darkest, 100) << c.control->name() << " ticked shows no dark mark";
    }
}

}  // namespace

namespace {

class F_narrow : public ui::Form {
public:
    F_narrow() : ui::Form("F_narrow") { set_client_size(4000, 1500); }
    ui::Label Label1{*this, "Label1", "每次掃描間隔秒", {120, 120, 1100, 255}};
    ui::CheckBox Check1{*this, "Check1", "主力庫存", {120, 500, 900, 255}};
    ui::Label Label2{*this, "Label2", "這段說明文字遠遠超過標籤的寬度而無法顯示", {120, 900, 900, 255}};
};

TEST_F(DarkBacks, TextsThatDoNotFitShowSmallerAndTheCheckListsTheRest) {
    ui::register_form<F_narrow>("F_narrow");
    auto& f = ui::form<F_narrow>();
    // A little too long: shown whole in a smaller font, the control's font unchanged.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&f.Label1, &f.Check1}) {
        EXPECT_TRUE(c->text_fits()) << c->name();
        EXPECT_LT(c->widget()->font().pointSizeF(), c->font().size) << c->name();
    }
    // Far too long: listed by the check over the registered windows.
    EXPECT_FALSE(f.Label2.text_fits());
    const auto unfitted = ui::test::unfitted_texts_of_registered_forms();
    EXPECT_NE(std::find(unfitted.begin(), unfitted.end(), "F_narrow.Label2: 這段說明文字遠遠超過標籤的寬度而無法顯示"),
              unfitted.end());
    EXPECT_EQ(std::count_if(unfitted.begin(), unfitted.end(),
                            [](const std::string& s) { return s.rfind("F_narrow.", 0) == 0; }),
              1);
}

// A bordered figure cell, right-aligned, one row high, as the revenue and
// report pages lay out their ten-digit figures.
class F_cells : public ui::Form {
public:
    F_cells() : ui::Form("F_cells") {
        set_client_size(6000, 2000);
        set_back_color(ui::colors::white);
        Label1.set_border(true);
        Label1.set_alignment(ui::Align::right);
        Label1.set_back_color(ui::colors::white);
        Label1.set_fore_color(ui::colors::black);
    }
    ui::Label Label1{*this, "Label1", "1,282,748,053", {120, 120, 1215, 270}};
};

// The columns of a label's picture that hold dark (text) pixels, first to last.
int inked_span(ui::Label& l) {
    const QImage img = l.widget()->grab().toImage();
    int first = -1, last = -1;
    for (int x = 2; x < img.width() - 2; ++x)
        for (int y = 2; y < img.height() - 2; ++y)
            if (qGray(img.pixel(x, y)) < 100) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(DarkBacks, ABorderedFigureShowsWholeOnOneLineAtEveryWidthItCanFit) {
    ui::register_form<F_cells>("F_cells");
    auto& f = ui::form<F_cells>();
    f.show();
    const QString text = QString::fromStdString(f.Label1.caption());
    QFont smallest = f.Label1.widget()->font();
    smallest.setPointSizeF(f.Label1.font().size * 0.7);
    const int need =
        QFontMetrics(smallest).horizontalAdvance(text) + QFontMetrics(smallest).horizontalAdvance('x') + 10;
    for (int px = need; px <= need + 60; px += 2) {
        f.Label1.set_width(px * 15.0);
        ASSERT_TRUE(f.Label1.text_fits()) << px;
        // Wrapped after "1," the cell would show a sliver of ink.
        const int whole = QFontMetrics(f.Label1.widget()->font()).horizontalAdvance(text);
        EXPECT_GE(inked_span(f.Label1), whole * 8 / 10) << px << " px wide";
    }
}

}  // namespace

namespace {

TEST_F(DarkBacks, FixedBordersHaveNoSizeBoxesAndTitleBarsStayOnTheScreen) {
    ui::register_form<F_narrow>("F_narrow");
    auto& f = ui::form<F_narrow>();
    f.set_border_style(ui::BorderStyle::fixed_single);
    const Qt::WindowFlags flags = f.window_widget()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    f.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    f.move(-300, -3000);
    EXPECT_GE(f.window_widget()->frameGeometry().top(), screen.top());
    f.move(600, 600);
    EXPECT_NEAR(f.left(), 600, 15);
    EXPECT_NEAR(f.top(), 600, 15);
}

}  // namespace

namespace {

// The bytes the program holds allocated now.
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class F_frame : public ui::MainFrame {
public:
    F_frame() : ui::MainFrame("F_frame") {}
    ui::Menu m1{*this, "m1", "看盤室(&A)"};
    ui::Menu m11{m1, "m11", "看盤系統"};
};
class F_page : public ui::Form {
public:
    F_page() : ui::Form("F_page", ui::FormKind::document) {}
};
class F_page_max : public ui::Form {
public:
    F_page_max() : ui::Form("F_page_max", ui::FormKind::document) { set_window_state(ui::WindowState::maximized); }
};

// A frame redrawn every second for a trading day: a document window's title
// bar, and the buttons of a maximized one in the menu bar, painted again and
// again hold no more memory than they did after the first paints (each paint
// used to leave a new entry of the toolkit's pixmap cache behind: over a
// kilobyte a paint, and a key for good once the cache was full).
TEST_F(DarkBacks, TitleBarsPaintedAgainAndAgainHoldNoMoreMemory) {
    ui::use_desktop_style();
    ui::register_form<F_frame>("F_frame");
    ui::register_form<F_page>("F_page");
    ui::register_form<F_page_max>("F_page_max");
    ui::Form& frame = ui::show_form("F_frame");
    frame.window_widget()->resize(640, 420);
    ui::show_form("F_page");
    ui::show_form("F_page_max");
    ui::do_events();
    ASSERT_EQ(ui::find_form("F_page_max")->window_state(), ui::WindowState::maximized);
    QWidget* window = frame.window_widget();
    auto paint = [window](int times) {
        for (int i = 0; i < times; ++i) window->grab();
    };
    paint(100);
    const std::size_t before = heap_in_use();
    paint(1000);
    const std::size_t after = heap_in_use();
    EXPECT_LT(after, before + 100 * 1024) << "held " << (after - before) / 1000 << " bytes more at each paint";
    // The style is installed once.
    const QStyle* style = QApplication::style();
    ui::use_desktop_style();
    EXPECT_EQ(QApplication::style(), style);
}

}  // namespace
