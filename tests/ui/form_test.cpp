// Windows: loading on first use, one instance per name, unloading with its
// questions, closing in a given order, the main frame's documents, modal
// windows and message boxes through the scripted dialog seam.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

// The toolkit's own way in for a key that may be a shortcut (its test
// library sends keys so).
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                  const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

std::vector<std::string> g_log;

// A window that notes its form events and can refuse to close.
class F_note : public ui::Form {
public:
    F_note() : F_note("F_note") {}
    explicit F_note(const std::string& name, ui::FormKind kind = ui::FormKind::floating) : ui::Form(name, kind) {
        C_exit.on_click = [this] {
            g_log.push_back(this->name() + ":C_exit_Click");
            unload();
            // The window's members stay usable after unload() in its own handler.
            g_log.push_back(this->name() + ":after unload " + C_exit.caption());
        };
    }
    bool refuse_query = false;
    bool refuse_unload = false;
    int loads = 0;
    ui::CommandButton C_exit{*this, "C_exit", "離開", {120, 120, 1000, 375}};
    ui::TextBox Text1{*this, "Text1", {120, 600, 2000, 300}};

protected:
    void Form_Load() override {
        ++loads;
        g_log.push_back(name() + ":Form_Load");
    }
    void Form_QueryUnload(bool& cancel) override {
        g_log.push_back(name() + ":Form_QueryUnload");
        cancel = refuse_query;
    }
    void Form_Unload(bool& cancel) override {
        g_log.push_back(name() + ":Form_Unload");
        cancel = refuse_unload;
    }
    void Form_Activate() override { g_log.push_back(name() + ":Form_Activate"); }
    void Form_KeyDown(int& key_code, int) override {
        g_log.push_back(name() + ":Form_KeyDown " + std::to_string(key_code));
        if (key_code == ui::keys::f2) key_code = 0;  // the form keeps F2 for itself
    }
};

struct F_a : F_note {
    F_a() : F_note("F_a") {}
};
struct F_b : F_note {
    F_b() : F_note("F_b") {}
};
struct F_doc : F_note {
    F_doc() : F_note("F_doc", ui::FormKind::document) {}
};
struct F_doc2 : F_note {
    F_doc2() : F_note("F_doc2", ui::FormKind::document) {}
};

// Document windows that ask for their size or state before they are shown.
struct F_doc_max : F_note {
    F_doc_max() : F_note("F_doc_max", ui::FormKind::document) { set_window_state(ui::WindowState::maximized); }
};
struct F_doc_sized : F_note {
    F_doc_sized() : F_note("F_doc_sized", ui::FormKind::document) { set_client_size(6000, 4500); }
};
struct F_doc_sized_max : F_note {
    F_doc_sized_max() : F_note("F_doc_sized_max", ui::FormKind::document) {
        set_client_size(9000, 6000);
        set_window_state(ui::WindowState::maximized);
    }
};

class Frame1 : public ui::MainFrame {
public:
    Frame1() : ui::MainFrame("Frame1") {}

protected:
    void Form_QueryUnload(bool&) override { g_log.push_back("Frame1:Form_QueryUnload"); }
    void Form_Unload(bool&) override {
        g_log.push_back("Frame1:Form_Unload");
        ui::unload_forms({"F_b", "F_a", "F_missing"});  // the closing list
    }
};

// A main window with a menu bar, a window list and a toolbar carrying a lamp.
class Frame2 : public ui::MainFrame {
public:
    Frame2() : ui::MainFrame("Frame2") {
        m2.set_visible(false);
        mb.set_window_list(true);
        m11.on_click = [] { ui::show_form("F_doc"); };
        Toolbar1.add_button("pan", "看盤系統");
        Toolbar1.add_separator();
        Toolbar1.add_button("cept", "族群集團漲跌幅排行", {}, ui::ToolButtonStyle::check);
        Toolbar1.add_button("daily", "大盤資訊");
        Toolbar1.button(4).set_visible(false);
        Toolbar1.on_button_click = [this](int index) { pressed.push_back(index); };
    }
    ui::Menu m1{*this, "m1", "看盤室(&A)"};
    ui::Menu m11{m1, "m11", "看盤系統"};
    ui::Menu m2{*this, "m2", "我的股票(&M)"};
    ui::Menu mb{*this, "mb", "功能視窗(&W)"};
    ui::Menu mb1{mb, "mb1", "看盤系統"};
    ui::Toolbar Toolbar1{*this, "Toolbar1"};
    ui::Canvas Picture1{Toolbar1, "Picture1", {13040, 15, 270, 360}};
    std::vector<int> pressed;
};

// A modal dialog that answers through a shared variable, as the date picker
// and the list-file dialog do.
std::string g_answer;
class F_ask : public ui::Form {
public:
    F_ask() : ui::Form("F_ask") {
        C_ok.on_click = [this] {
            g_answer = Text1.text();
            unload();
        };
        C_cancel.on_click = [this] { unload(); };
    }
    ui::TextBox Text1{*this, "Text1", {120, 120, 2000, 300}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {120, 600, 900, 375}};
    ui::CommandButton C_cancel{*this, "C_cancel", "取消", {1200, 600, 900, 375}};

protected:
    void Form_Load() override { g_answer.clear(); }
};

// A document window whose controls need more room than a small frame has.
class F_tall : public ui::Form {
public:
    F_tall() : ui::Form("F_tall", ui::FormKind::document) { set_client_size(9000, 12000); }
    ui::Canvas P_top{*this, "P_top", {0, 0, 9000, 6000}};
    ui::CommandButton C_last{*this, "C_last", "存檔", {120, 11400, 900, 375}};
    std::vector<int> keys;

protected:
    void Form_KeyDown(int& code, int) override { keys.push_back(code); }
};

// A document window of a given design size, its last control at the
// client's bottom right corner.
class F_big : public ui::Form {
public:
    F_big(const std::string& name, double width, double height) : ui::Form(name, ui::FormKind::document) {
        set_client_size(width, height);
        C_last.move(width - 1020, height - 495);
    }
    ui::CommandButton C_last{*this, "C_last", "存檔", {0, 0, 900, 375}};
};

class Forms : public ui::test::WindowTest {
protected:
    void SetUp() override {
        g_log.clear();
        ui::register_form<F_note>("F_note");
        ui::register_form<F_a>("F_a");
        ui::register_form<F_b>("F_b");
        ui::register_form<F_doc>("F_doc");
        ui::register_form<F_doc2>("F_doc2");
        ui::register_form<Frame1>("Frame1");
        ui::register_form<F_ask>("F_ask");
        ui::register_form<Frame2>("Frame2");
        ui::register_form<F_doc_max>("F_doc_max");
        ui::register_form<F_doc_sized>("F_doc_sized");
        ui::register_form<F_doc_sized_max>("F_doc_sized_max");
        ui::register_form<F_tall>("F_tall");
    }
};

TEST_F(Forms, ShowLoadsOnceAndShowingAgainOnlyActivates) {
    EXPECT_FALSE(ui::is_form_loaded("F_note"));
    ui::Form& f = ui::show_form("F_note");
    ui::Form& again = ui::show_form("F_note");
    EXPECT_EQ(&f, &again);
    EXPECT_EQ(ui::form<F_note>().loads, 1);
    EXPECT_TRUE(f.visible());
    EXPECT_TRUE(f.is_active());
    EXPECT_EQ(ui::find_form<F_note>(), &f);
    EXPECT_TRUE(ui::is_form_registered("F_note"));
    EXPECT_FALSE(ui::is_form_registered("F_nothing"));
    EXPECT_THROW(ui::load_form("F_nothing"), std::out_of_range);
}

TEST_F(Forms, WindowsOpenedTogetherHaveTheirGiveBackRunOnceAMomentAfter) {
    int given = 0;
    ui::set_after_window_opened([&] { ++given; });
    ui::show_form("F_note");
    ui::show_form("F_a");
    ui::show_form("F_note");  // shown again: no window made
    ui::do_events();
    EXPECT_EQ(given, 0);  // not while the windows' first events run
    QElapsedTimer t;
    t.start();
    while (given == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(given, 1);
    ui::show_form("F_b");
    t.restart();
    while (given == 1 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(given, 2);
    ui::set_after_window_opened(nullptr);
}

TEST_F(Forms, OneClassServesManyNamesEachWithItsOwnInstanceOpenedByName) {
    ui::register_form_as<F_note>("F_many_1", [] { return std::make_unique<F_note>("F_many_1"); });
    ui::register_form_as<F_note>("F_many_2", [] { return std::make_unique<F_note>("F_many_2"); });
    ui::Form& one = ui::show_form("F_many_1");
    ui::Form& two = ui::show_form("F_many_2");
    EXPECT_NE(&one, &two);
    EXPECT_EQ(one.name(), "F_many_1");
    EXPECT_EQ(two.name(), "F_many_2");
    EXPECT_EQ(&ui::show_form("F_many_1"), &one);
    EXPECT_EQ(static_cast<F_note&>(one).loads, 1);
    // The class keeps the single name it was registered under by register_form.
    F_note& plain = ui::form<F_note>();
    EXPECT_EQ(plain.name(), "F_note");
    EXPECT_TRUE(ui::unload_form("F_many_1"));
    EXPECT_TRUE(ui::is_form_loaded("F_many_2"));

    struct F_only_many : F_note {
        explicit F_only_many(const std::string& n) : F_note(n) {}
    };
    ui::register_form_as<F_only_many>("F_many_3", [] { return std::make_unique<F_only_many>("F_many_3"); });
    EXPECT_THROW(ui::form<F_only_many>(), std::logic_error);
    EXPECT_EQ(ui::show_form("F_many_3").name(), "F_many_3");
}

TEST_F(Forms, UnloadAsksThenUnloadsAndTheNextUseStartsAFreshWindow) {
    F_note& f = ui::form<F_note>();
    f.Text1.set_text("typed");
    f.show();
    ui::test::click(f.C_exit);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"F_note:Form_Load", "F_note:Form_Activate", "F_note:C_exit_Click",
                                        "F_note:Form_QueryUnload", "F_note:Form_Unload", "F_note:after unload 離開"}));
    EXPECT_FALSE(ui::is_form_loaded("F_note"));
    ui::do_events();  // the old window is destroyed once its handler has returned
    F_note& fresh = ui::form<F_note>();
    EXPECT_EQ(fresh.Text1.text(), "");
    EXPECT_EQ(fresh.loads, 1);
}

TEST_F(Forms, EitherQuestionCanCancelTheUnload) {
    for (bool refuse_query : {true, false}) {
        F_note& f = ui::form<F_note>();
        f.show();
        f.refuse_query = refuse_query;
        f.refuse_unload = !refuse_query;
        EXPECT_FALSE(f.unload());
        EXPECT_TRUE(ui::is_form_loaded("F_note"));
        EXPECT_TRUE(f.visible());
        f.refuse_query = f.refuse_unload = false;
        EXPECT_TRUE(ui::unload_form("F_note"));
        EXPECT_FALSE(ui::is_form_loaded("F_note"));
    }
}

TEST_F(Forms, MainFrameClosesItsDocumentsFirstThenItsClosingList) {
    Frame1& frame = static_cast<Frame1&>(ui::show_form("Frame1"));
    ui::show_form("F_doc");
    ui::show_form("F_doc2");
    ui::show_form("F_a");
    ui::show_form("F_b");
    ASSERT_EQ(frame.documents().size(), 2u);
    EXPECT_NE(ui::find_form("F_doc")->mdi_window(), nullptr);
    EXPECT_EQ(ui::find_form("F_a")->mdi_window(), nullptr);
    g_log.clear();
    EXPECT_TRUE(frame.unload());
    EXPECT_EQ(g_log, (std::vector<std::string>{"Frame1:Form_QueryUnload", "F_doc:Form_QueryUnload",
                                               "F_doc2:Form_QueryUnload", "F_doc:Form_Unload", "F_doc2:Form_Unload",
                                               "Frame1:Form_Unload", "F_b:Form_QueryUnload", "F_b:Form_Unload",
                                               "F_a:Form_QueryUnload", "F_a:Form_Unload"}));
    EXPECT_TRUE(ui::loaded_forms().empty());
    ui::do_events();
}

TEST_F(Forms, ADocumentOpensWithTheStateAndSizeItAskedForInsideTheFrame) {
    Frame1& frame = static_cast<Frame1&>(ui::show_form("Frame1"));
    frame.window_widget()->resize(1000, 700);
    ui::do_events();
    const QSize area = frame.mdi_area()->viewport()->size();
    ASSERT_GT(area.width(), 900);

    ui::Form& big = ui::show_form("F_doc_max");
    ui::do_events();
    EXPECT_EQ(big.window_state(), ui::WindowState::maximized);
    EXPECT_EQ(big.mdi_window()->size(), area);
    EXPECT_GT(big.client_width(), ui::pixels_to_twips(area.width() - 20));

    // (A maximized document would have the next one open maximized as well.)
    big.unload();
    ui::do_events();
    ui::Form& sized = ui::show_form("F_doc_sized");
    ui::do_events();
    EXPECT_EQ(sized.client_width(), 6000);
    EXPECT_EQ(sized.client_height(), 4500);
}

// Over a maximized document another opens maximized (asked so, or made so by
// the area). The frame's restore brings it back at its designed size (the
// size the program gave it, or the extent of its controls), whole inside the
// frame's client area, and leaves the window behind it as it stood.
TEST_F(Forms, ADocumentRestoredFromMaximizedComesBackWholeAtItsDesignedSize) {
    Frame1& frame = static_cast<Frame1&>(ui::show_form("Frame1"));
    frame.window_widget()->resize(1600, 1000);
    ui::do_events();
    const QRect area = frame.mdi_area()->viewport()->rect();
    struct Case {
        const char* name;
        double width, height;  // designed client size
    } cases[] = {
        {"F_doc_sized", 6000, 4500},      // sized, opened in the normal state
        {"F_doc_sized_max", 9000, 6000},  // sized, opened maximized
        {"F_doc_max", 2120, 900},         // no size of its own: its controls' extent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form& behind = ui::show_form("F_doc");
        behind.set_window_state(ui::WindowState::maximized);
        ui::do_events();
        ui::Form& f = ui::show_form(c.name);
        ui::do_events();
        ASSERT_EQ(f.window_state(), ui::WindowState::maximized);
        const QRect behind_at = behind.mdi_window()->geometry();
        const ui::WindowState behind_state = behind.window_state();

        f.mdi_window()->showNormal();  // the restore button
        ui::do_events();
        EXPECT_EQ(f.window_state(), ui::WindowState::normal);
        EXPECT_GE(f.client_width(), c.width - 15);
        EXPECT_GE(f.client_height(), c.height - 15);
        const QRect g = f.mdi_window()->geometry();
        EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
        EXPECT_EQ(behind.mdi_window()->geometry(), behind_at);
        EXPECT_EQ(behind.window_state(), behind_state);
        f.unload();
        behind.unload();
        ui::do_events();
    }
}

// A free window the program gives no place opens centred over the frame's
// client area, not at the screen's corner over the frame's title bar and
// menu; one the program places keeps its place; the frame owns both. A
// message box opens over the active window, or over the frame while that
// window is minimized.
TEST_F(Forms, FreeWindowsAndMessageBoxesOpenOverTheFrame) {
    Frame1& frame = static_cast<Frame1&>(ui::show_form("Frame1"));
    frame.set_window_state(ui::WindowState::normal);
    frame.move(3000, 1500, 18000, 12000);
    ui::do_events();
    QWidget* viewport = frame.mdi_area()->viewport();
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    ASSERT_GT(area.top(), 90);

    ui::Form& a = ui::show_form("F_a");
    ui::do_events();
    const QRect g = a.window_widget()->frameGeometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    EXPECT_NEAR(g.center().x(), area.center().x(), 20);
    EXPECT_NEAR(g.center().y(), area.center().y(), 40);
    EXPECT_EQ(ui::test::dialog_owner(), &a);

    ui::Form& b = ui::load_form("F_b");
    b.move(600, 450);
    b.show();
    ui::do_events();
    EXPECT_EQ(b.window_widget()->frameGeometry().topLeft(), QPoint(40, 30));

    // Both belong to the frame: it is their transient parent, so a click on
    // the frame leaves them in front of it.
    for (ui::Form* f : {&a, &b}) {
        QWindow* handle = f->window_widget()->windowHandle();
        ASSERT_NE(handle, nullptr) << f->name();
        EXPECT_EQ(handle->transientParent(), frame.window_widget()->windowHandle()) << f->name();
    }

    b.set_window_state(ui::WindowState::minimized);
    ui::do_events();
    ASSERT_TRUE(b.is_active());
    EXPECT_EQ(ui::test::dialog_owner(), &frame);
}

// A document window whose controls need more room than the frame's area
// keeps its client at the size its design gives, maximized or restored, and
// scrolls it: its last button can be scrolled to, and the wheel over a
// picture pane scrolls it too. Moved partly out of the area, the area
// scrolls to it. The keys, arrows included, still go to the window, not to
// its scroll bar.
TEST_F(Forms, AWindowLargerThanTheFrameScrollsAndStillTakesItsKeys) {
    Frame1& frame = static_cast<Frame1&>(ui::show_form("Frame1"));
    frame.window_widget()->resize(1000, 560);
    ui::do_events();
    auto& f = ui::form<F_tall>();
    f.show();
    ui::do_events();
    auto* scroller = f.window_widget()->findChild<QScrollArea*>("client_scroller");
    ASSERT_NE(scroller, nullptr);
    QMdiArea* area = frame.mdi_area();
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QWidget* last = f.C_last.widget();
    for (const bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "maximized" : "restored");
        if (maximized) f.mdi_window()->showMaximized();
        else f.mdi_window()->showNormal();
        ui::do_events();
        EXPECT_EQ(f.client_height(), 12000);
        if (maximized) {
            QWidget* pane = f.P_top.widget();
            const QPointF at(pane->width() / 2.0, pane->height() / 2.0);
            QWheelEvent wheel(at, pane->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            const int before = scroller->verticalScrollBar()->value();
            QApplication::sendEvent(pane, &wheel);
            EXPECT_GT(scroller->verticalScrollBar()->value(), before) << "the wheel over the picture pane";
        }
        EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
        scroller->ensureWidgetVisible(last, 0, 0);
        ui::do_events();
        const QRect at(last->mapTo(scroller->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(scroller->viewport()->rect().contains(at)) << at.y() << " in " << scroller->viewport()->height();
    }
    // Moved down partly out of the area, the area scrolls to its bottom.
    f.mdi_window()->move(0, 200);
    ui::do_events();
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ui::do_events();
    const QRect sub = f.mdi_window()->geometry();
    EXPECT_TRUE(area->viewport()->rect().contains(sub)) << sub.bottom() << " in " << area->viewport()->height();

    const int scrolled = scroller->verticalScrollBar()->value();
    f.client_widget()->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(f.client_widget(), &down);
    EXPECT_EQ(f.keys, std::vector<int>{ui::keys::down});
    EXPECT_EQ(scroller->verticalScrollBar()->value(), scrolled);
}

// On a small screen (1366 x 768) a document window larger than the frame's
// area opens in its normal state whole inside it, frame edges and all, and
// its client scrolls there: the scroll bar each cut way needs, at the
// window's own edge, none the area's; a scroll bar takes room of its own,
// as far as the area has it. Its last control can be scrolled to, and the
// client keeps its designed size. A second such window, placed by the area
// further down and right, stays inside too.
TEST_F(Forms, OnASmallScreenAWindowLargerThanTheAreaOpensWholeInsideIt) {
    Frame1& frame = static_cast<Frame1&>(ui::show_form("Frame1"));
    ui::do_events();
    QMdiArea* area = frame.mdi_area();
    // The program's document area on that screen, below its menu bar and
    // toolbar: 1366 x 689 pixels.
    frame.window_widget()->resize(1366, 689 + frame.window_widget()->height() - area->viewport()->height());
    ui::do_events();
    ASSERT_EQ(area->viewport()->size(), QSize(1366, 689));
    struct Case {
        const char* name;
        double width, height;  // designed client size, twips
        bool taller, wider;    // than the area
    } cases[] = {
        {"F_big_tall", 15120, 10590, true, false},  // the sector trend window's design
        {"F_big_wide", 21000, 6000, false, true},
        {"F_big_both", 21000, 12000, true, true},
    };
    for (const Case& c : cases)
        ui::register_form_as<F_big>(c.name, [c] { return std::make_unique<F_big>(c.name, c.width, c.height); });
    for (const bool second : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (second ? " over another" : ""));
            ui::Form* other = second ? &ui::show_form("F_doc_sized") : nullptr;
            ui::do_events();
            auto& f = static_cast<F_big&>(ui::show_form(c.name));
            ui::do_events();
            ASSERT_EQ(f.window_state(), ui::WindowState::normal);
            const QRect g = f.mdi_window()->geometry();
            EXPECT_TRUE(area->viewport()->rect().contains(g))
                << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << " in " << area->viewport()->width()
                << "x" << area->viewport()->height();
            EXPECT_FALSE(area->verticalScrollBar()->isVisible());
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            auto* scroller = f.window_widget()->findChild<QScrollArea*>("client_scroller");
            ASSERT_NE(scroller, nullptr);
            EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), c.taller);
            EXPECT_EQ(scroller->horizontalScrollBar()->isVisible(), c.wider);
            EXPECT_NEAR(f.client_width(), c.width, 15);
            EXPECT_NEAR(f.client_height(), c.height, 15);
            QWidget* last = f.C_last.widget();
            scroller->ensureWidgetVisible(last, 0, 0);
            ui::do_events();
            const QRect at(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
            EXPECT_TRUE(area->viewport()->rect().contains(at)) << at.x() << "," << at.y();
            f.unload();
            if (other) other->unload();
            ui::do_events();
        }
    }
}

// The program can end through exit() from anywhere (the desktop's
// connection lost ends it so) while its windows are open: it ends with the
// code given, not with a crash while the toolkit is already going.
TEST_F(Forms, ExitWithWindowsOpenEndsWithItsCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ui::show_form("Frame2");
            ui::show_form("F_doc");
            ui::show_form("F_a");
            ui::do_events();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(Forms, CtrlF4ClosesTheActiveDocumentUnlessItRefuses) {
    ui::Form& frame = ui::show_form("Frame1");
    ui::show_form("F_doc");
    ui::show_form("F_doc2");
    frame.window_widget()->activateWindow();
    ui::do_events();
    ASSERT_EQ(QApplication::activeWindow(), frame.window_widget());
    auto ctrl_f4 = [] {
        return qt_sendShortcutOverrideEvent(
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(), 0, Qt::Key_F4,
            Qt::ControlModifier);
    };
    ui::form<F_doc2>().refuse_query = true;
    g_log.clear();
    EXPECT_TRUE(ctrl_f4());
    EXPECT_TRUE(ui::is_form_loaded("F_doc2"));
    EXPECT_EQ(g_log, std::vector<std::string>{"F_doc2:Form_QueryUnload"});  // the key itself went nowhere

    ui::form<F_doc2>().refuse_query = false;
    EXPECT_TRUE(ctrl_f4());
    EXPECT_FALSE(ui::is_form_loaded("F_doc2"));
    ui::do_events();
    EXPECT_TRUE(ui::is_form_loaded("F_doc"));
    EXPECT_TRUE(ui::is_form_loaded("Frame1"));
}

TEST_F(Forms, ADocumentThatRefusesKeepsTheFrameOpen) {
    ui::Form& frame = ui::show_form("Frame1");
    ui::form<F_doc2>().show();
    ui::form<F_doc2>().refuse_query = true;
    EXPECT_FALSE(frame.unload());
    EXPECT_TRUE(ui::is_form_loaded("Frame1"));
    EXPECT_TRUE(ui::is_form_loaded("F_doc2"));
}

TEST_F(Forms, MenusAndToolbarButtonsRunTheirCommands) {
    auto& frame = static_cast<Frame2&>(ui::show_form("Frame2"));
    EXPECT_FALSE(frame.m2.visible());
    frame.m11.click();
    ASSERT_TRUE(ui::is_form_loaded("F_doc"));
    EXPECT_EQ(frame.documents(), std::vector<ui::Form*>{ui::find_form("F_doc")});

    frame.Toolbar1.click_button(2);  // a separator does nothing
    frame.Toolbar1.click_button(3);
    frame.Toolbar1.click_button(1);
    EXPECT_EQ(frame.pressed, (std::vector<int>{3, 1}));
    EXPECT_TRUE(frame.Toolbar1.button(3).value());
    EXPECT_EQ(frame.Toolbar1.button(3).key(), "cept");
    EXPECT_EQ(frame.Toolbar1.button(3).tool_tip_text(), "族群集團漲跌幅排行");
    EXPECT_FALSE(frame.Toolbar1.button(4).visible());
    EXPECT_TRUE(frame.Toolbar1.button(2).is_separator());
    frame.Toolbar1.button(1).set_enabled(false);
    frame.Toolbar1.click_button(1);
    EXPECT_EQ(frame.pressed.size(), 2u);
    EXPECT_THROW(frame.Toolbar1.button(5), std::out_of_range);
    EXPECT_EQ(frame.Picture1.left(), 13035);  // the lamp sits on the toolbar

    // The window list names the open document windows after its own items.
    ui::find_form("F_doc")->set_caption("看盤畫面");
    QMenu* list = frame.mb.action()->menu();
    emit list->aboutToShow();
    QStringList texts;
    for (QAction* a : list->actions()) texts << a->text();
    EXPECT_TRUE(texts.contains("看盤系統"));
    EXPECT_TRUE(texts.contains("&1 看盤畫面")) << texts.join("|").toStdString();
}

TEST_F(Forms, KeyPreviewLetsTheWindowSeeAndSwallowKeysFirst) {
    F_note& f = ui::form<F_note>();
    f.show();
    std::vector<int> box_keys;
    f.Text1.on_key_down = [&](int& k, int) { box_keys.push_back(k); };
    f.Text1.set_focus();
    ui::test::press_key(f.Text1, ui::keys::f3);
    EXPECT_EQ(box_keys, std::vector<int>{ui::keys::f3});
    EXPECT_TRUE(g_log.back().find("KeyDown") == std::string::npos);  // no preview: the window saw nothing

    f.set_key_preview(true);
    ui::test::press_key(f.Text1, ui::keys::f3);
    ui::test::press_key(f.Text1, ui::keys::f2);
    EXPECT_EQ(box_keys, (std::vector<int>{ui::keys::f3, ui::keys::f3}));  // F2 swallowed by the window
    EXPECT_EQ(g_log[g_log.size() - 2], "F_note:Form_KeyDown 114");
    EXPECT_EQ(g_log.back(), "F_note:Form_KeyDown 113");
}

// A key typed on a button inside a picture pane, which neither uses, comes
// up through the pane: the window's preview still sees it once.
TEST_F(Forms, KeyPreviewSeesAKeyOnceWhenTheFocusIsInsideAPane) {
    struct F_pane : ui::Form {
        F_pane() : ui::Form("F_pane") { set_key_preview(true); }
        ui::Canvas Pic1{*this, "Pic1", {120, 120, 3000, 2000}};
        ui::CommandButton C_in{Pic1, "C_in", "換股", {120, 120, 900, 375}};
        std::vector<int> downs, presses;

    protected:
        void Form_KeyDown(int& code, int) override { downs.push_back(code); }
        void Form_KeyPress(int& ascii) override { presses.push_back(ascii); }
    };
    F_pane f;
    f.show();
    for (ui::Control* focused : std::initializer_list<ui::Control*>{&f.C_in, &f.Pic1}) {
        SCOPED_TRACE(focused->name());
        f.downs.clear();
        f.presses.clear();
        focused->widget()->setFocus();
        ui::test::send_key(f, '0');
        EXPECT_EQ(f.downs, std::vector<int>{'0'});
        EXPECT_EQ(f.presses, std::vector<int>{'0'});
    }
}

TEST_F(Forms, ModalWindowIsDrivenByItsScriptAndAnswersThroughItsVariable) {
    ui::test::on_modal("F_ask", [](ui::Form& f) {
        auto& ask = static_cast<F_ask&>(f);
        ui::test::type(ask.Text1, "2330");
        ui::test::click(ask.C_ok);
    });
    ui::show_form_modal("F_ask");
    EXPECT_EQ(g_answer, "2330");
    EXPECT_FALSE(ui::is_form_loaded("F_ask"));
    EXPECT_EQ(ui::test::modal_windows(), std::vector<std::string>{"F_ask"});
}

TEST_F(Forms, UnscriptedModalWindowOrMessageFailsInsteadOfBlocking) {
    EXPECT_NONFATAL_FAILURE(ui::show_form_modal("F_ask"), "unscripted modal window: F_ask");
    EXPECT_FALSE(ui::is_form_loaded("F_ask"));
    ui::Button b = ui::Button::no;
    EXPECT_NONFATAL_FAILURE(b = ui::message_box("是否刪除?", ui::Buttons::yes_no),
                            "unscripted message box: \"是否刪除?\"");
    EXPECT_EQ(b, ui::Button::yes);  // the first button
    EXPECT_NONFATAL_FAILURE(
        {
            ui::test::on_modal("F_ask", [](ui::Form&) {});  // never closes the window
            ui::show_form_modal("F_ask");
        },
        "still open after its script");
    ui::test::reset(false);
}

TEST_F(Forms, MessageBoxAnswersFromTheScriptAndRecordsWhatWasShown) {
    ui::set_app_title("Tovek股票決策分析系統");
    ui::test::answer_next_message(ui::Button::no);
    ui::test::answer_next_message(ui::Button::ok);
    EXPECT_EQ(ui::message_box("概念股名稱已存在,是否覆蓋?", ui::Buttons::yes_no, ui::Icon::none, "注意"),
              ui::Button::no);
    EXPECT_EQ(ui::message_box("此股票已存在!!"), ui::Button::ok);
    ASSERT_EQ(ui::test::messages().size(), 2u);
    const auto& m = ui::test::messages();
    EXPECT_EQ(m[0].title, "注意");
    EXPECT_EQ(m[0].buttons, ui::Buttons::yes_no);
    EXPECT_EQ(m[1].text, "此股票已存在!!");
    EXPECT_EQ(m[1].title, "Tovek股票決策分析系統");  // untitled boxes carry the application's title
    EXPECT_EQ(m[1].icon, ui::Icon::none);

    ui::test::answer_next_input("");
    EXPECT_EQ(ui::input_box("請輸入概念股或族群名稱", "輸入名稱"), "");
    EXPECT_EQ(ui::test::inputs().at(0).title, "輸入名稱");
    ui::set_app_title("Tovek");
}

TEST_F(Forms, UnusedScriptedAnswersFailTheTest) {
    ui::test::answer_next_message(ui::Button::yes);
    EXPECT_NONFATAL_FAILURE(ui::test::reset(true), "1 scripted message answer(s) never used");
    ui::test::on_modal("F_ask", [](ui::Form& f) { f.unload(); });
    EXPECT_NONFATAL_FAILURE(ui::test::reset(true), "modal window F_ask was scripted but never shown");
}

TEST_F(Forms, PrintingAndOpeningPagesAreRecorded) {
    F_note& f = ui::form<F_note>();
    f.show();
    ui::test::answer_next_printer(ui::PrinterSetup{2, true});
    ASSERT_TRUE(ui::choose_printer());
    EXPECT_TRUE(ui::print_form(f));
    ASSERT_EQ(ui::test::printouts().size(), 1u);
    EXPECT_EQ(ui::test::printouts()[0].what, "F_note");
    EXPECT_EQ(ui::test::printouts()[0].setup.copies, 2);
    EXPECT_FALSE(ui::test::printouts()[0].image.empty());
    EXPECT_TRUE(ui::open_url("https://example.invalid/help"));
    EXPECT_EQ(ui::test::opened_urls(), std::vector<std::string>{"https://example.invalid/help"});
}

// A window with a fixed border offers the desktop no size to drag to (so
// no drag edge is drawn under its bottom controls); the program still sizes
// it. A sizable window stays free.
TEST_F(Forms, AFixedBorderHoldsTheSizeTheProgramGives) {
    F_note& f = ui::form<F_note>();
    const QWidget* w = f.window_widget();
    f.set_border_style(ui::BorderStyle::fixed_dialog);
    f.set_client_size(9255, 6885);
    f.show();
    EXPECT_EQ(f.client_width(), 9255);
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_EQ(w->maximumSize(), w->size());
    f.move(0, 0, 6000, 4500);
    EXPECT_EQ(ui::twips_to_pixels(f.width()), ui::twips_to_pixels(6000));
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_EQ(w->maximumSize(), w->size());
    f.set_border_style(ui::BorderStyle::sizable);
    EXPECT_NE(w->minimumSize(), w->maximumSize());
}

TEST_F(Forms, GeometryIsInTwipsQuantisedToPixels) {
    F_note& f = ui::form<F_note>();
    f.set_client_size(6000, 4500);
    EXPECT_EQ(f.client_width(), 6000);
    EXPECT_EQ(f.client_height(), 4500);
    f.C_exit.move(1100, 100, 1100, 300);
    EXPECT_EQ(f.C_exit.width(), 1095);  // 73 pixels
    EXPECT_EQ(f.C_exit.left(), 1095);
    EXPECT_EQ(f.C_exit.top(), 105);
    f.set_opacity(176);
    EXPECT_EQ(f.opacity(), 176);
    f.set_topmost(true);
    EXPECT_TRUE(f.topmost());
}

}  // namespace
