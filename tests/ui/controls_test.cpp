// Standard controls as windows use them: the events a user's action and a
// change from code raise, key-press filtering, lists, the file list pattern,
// the rich text box's file, the month calendar and timers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ui_support/harness.h"

namespace {

class F_ctl : public ui::Form {
public:
    F_ctl() : ui::Form("F_ctl") { set_client_size(9000, 6000); }
    ui::TextBox Text1{*this, "Text1", {120, 120, 2000, 300}};
    ui::ListBox List1{*this, "List1", {120, 600, 2500, 2000}};
    ui::ListBox List3{*this, "List3", {2700, 600, 2500, 2000}, ui::MultiSelect::simple};
    ui::ComboBox Combo1{*this, "Combo1", {5400, 120, 2500, 300}, ui::ComboStyle::dropdown_list};
    ui::CheckBox Chk_anno{*this, "Chk_anno", "每次啟動系統時，自動顯示本聲明。", {120, 2700, 4000, 255}};
    ui::Frame Frame1{*this, "Frame1", "市場", {5400, 600, 3000, 1500}};
    ui::OptionButton Opt1{Frame1, "Opt1", "上市", {120, 300, 1200, 255}};
    ui::OptionButton Opt2{Frame1, "Opt2", "上櫃", {120, 700, 1200, 255}};
    // A low frame with one row of option buttons just under its caption.
    ui::Frame Frame2{*this, "Frame2", "下載", {5400, 2200, 2535, 435}};
    ui::OptionButton Opt3{Frame2, "Opt3", "站台1", {120, 180, 1095, 225}};
    ui::OptionButton Opt4{Frame2, "Opt4", "站台2", {1320, 180, 1095, 225}};
    ui::FileList File1{*this, "File1", {120, 3000, 2500, 2000}};
    ui::ScrollBar VScroll1{*this, "VScroll1", ui::Orientation::vertical, {8600, 600, 255, 2000}};
    ui::RichTextBox RTB_1{*this, "RTB_1", {2700, 3000, 3000, 2000}};
    ui::MonthCalendar MV1{*this, "MV1", {5800, 3000, 3000, 2700}};
    ui::Timer Timer1{*this, "Timer1", 100, false};
};

class Controls : public ui::test::WindowTest {
protected:
    void SetUp() override {
        ui::register_form<F_ctl>("F_ctl");
        f = &ui::form<F_ctl>();
        f->show();
    }
    F_ctl* f = nullptr;
    std::vector<std::string> log;
};

// A frame's border runs from the middle of its caption line to its foot, so
// option buttons placed just under the caption of a low frame lie inside it
// (the border above their tops and below their feet, not across them).
TEST_F(Controls, AFramesBorderHoldsTheControlsPlacedUnderItsCaption) {
    for (const ui::Frame* frame : {&f->Frame1, &f->Frame2}) {
        SCOPED_TRACE(frame->name());
        const QImage shot = frame->widget()->grab().toImage();
        const int x = shot.width() - 3;
        const QRgb back = shot.pixel(x, 0);
        std::vector<int> ink;
        for (int y = 0; y < shot.height(); ++y) {
            const QRgb c = shot.pixel(x, y);
            if (std::abs(qGray(c) - qGray(back)) > 24) ink.push_back(y);
        }
        ASSERT_GE(ink.size(), 2u);
        const ui::OptionButton& first = frame == &f->Frame1 ? f->Opt1 : f->Opt3;
        const ui::OptionButton& last = frame == &f->Frame1 ? f->Opt2 : f->Opt4;
        EXPECT_LT(ink.front(), first.widget()->y()) << "the border's top";
        EXPECT_GE(ink.back(), last.widget()->geometry().bottom()) << "the border's foot";
    }
    // The caption shows on the border's top edge.
    const QImage shot = f->Frame2.widget()->grab().toImage();
    const QFontMetrics fm(f->Frame2.widget()->font());
    bool caption_ink = false;
    for (int y = 0; y < fm.height() && !caption_ink; ++y)
        for (int x = 6; x < 6 + fm.horizontalAdvance("下載"); ++x) caption_ink |= qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(caption_ink);
}

TEST_F(Controls, TypingRaisesKeyPressWhichCanSwallowOrReplaceKeys) {
    // A number box: digits pass, letters are swallowed, "," becomes ".", Enter acts.
    f->Text1.on_key_press = [&](int& k) {
        if (k == 13) {
            log.push_back("enter " + f->Text1.text());
            k = 0;
        } else if (k == ',') {
            k = '.';
        } else if (k < '0' || k > '9') {
            k = 0;
        }
    };
    int changes = 0;
    f->Text1.on_change = [&] { ++changes; };
    ui::test::type(f->Text1, "12a,5\r");
    EXPECT_EQ(f->Text1.text(), "12.5");
    EXPECT_EQ(log, std::vector<std::string>{"enter 12.5"});
    EXPECT_EQ(changes, 4);
    f->Text1.set_text("2330");  // a change from code raises on_change too
    EXPECT_EQ(changes, 5);
    f->Text1.set_text("2330");
    EXPECT_EQ(changes, 5);
}

TEST_F(Controls, ListClickFollowsTheCurrentItemFromMouseAndCode) {
    for (const char* s : {"2330  台積電", "1101  台泥", "2317  鴻海"}) f->List1.add_item(s);
    f->List1.on_click = [&] { log.push_back("click " + f->List1.text()); };
    ui::test::choose(f->List1, 1);
    ui::test::choose(f->List1, 1);  // a second click on the same row is a click too
    f->List1.set_list_index(2);
    EXPECT_EQ(log, (std::vector<std::string>{"click 1101  台泥", "click 1101  台泥", "click 2317  鴻海"}));
    EXPECT_EQ(f->List1.list_index(), 2);
    f->List1.remove_item(0);
    EXPECT_EQ(f->List1.list(0), "1101  台泥");
    f->List1.set_item_data(0, 1101);
    EXPECT_EQ(f->List1.item_data(0), 1101);
    EXPECT_EQ(f->List1.list(7), "");

    // Simple multi-select: each click toggles its row.
    for (const char* s : {"a", "b", "c"}) f->List3.add_item(s);
    ui::test::choose(f->List3, 0);
    ui::test::choose(f->List3, 2);
    ui::test::choose(f->List3, 0);
    EXPECT_FALSE(f->List3.selected(0));
    EXPECT_TRUE(f->List3.selected(2));
    EXPECT_EQ(f->List3.sel_count(), 1);
}

TEST_F(Controls, SortedListsKeepOrderWithoutRegardToCase) {
    ui::ListBox sorted{*f, "Sorted", {}, ui::MultiSelect::none, true};
    for (const char* s : {"b.stk", "A.sel", "c.stk", "a.stk"}) sorted.add_item(s);
    std::vector<std::string> got;
    for (int i = 0; i < sorted.list_count(); ++i) got.push_back(sorted.list(i));
    EXPECT_EQ(got, (std::vector<std::string>{"A.sel", "a.stk", "b.stk", "c.stk"}));
    EXPECT_EQ(sorted.new_index(), 1);
}

TEST_F(Controls, ValueChangesFromCodeRaiseClickAsTheOriginalDid) {
    int check_clicks = 0;
    f->Chk_anno.on_click = [&] { ++check_clicks; };
    f->Chk_anno.set_value(1);
    EXPECT_EQ(check_clicks, 1);
    f->Chk_anno.set_value(1);
    EXPECT_EQ(check_clicks, 1);
    ui::test::click(f->Chk_anno);
    EXPECT_EQ(f->Chk_anno.value(), 0);
    EXPECT_EQ(check_clicks, 2);

    // Option buttons of one frame are one group.
    f->Opt1.on_click = [&] { log.push_back("Opt1"); };
    f->Opt2.on_click = [&] { log.push_back("Opt2"); };
    ui::test::click(f->Opt1);
    f->Opt2.set_value(true);
    EXPECT_FALSE(f->Opt1.value());
    EXPECT_EQ(log, (std::vector<std::string>{"Opt1", "Opt2"}));

    // A combo box's index from code raises its click; adding items picks none.
    for (const char* s : {"All (*.stk *.sel)", "STK (*.stk)", "SEL (*.sel)"}) f->Combo1.add_item(s);
    EXPECT_EQ(f->Combo1.list_index(), -1);
    int combo_clicks = 0;
    f->Combo1.on_click = [&] { ++combo_clicks; };
    f->Combo1.set_list_index(1);
    ui::test::choose(f->Combo1, 2);
    EXPECT_EQ(combo_clicks, 2);
    EXPECT_EQ(f->Combo1.text(), "SEL (*.sel)");

    // Scroll bar: every change of the value.
    int changes = 0;
    f->VScroll1.set_range(0, 20);
    f->VScroll1.on_change = [&] { ++changes; };
    f->VScroll1.set_value(5);
    ui::test::press_key(f->VScroll1, ui::keys::down);
    EXPECT_EQ(f->VScroll1.value(), 6);
    EXPECT_EQ(changes, 2);
}

TEST_F(Controls, FileListShowsTheFilesOfItsPattern) {
    QTemporaryDir dir;
    for (const char* n : {"b.stk", "A.SEL", "c.txt", "a.stk"}) {
        QFile file(dir.filePath(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    f->File1.set_path(dir.path().toStdString());
    f->File1.set_pattern("*.stk;*.sel");
    std::vector<std::string> got;
    for (int i = 0; i < f->File1.list_count(); ++i) got.push_back(f->File1.list(i));
    EXPECT_EQ(got, (std::vector<std::string>{"A.SEL", "a.stk", "b.stk"}));
    EXPECT_EQ(f->File1.file_name(), "");
    f->File1.on_click = [&] { log.push_back(f->File1.file_name()); };
    ui::test::choose(f->File1, 2);
    EXPECT_EQ(log, std::vector<std::string>{"b.stk"});
    f->File1.set_pattern("*.sel");
    EXPECT_EQ(f->File1.list_count(), 1);
}

TEST_F(Controls, RichTextBoxLoadsRichTextInCodePage950) {
    QTemporaryDir dir;
    QString path = dir.filePath("anno.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // "免責聲明" in code page 950, a paragraph break, then a \u escape with its
        // one-character fallback.
        file.write(
            "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0 \\'b7\\'73\\'b2\\'d3\\'a9\\'fa\\'c5\\'e9;}}"
            "{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs20 \\'a7\\'4b\\'b3\\'64\\'c1\\'6e\\'a9\\'fa\\par "
            "Line 2 \\u21488?}");
    }
    ASSERT_TRUE(f->RTB_1.load_file(path.toStdString()));
    EXPECT_EQ(f->RTB_1.text(), "免責聲明\nLine 2 台");
    EXPECT_FALSE(f->RTB_1.load_file(dir.filePath("missing.txt").toStdString()));
}

TEST_F(Controls, MalformedRichTextShowsAsPlainTextWithANotice) {
    QTemporaryDir dir;
    QString path = dir.filePath("anno.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 hello \\u-x}");
    }
    ASSERT_TRUE(f->RTB_1.load_file(path.toStdString()));
    EXPECT_EQ(f->RTB_1.text(), std::string(ui::malformed_rich_text_notice) + "\n\n{\\rtf1 hello \\u-x}");
}

TEST_F(Controls, MonthCalendarReportsTheClickedDay) {
    using namespace std::chrono;
    f->MV1.set_value(year(2018) / June / 1);
    year_month_day picked{};
    f->MV1.on_date_click = [&](year_month_day d) { picked = d; };
    f->MV1.click_day(year(2018) / June / 25);
    EXPECT_EQ(picked, year(2018) / June / 25);
    EXPECT_EQ(f->MV1.value(), year(2018) / June / 25);
}

// Digits typed on the calendar are the date picker's forms: ROC picked text
// or an AD date; anything else is refused in the calendar's strip and picks
// nothing (the calendar's own date editing took "1130101" as the year 1130).
TEST_F(Controls, MonthCalendarTakesTypedDatesInThePickersFormsAndRefusesTheRest) {
    using namespace std::chrono;
    struct Case {
        const char* typed;
        std::optional<year_month_day> picked;
    };
    const Case cases[] = {
        {"1130101", year(2024) / January / 1},
        {"941227", year(2005) / December / 27},
        {"20240101", year(2024) / January / 1},
        {"1131301", std::nullopt},
        {"2024011", std::nullopt},
        {"123", std::nullopt},
        {"00240101", std::nullopt},
    };
    for (const Case& c : cases) {
        f->MV1.set_value(year(2018) / June / 1);
        std::optional<year_month_day> picked;
        f->MV1.on_date_click = [&](year_month_day d) { picked = d; };
        QWidget* target = f->MV1.widget()->focusProxy() ? f->MV1.widget()->focusProxy() : f->MV1.widget();
        for (const char* p = c.typed; *p; ++p) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (*p - '0'), Qt::NoModifier, QString(QChar(*p)));
            QCoreApplication::sendEvent(target, &press);
        }
        EXPECT_NE(f->MV1.typed_notice().find(c.typed), std::string::npos) << c.typed;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_EQ(picked, c.picked) << c.typed;
        if (c.picked) {
            EXPECT_EQ(f->MV1.value(), *c.picked) << c.typed;
            EXPECT_EQ(f->MV1.typed_notice(), "") << c.typed;
        } else {
            EXPECT_EQ(f->MV1.value(), year(2018) / June / 1) << c.typed;
            EXPECT_NE(f->MV1.typed_notice().find("日期不正確"), std::string::npos) << c.typed;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &esc);
        }
    }
}

TEST_F(Controls, AVerticalCaptionFitsItsButtonWhateverItsSize) {
    struct Case {
        const char* caption;
        ui::Rect r;
    };
    const Case cases[] = {
        {"週線選股", {120, 120, 315, 855}},
        {"ＡＩ選股", {600, 120, 315, 855}},
        {"暫存區", {1000, 120, 375, 1500}},
        {"暫存區", {1500, 120, 375, 700}},
    };
    for (const Case& c : cases) {
        ui::CommandButton b{*f, "C_tall", c.caption, c.r};
        b.set_vertical_caption(true);
        for (double height : {c.r.height, c.r.height * 0.8}) {
            b.set_height(height);
            const auto* label = b.widget()->findChild<QLabel*>();
            ASSERT_NE(label, nullptr) << c.caption;
            const QFontMetrics fm(label->font());
            const QStringList lines = label->text().split('\n');
            int widest = 0;
            for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
            EXPECT_LE(fm.lineSpacing() * lines.size(), b.widget()->height() - 4) << c.caption << " " << height;
            EXPECT_LE(widest, b.widget()->width() - 4) << c.caption << " " << height;
            EXPECT_TRUE(b.widget()->rect().contains(label->geometry())) << c.caption;
        }
        EXPECT_EQ(b.caption(), c.caption);
    }
}

TEST_F(Controls, ALineTallerThanItsLabelKeepsTheFeetOfItsGlyphs) {
    // The report titles' label: a serif face whose line is taller than the
    // label; 上 and the brackets reach under the baseline. Where the ink fits
    // at the label's bottom the line stands there; where it reaches from
    // near the ascent (有, 壓, 股) to under the baseline, it fits neither way
    // and the label grows to the line's height. The sans face of other
    // titles fits at the bottom. Beside them a label whose line fits and
    // stays at the top.
    struct Case {
        ui::FontSpec font;
        std::string text;
        bool at_bottom;
        bool grows;
    };
    const Case cases[] = {{{"標楷體", 15.75, true}, "所有均線之上/下 [1140627]", true, false},
                          {{"標楷體", 15.75, true}, "上有壓/下有撐 [1140627]", false, true},
                          {{"標楷體", 15.75, true}, "上市股票當沖比排行 [1140627]", false, true},
                          {{"", 15.75, true}, "上市股票當沖比排行 [1140627]", true, false},
                          {{"新細明體", 9, false}, "所有均線之上/下 [1140627]", false, false}};
    const auto ink_rows = [](const QImage& img) {
        int first = -1, last = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qRed(img.pixel(x, y)) > 160 && qBlue(img.pixel(x, y)) < 100) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return std::pair{first, last};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font.name + " " + c.text);
        ui::Label l{*f, "L_title", c.text, {120, 5000, 8000, 375}};
        l.set_font(c.font);
        l.set_back_color(ui::RGB(0, 0, 128));
        l.set_fore_color(ui::RGB(255, 255, 0));
        auto* q = static_cast<QLabel*>(l.widget());
        EXPECT_EQ(q->alignment() & Qt::AlignVertical_Mask, c.at_bottom ? Qt::AlignBottom : Qt::AlignTop);
        EXPECT_EQ(l.height() > 375, c.grows) << l.height();
        if (c.grows) {
            EXPECT_GE(q->contentsRect().height(), q->fontMetrics().height());
        }
        // The same text drawn on a tall surface in the label's font.
        QImage whole(q->width(), 200, QImage::Format_RGB32);
        whole.fill(QColor(0, 0, 128));
        {
            QPainter p(&whole);
            p.setFont(q->font());
            p.setPen(QColor(255, 255, 0));
            p.drawText(0, 100, q->text());
        }
        const auto [top, bottom] = ink_rows(whole);
        const auto [shown_top, shown_bottom] = ink_rows(q->grab().toImage());
        EXPECT_GE(shown_top, 0);
        EXPECT_LT(shown_bottom, q->height());
        EXPECT_EQ(shown_bottom - shown_top, bottom - top) << "rows of ink cut off";
    }
}

// A colour set again as it stands changes nothing; one set again after the
// widget took another palette (its own changed from outside, or its
// parent's) stands again.
TEST_F(Controls, AColourSetAgainStandsWhateverTheWidgetsPaletteDidMeanwhile) {
    ui::Label l{*f, "L_colour", "成交量", {120, 5000, 2000, 255}};
    QWidget* q = l.widget();
    const QColor fore(255, 0, 0), back(0, 0, 255);
    const auto shows_colours = [&] {
        return q->palette().color(QPalette::WindowText) == fore && q->palette().color(QPalette::Window) == back;
    };
    l.set_fore_color(ui::RGB(255, 0, 0));
    l.set_back_color(ui::RGB(0, 0, 255));
    ASSERT_TRUE(shows_colours());
    const qint64 key = q->palette().cacheKey();
    l.set_fore_color(ui::RGB(255, 0, 0));
    l.set_back_color(ui::RGB(0, 0, 255));
    EXPECT_EQ(q->palette().cacheKey(), key);

    QPalette other = q->palette();
    other.setColor(QPalette::WindowText, Qt::green);
    other.setColor(QPalette::Window, Qt::yellow);
    q->setPalette(other);
    l.set_fore_color(ui::RGB(255, 0, 0));
    EXPECT_EQ(q->palette().color(QPalette::WindowText), fore);
    q->setPalette(other);
    l.set_back_color(ui::RGB(0, 0, 255));
    EXPECT_TRUE(shows_colours());

    f->set_back_color(ui::RGB(0, 128, 0));
    l.set_back_color(ui::RGB(0, 0, 255));
    EXPECT_TRUE(shows_colours());
    l.set_fore_color(ui::RGB(0, 255, 0));
    EXPECT_EQ(q->palette().color(QPalette::WindowText), QColor(0, 255, 0));

    // A check box keeps its light indicator whatever its colours.
    f->Chk_anno.set_back_color(ui::RGB(0, 0, 0));
    f->Chk_anno.set_back_color(ui::RGB(0, 0, 0));
    EXPECT_EQ(f->Chk_anno.widget()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(f->Chk_anno.widget()->palette().color(QPalette::Window), QColor(0, 0, 0));
}

TEST_F(Controls, TimerTicksDoNotReenterTheirHandler) {
    int ticks = 0, nested = 0;
    f->Timer1.on_tick = [&] {
        ++ticks;
        f->Timer1.tick();  // a tick due while the handler runs is dropped
        ++nested;
    };
    f->Timer1.tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(nested, 1);
    f->Timer1.set_interval(1);
    f->Timer1.set_enabled(true);
    EXPECT_TRUE(f->Timer1.running());
    f->unload();
    EXPECT_FALSE(f->Timer1.running());  // timers stop with their window
}

}  // namespace
