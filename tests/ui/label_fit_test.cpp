// Fitting a label's caption: a label keeps its fits by everything a fit
// reads (its text and format, word wrap, size, border, margins, indent,
// alignment, direction, its font and what its font takes from its
// container), and a fit it kept shows as one worked afresh; with the check
// of kept work on, it is also worked afresh and held to it.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/kept_check.h"
#include "ui_support/harness.h"

namespace {

class F_fit : public ui::Form {
public:
    F_fit() : ui::Form("F_fit") { set_client_size(12000, 6000); }
};

// All that a label's fit reads, set on the label without raising a fit
// midway.
struct LabelState {
    std::string text = "上市股票當沖比排行 [1140627]";
    ui::FontSpec font{"", 12};
    QRect px{10, 10, 400, 30};
    bool wrap = false;
    Qt::TextFormat format = Qt::PlainText;
    bool border = false;
    // Contents margins of the label's own, inside its border.
    QMargins contents_margins;
    int margin = 0;
    int indent = -1;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // Of the frame the label stands in: the label's font takes it.
    double frame_letter_spacing = 0;
};

// What a fit shows: the type, where the line stands, the label's place.
struct Shown {
    double point_size = 0;
    int vertical = 0;
    QRect geometry;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
    const QRect& g = s.geometry;
    return os << s.point_size << " pt, " << (s.vertical == Qt::AlignBottom ? "bottom" : "top") << ", " << g.x() << ","
              << g.y() << " " << g.width() << "x" << g.height();
}

// A label alone in a frame of its own.
struct Boxed {
    explicit Boxed(ui::Form& f)
        : frame(std::make_unique<ui::Frame>(f, "Fr_fit", "", ui::Rect{0, 0, 11000, 5000})),
          label(std::make_unique<ui::Label>(*frame, "L_fit")) {}
    std::unique_ptr<ui::Frame> frame;
    std::unique_ptr<ui::Label> label;

    QLabel* q() const { return static_cast<QLabel*>(label->widget()); }

    // Sets every input, then fits once (setting the font).
    void show(const LabelState& s) {
        QLabel* l = q();
        l->hide();
        QFont ff = frame->widget()->font();
        ff.setLetterSpacing(QFont::AbsoluteSpacing, s.frame_letter_spacing);
        frame->widget()->setFont(ff);
        l->setText(QString::fromStdString(s.text));
        l->setTextFormat(s.format);
        l->setWordWrap(s.wrap);
        l->setFrameStyle(QFrame::NoFrame);
        l->setContentsMargins(s.contents_margins);
        l->setFrameStyle(s.border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
        l->setMargin(s.margin);
        l->setIndent(s.indent);
        l->setAlignment(s.align);
        l->setLayoutDirection(s.direction);
        l->setGeometry(s.px);
        label->set_font(s.font);
        l->show();
    }
    Shown shown() const {
        return {q()->font().pointSizeF(), int(q()->alignment() & Qt::AlignVertical_Mask), q()->geometry()};
    }
};

using Change = std::function<void(LabelState&)>;

LabelState with(LabelState s, const Change& change) {
    change(s);
    return s;
}

// A label's state before, and the change of one input of its fit.
struct InputCase {
    const char* input;
    LabelState before;
    Change change;
};

class LabelFit : public ui::test::WindowTest {
protected:
    void SetUp() override {
        ui::register_form<F_fit>("F_fit");
        f = &ui::form<F_fit>();
        f->show();
    }
    // The width in pixels of a text on one line in a font, as a label
    // shows it.
    int advance(const ui::FontSpec& font, const std::string& text) {
        Boxed b(*f);
        LabelState s;
        s.font = font;
        s.text = text;
        s.px = {10, 10, 1000, 60};
        b.show(s);
        return QFontMetrics(b.q()->font()).horizontalAdvance(QString::fromStdString(text));
    }
    // Every input a fit reads, each changed from a state where the change
    // shows.
    std::vector<InputCase> input_cases() {
        LabelState base;
        const int adv = advance(base.font, base.text);
        // Room for the text at full size with a few pixels to spare.
        base.px.setWidth(adv + 4);
        // Room for half of it on one line.
        const LabelState narrow = with(base, [adv](LabelState& s) { s.px.setWidth(adv / 2); });
        // A title whose line is taller than the label: it stands at the bottom.
        LabelState title;
        title.font = {"標楷體", 15.75, true};
        title.text = "所有均線之上/下 [1140627]";
        title.wrap = true;
        title.px = {10, 10, 533, 25};
        // A border and its indent take more than the pixels to spare.
        const LabelState boxed = with(base, [adv](LabelState& s) {
            s.border = true;
            s.px.setWidth(adv + 2);
        });
        return {
            {"text", base, [](LabelState& s) { s.text += " 上市股票當沖比排行"; }},
            {"text format", narrow, [](LabelState& s) { s.format = Qt::RichText; }},
            {"width", base, [](LabelState& s) { s.px.setWidth(s.px.width() - 12); }},
            {"height", title, [](LabelState& s) { s.px.setHeight(40); }},
            {"word wrap", with(narrow, [](LabelState& s) { s.px.setHeight(80); }),
             [](LabelState& s) { s.wrap = true; }},
            {"font size", title, [](LabelState& s) { s.font.size = 9; }},
            {"font name",
             with(title,
                  [](LabelState& s) {
                      s.font.name = "";
                      s.text = "上市股票當沖比排行 [1140627]";
                  }),
             [](LabelState& s) { s.font.name = "標楷體"; }},
            {"bold", base, [](LabelState& s) { s.font.bold = true; }},
            {"margin", base, [](LabelState& s) { s.margin = 3; }},
            {"indent", base, [](LabelState& s) { s.indent = 8; }},
            {"border", with(boxed, [](LabelState& s) { s.border = false; }), [](LabelState& s) { s.border = true; }},
            // The border alone, its room kept the same: the border's indent.
            {"border in the same room",
             with(boxed,
                  [](LabelState& s) {
                      s.border = false;
                      s.contents_margins = QMargins(1, 1, 1, 1);
                  }),
             [](LabelState& s) {
                 s.border = true;
                 s.contents_margins = {};
             }},
            // The height alone, the room kept the same: a title grows by it.
            {"height beside the same room", with(title, [](LabelState& s) { s.text = "上有壓/下有撐 [1140627]"; }),
             [](LabelState& s) {
                 s.px.setHeight(s.px.height() + 5);
                 s.contents_margins = QMargins(0, 0, 0, 5);
             }},
            {"alignment", boxed, [](LabelState& s) { s.align = Qt::AlignHCenter | Qt::AlignTop; }},
            // Both sides named: a right-to-left label takes neither indent.
            {"direction", with(boxed, [](LabelState& s) { s.align = Qt::AlignLeft | Qt::AlignRight | Qt::AlignTop; }),
             [](LabelState& s) { s.direction = Qt::RightToLeft; }},
            // Spaced out, the title no longer stands on one line.
            {"the container's font", with(title, [&](LabelState& s) { s.px.setWidth(advance(s.font, s.text) + 10); }),
             [](LabelState& s) { s.frame_letter_spacing = 6; }},
        };
    }
    ui::Form* f = nullptr;
};

TEST_F(LabelFit, AKeptFitShowsAsOneWorkedAfreshAfterAnyOneInputChanges) {
    for (const InputCase& c : input_cases()) {
        SCOPED_TRACE(c.input);
        const LabelState after = with(c.before, c.change);
        Boxed fresh_before(*f), fresh_after(*f), kept(*f);
        fresh_before.show(c.before);
        fresh_after.show(after);
        ASSERT_NE(fresh_before.shown(), fresh_after.shown()) << "the change shows no difference";
        kept.show(c.before);
        kept.show(after);
        EXPECT_EQ(kept.shown(), fresh_after.shown());
        // Back again: the fit kept from before shows as before.
        kept.show(c.before);
        EXPECT_EQ(kept.shown(), fresh_before.shown());
    }
}

// With the check of kept work on, every fit a label hands back from those it
// kept is also worked afresh: walked through each input one at a time (the
// input changed, then put back), no kept fit differs from its fit afresh.
TEST_F(LabelFit, UnderTheCheckNoKeptFitDiffersFromItsFitAfresh) {
    const common::KeptCheckScope check(true);
    std::vector<std::string> reported;
    common::set_kept_mismatch_sink([&](const std::string& store) { reported.push_back(store); });
    for (const InputCase& c : input_cases()) {
        SCOPED_TRACE(c.input);
        Boxed kept(*f);
        kept.show(c.before);
        kept.show(with(c.before, c.change));
        kept.show(c.before);
        EXPECT_EQ(reported, std::vector<std::string>{});
        reported.clear();
    }
    common::set_kept_mismatch_sink(nullptr);
}

// A bordered label lays its caption out half an "x" in from the side its
// alignment names: setting the alignment fits the caption again, as a label
// made with that alignment fits it.
TEST_F(LabelFit, SettingTheAlignmentFitsTheCaptionAgain) {
    const ui::FontSpec font{"", 12};
    const std::string text = "上市股票當沖比排行 [1140627]";
    const int adv = advance(font, text);
    const auto made = [&](const char* name, ui::Align align) {
        auto l = std::make_unique<ui::Label>(*f, name);
        l->set_word_wrap(false);
        l->set_border(true);
        l->set_alignment(align);
        l->set_font(font);
        // Room for the caption centred, not beside the border's indent.
        l->move(150, 150, (adv + 2) * 15, 450);
        l->set_caption(text);
        return l;
    };
    const auto points = [](const ui::Label& l) { return static_cast<QLabel*>(l.widget())->font().pointSizeF(); };
    const double left = points(*made("L_left", ui::Align::left)),
                 centred = points(*made("L_centred", ui::Align::center));
    ASSERT_LT(left, centred);
    auto l = made("L_fit", ui::Align::left);
    l->set_alignment(ui::Align::center);
    EXPECT_EQ(points(*l), centred);
    l->set_alignment(ui::Align::left);
    EXPECT_EQ(points(*l), left);
}

}  // namespace
