#include "ui/pdf_text.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QRawFont>
#include <QSaveFile>
#include <QTextItem>
#include <QTextLayout>

#include <set>
#include <vector>

namespace ui::detail {

namespace {

// A paint device that draws nothing and keeps the texts painted on it, each
// with its font.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QFont font;
        QString text;
    };
    std::vector<Text> texts;

    TextRecorder() : engine_(*this) {}
    ~TextRecorder() override = default;
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM: return (1 << 20) * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: break;
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // Nothing is drawn; the defaults would turn one shape into another
        // and round again.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            owner_.texts.push_back({item.font(), item.text()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder& owner_;
    };
    mutable Engine engine_;
};

// One face the texts are drawn in: the characters drawn in it and, for each
// of its glyphs, the lowest code point it maps to the glyph (the one the PDF
// writer puts into the face's map).
struct Face {
    QRawFont font;
    std::set<char16_t> drawn;
    std::vector<quint32> glyph_of;    // code point -> glyph
    std::vector<char16_t> lowest_of;  // glyph -> lowest code point, 0 for none

    void map_code_points() {
        std::vector<QChar> chars;
        chars.reserve(0x10000);
        for (char32_t c = 1; c < 0x10000; ++c)
            if (c < 0xD800 || c > 0xDFFF) chars.emplace_back(static_cast<char16_t>(c));
        std::vector<quint32> glyphs(chars.size());
        int n = static_cast<int>(glyphs.size());
        glyph_of.assign(0x10000, 0);
        if (!font.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &n)) return;
        for (std::size_t i = 0; i < chars.size() && i < static_cast<std::size_t>(n); ++i) {
            const char16_t c = chars[i].unicode();
            const quint32 g = glyphs[i];
            glyph_of[c] = g;
            if (g == 0) continue;
            if (g >= lowest_of.size()) lowest_of.resize(g + 1, 0);
            if (lowest_of[g] == 0) lowest_of[g] = c;
        }
    }
};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A token of a ToUnicode map section: a hex code <...>, or [ or ].
struct Token {
    char kind;            // '<', '[' or ']'
    qsizetype digits_at;  // first hex digit
    qsizetype digits;
    uint value;
};

// The tokens of pdf[from, to); none when something else stands there.
std::vector<Token> tokens_of(const QByteArray& pdf, qsizetype from, qsizetype to) {
    std::vector<Token> out;
    for (qsizetype i = from; i < to;) {
        const char c = pdf[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++i;
        } else if (c == '[' || c == ']') {
            out.push_back({c, i, 0, 0});
            ++i;
        } else if (c == '<') {
            qsizetype j = i + 1;
            uint v = 0;
            for (; j < to && hex_value(pdf[j]) >= 0; ++j) v = v * 16 + static_cast<uint>(hex_value(pdf[j]));
            if (j >= to || pdf[j] != '>') return {};
            out.push_back({'<', i + 1, j - i - 1, v});
            i = j + 1;
        } else {
            return {};
        }
    }
    return out;
}

void write_code(QByteArray& pdf, qsizetype at, char16_t code) {
    static const char digits[] = "0123456789ABCDEF";
    for (int k = 0; k < 4; ++k) pdf[at + k] = digits[(code >> (12 - 4 * k)) & 0xF];
}

// Mends the destination code `t` when it is a four-digit code with a mend.
int mend_code(QByteArray& pdf, const Token& t, const std::map<char16_t, char16_t>& mends) {
    if (t.kind != '<' || t.digits != 4) return 0;
    const auto it = mends.find(static_cast<char16_t>(t.value));
    if (it == mends.end()) return 0;
    write_code(pdf, t.digits_at, it->second);
    return 1;
}

// bfchar: pairs of a glyph code and its character.
int mend_chars(QByteArray& pdf, const std::vector<Token>& tokens, const std::map<char16_t, char16_t>& mends) {
    int mended = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
        if (tokens[i].kind != '<') return mended;
        mended += mend_code(pdf, tokens[i + 1], mends);
    }
    return mended;
}

// bfrange: a first and a last glyph code, then a list of characters or the
// first of consecutive ones.
int mend_ranges(QByteArray& pdf, const std::vector<Token>& tokens, const std::map<char16_t, char16_t>& mends) {
    int mended = 0;
    for (std::size_t i = 0; i + 2 < tokens.size();) {
        const Token& first = tokens[i];
        const Token& last = tokens[i + 1];
        if (first.kind != '<' || last.kind != '<') return mended;
        if (tokens[i + 2].kind == '[') {
            std::size_t j = i + 3;
            for (; j < tokens.size() && tokens[j].kind == '<'; ++j) mended += mend_code(pdf, tokens[j], mends);
            if (j >= tokens.size() || tokens[j].kind != ']') return mended;
            i = j + 1;
        } else {
            if (first.value == last.value) mended += mend_code(pdf, tokens[i + 2], mends);
            i += 3;
        }
    }
    return mended;
}

}  // namespace

std::map<char16_t, char16_t> pdf_text_mends(const QPicture& drawing) {
    TextRecorder recorder;
    {
        QPainter p(&recorder);
        p.drawPicture(0, 0, drawing);
    }
    // The characters drawn in each face; a text whose font lacks a character
    // is drawn partly in another face.
    std::vector<Face> faces;
    auto face_of = [&faces](const QRawFont& f) -> Face& {
        for (Face& face : faces)
            if (face.font.familyName() == f.familyName() && face.font.styleName() == f.styleName()) return face;
        faces.push_back({f, {}, {}, {}});
        return faces.back();
    };
    for (const TextRecorder::Text& t : recorder.texts) {
        QTextLayout layout(t.text, t.font);
        layout.beginLayout();
        layout.createLine().setNumColumns(static_cast<int>(t.text.size()));
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont f = run.rawFont();
            if (!f.isValid()) continue;
            Face& face = face_of(f);
            for (const QChar c : t.text)
                if (!c.isSurrogate() && f.supportsCharacter(c)) face.drawn.insert(c.unicode());
        }
    }

    std::set<char16_t> drawn_anywhere;
    for (const Face& face : faces) drawn_anywhere.insert(face.drawn.begin(), face.drawn.end());
    std::map<char16_t, char16_t> mends;
    std::set<char16_t> torn;  // code points two faces would mend differently
    for (Face& face : faces) {
        face.map_code_points();
        for (const char16_t c : face.drawn) {
            const quint32 g = face.glyph_of[c];
            if (g == 0 || g >= face.lowest_of.size()) continue;
            const char16_t given = face.lowest_of[g];
            if (given == c || given == 0 || drawn_anywhere.count(given)) continue;
            const auto [it, added] = mends.emplace(given, c);
            if (!added && it->second != c) torn.insert(given);
        }
    }
    for (const char16_t c : torn) mends.erase(c);
    return mends;
}

int mend_pdf_text_maps(QByteArray& pdf, const std::map<char16_t, char16_t>& mends) {
    if (mends.empty()) return 0;
    int mended = 0;
    for (qsizetype at = pdf.indexOf("begincmap"); at >= 0; at = pdf.indexOf("begincmap", at)) {
        const qsizetype end = pdf.indexOf("endcmap", at);
        if (end < 0) break;
        for (const bool ranges : {false, true}) {
            const QByteArray begin = ranges ? "beginbfrange" : "beginbfchar";
            const QByteArray stop = ranges ? "endbfrange" : "endbfchar";
            for (qsizetype s = pdf.indexOf(begin, at); s >= 0 && s < end; s = pdf.indexOf(begin, s)) {
                s += begin.size();
                const qsizetype e = pdf.indexOf(stop, s);
                if (e < 0 || e > end) break;
                const std::vector<Token> tokens = tokens_of(pdf, s, e);
                mended += ranges ? mend_ranges(pdf, tokens, mends) : mend_chars(pdf, tokens, mends);
                s = e;
            }
        }
        at = end;
    }
    return mended;
}

bool mend_pdf_file_text(const QString& path, const std::map<char16_t, char16_t>& mends) {
    if (mends.empty()) return true;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray pdf = in.readAll();
    in.close();
    if (mend_pdf_text_maps(pdf, mends) == 0) return true;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(pdf);
    return out.commit();
}

}  // namespace ui::detail
