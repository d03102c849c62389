#pragma once
// The text of a printed PDF as the characters drawn.
//
// A PDF reader gives the text of a page through each embedded font's
// ToUnicode map, one code point per glyph. The toolkit's PDF writer fills
// that map with the lowest code point the font maps to the glyph, and a CJK
// font draws many characters with a glyph it also maps to a lower code point:
// 高 (U+9AD8) shares its glyph with the Kangxi radical ⾼ (U+2FBC), 行 and 金
// with ⾏ and ⾦, 民 with ⺠, the full-width ～ with 〜, the space with the
// tab. Such a PDF shows 最高 but is searched and copied as 最⾼.
//
// What was drawn is known before the page is written: the texts of the
// recorded drawing, each in the face that renders it. For every such face
// the writer's choice is worked out the same way (the lowest code point of
// each glyph), and where it is not the character drawn in that face, the
// written file's maps are mended to the drawn one. The maps are plain text
// of four hex digits a code; a mend replaces four digits by four, so no
// offset in the file moves.

#include <QString>

#include <map>

class QPicture;

namespace ui::detail {

// Code point the PDF writer will give -> character drawn, for the glyphs of
// `drawing`'s texts whose two differ. A code point two faces would mend to
// different characters is left out, as is one that is drawn itself.
// Characters beyond U+FFFF have no four-digit code and are left out.
std::map<char16_t, char16_t> pdf_text_mends(const QPicture& drawing);

// Applies `mends` to the ToUnicode maps of the PDF text `pdf` (the
// "beginbfchar" and "beginbfrange" sections between "begincmap" and
// "endcmap"). A range that maps several glyphs to consecutive code points is
// left as it is (its codes follow from its first). Returns how many codes
// were mended; the text keeps its length.
int mend_pdf_text_maps(QByteArray& pdf, const std::map<char16_t, char16_t>& mends);

// mend_pdf_text_maps on a file, rewritten whole or not at all; false when it
// cannot be read or written (the file is then as it was).
bool mend_pdf_file_text(const QString& path, const std::map<char16_t, char16_t>& mends);

}  // namespace ui::detail
