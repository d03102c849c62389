// Mending the ToUnicode maps of a written PDF: which codes change and which
// stay, and that the file keeps its length.

#include <gtest/gtest.h>

#include <QByteArray>

#include "ui/pdf_text.h"

namespace ui::detail {
namespace {

TEST(PdfTextMaps, MendsTheCodesOfSingleGlyphsAndLeavesRangesAndOtherTextAlone) {
    const std::map<char16_t, char16_t> mends{{0x2FBC, 0x9AD8}, {0x2F8F, 0x884C}, {0x2FA6, 0x91D1}, {0x0009, 0x0020}};
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        int mended;
    };
    const Case cases[] = {
        {"a list of characters", "<0001> <0003> [<6700> <2FBC> <0009> ]", "<0001> <0003> [<6700> <9AD8> <0020> ]", 2},
        {"a range of one glyph", "<0004> <0004> <2F8F>", "<0004> <0004> <884C>", 1},
        {"consecutive characters follow from the first", "<0010> <0019> <2F8F>", "<0010> <0019> <2F8F>", 0},
        {"a code of two UTF-16 units", "<0005> <0005> <2FBC2FBC>", "<0005> <0005> <2FBC2FBC>", 0},
        {"lower-case digits", "<0006> <0006> <2fa6>", "<0006> <0006> <91D1>", 1},
    };
    for (const Case& c : cases) {
        QByteArray pdf = QByteArray("5 0 obj\nstream\nBT <2FBC> Tj ET\nendstream\nbegincmap\n1 beginbfrange\n") +
                         c.before + "\nendbfrange\nendcmap\n";
        const QByteArray want = QByteArray("5 0 obj\nstream\nBT <2FBC> Tj ET\nendstream\nbegincmap\n1 beginbfrange\n") +
                                c.after + "\nendbfrange\nendcmap\n";
        EXPECT_EQ(mend_pdf_text_maps(pdf, mends), c.mended) << c.name;
        EXPECT_EQ(pdf, want) << c.name;  // the page's own text is not a map
    }

    // Pairs of glyph and character, in two maps.
    QByteArray pdf =
        "begincmap\n2 beginbfchar\n<0001> <2FA6>\n<0002> <4E00>\nendbfchar\nendcmap\n"
        "begincmap\n1 beginbfchar\n<0001> <2F8F>\nendbfchar\nendcmap\n";
    const qsizetype size = pdf.size();
    EXPECT_EQ(mend_pdf_text_maps(pdf, mends), 2);
    EXPECT_EQ(pdf,
              "begincmap\n2 beginbfchar\n<0001> <91D1>\n<0002> <4E00>\nendbfchar\nendcmap\n"
              "begincmap\n1 beginbfchar\n<0001> <884C>\nendbfchar\nendcmap\n");
    EXPECT_EQ(pdf.size(), size);

    // A map that is not what it should be is left where it stops making sense.
    QByteArray broken = "begincmap\n1 beginbfrange\n<0001> <0001> <2FBC\nendbfrange\nendcmap\n";
    const QByteArray kept = broken;
    EXPECT_EQ(mend_pdf_text_maps(broken, mends), 0);
    EXPECT_EQ(broken, kept);
}

}  // namespace
}  // namespace ui::detail
