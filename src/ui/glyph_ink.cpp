#include "ui/glyph_ink.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace ui::detail {

namespace {

// Each channel of x times a / 255, rounded as the painter rounds (the
// channels, two bytes apart, worked at once).
inline QRgb byte_mul(QRgb x, unsigned a) {
    QRgb t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The pen laid over `pixel` by `coverage` on the colour values as they stand.
inline QRgb linear_ink(QRgb pixel, QRgb pen, unsigned coverage) {
    const QRgb s = byte_mul(pen, coverage);
    return s + byte_mul(pixel, qAlpha(~s));
}

// v times a / 65535 in the painter's rounding (v and a up to 65535).
inline unsigned scaled(unsigned v, unsigned a) {
    const std::uint32_t x = v * a;
    return (x + (x >> 16) + 0x8000u) >> 16;
}

// The painter's text gamma: a colour value (0 to 255) in its linear scale (0
// to 65535), and a value of that scale, less its 256th part and over 16, back
// as a colour value. Its tables hold 255 x 16 + 1 steps of 255 x 256.
struct TextGamma {
    static constexpr int kSteps = 255 * 16;
    std::array<std::uint16_t, 256> to_linear{};
    std::array<std::uint8_t, kSteps + 1> to_value{};
    explicit TextGamma(double gamma) {
        const auto step = [](double v) { return static_cast<unsigned>(static_cast<int>(v * (255 * 256) + 0.5)); };
        for (int i = 0; i <= kSteps; ++i) {
            const double x = i / double(kSteps);
            if (i % 16 == 0) {
                const unsigned t = step(std::pow(x, gamma)) & 0xffff;
                to_linear[static_cast<std::size_t>(i / 16)] = static_cast<std::uint16_t>(t + (t >> 8));
            }
            const unsigned f = step(std::pow(x, 1 / gamma)) & 0xffff;
            to_value[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((f + 0x80) >> 8);
        }
    }
};

// The gamma the painter blends text through here (the toolkit's own, which
// this desktop keeps); a face it blends otherwise prints through the painter
// (the canvas checks each line's blend against the painter's pixels).
const TextGamma& text_gamma() {
    static const TextGamma gamma(1.7);
    return gamma;
}

// The pen's part of a pixel it covers by c through the gamma, for every c:
// its channels in the linear scale times c / 255, two bytes a channel (blue,
// green, red and an opaque alpha from the lowest).
struct PenTerms {
    QRgb pen = 0;
    std::array<std::uint64_t, 256> by_coverage{};
    PenTerms(const TextGamma& g, QRgb p) : pen(p) {
        const unsigned lin[3] = {g.to_linear[static_cast<std::size_t>(qBlue(p))],
                                 g.to_linear[static_cast<std::size_t>(qGreen(p))],
                                 g.to_linear[static_cast<std::size_t>(qRed(p))]};
        for (unsigned c = 0; c < 256; ++c) {
            std::uint64_t t = std::uint64_t{scaled(65535, c * 257)} << 48;
            for (int i = 0; i < 3; ++i) t |= std::uint64_t{scaled(lin[i], c * 257) & 0xffff} << (16 * i);
            by_coverage[c] = t;
        }
    }
};

// The pens' terms, kept for the few pens printed in (canvases print on the
// GUI thread).
const PenTerms& pen_terms(const TextGamma& g, QRgb pen) {
    // A chart prints its marks in a score of colours or so.
    constexpr std::size_t kPens = 32;
    static std::vector<std::unique_ptr<PenTerms>> kept;
    static std::size_t next = 0, last = 0;
    if (last < kept.size() && kept[last]->pen == pen) return *kept[last];
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i]->pen == pen) return *kept[last = i];
    if (kept.size() < kPens) {
        kept.push_back(std::make_unique<PenTerms>(g, pen));
        return *kept[last = kept.size() - 1];
    }
    last = next;
    next = (next + 1) % kPens;
    kept[last] = std::make_unique<PenTerms>(g, pen);
    return *kept[last];
}

// An opaque pixel laid over by the pen (terms) covering it by `coverage`
// through the gamma, each channel as the painter works it: the pixel in the
// linear scale times (255 - coverage) / 255, plus the pen's part, less its
// 256th part, over 16, back as a colour value. The alpha stays opaque (both
// parts of it sum to 65535). Worked from the small tables alone: a table of
// the pixel's part by coverage, or of the pixels left lately, is read from
// further out in the caches than these few steps take.
inline QRgb gamma_opaque(const TextGamma& g, QRgb pixel, const PenTerms& terms, unsigned coverage) {
    const unsigned keep = (255 - coverage) * 257;
    const std::uint64_t pen = terms.by_coverage[coverage];
    const auto channel = [&](int shift) {
        const unsigned sum =
            (scaled(g.to_linear[(pixel >> shift) & 0xff], keep) + static_cast<unsigned>(pen >> (2 * shift) & 0xffff)) &
            0xffff;
        return QRgb{g.to_value[(sum - (sum >> 8)) >> 4]} << shift;
    };
    return 0xff000000u | channel(16) | channel(8) | channel(0);
}

// Any pixel laid over through the gamma; the painter lays the pen over a
// pixel that is not opaque on the values as they stand.
inline QRgb gamma_ink(const TextGamma& g, QRgb pixel, const PenTerms& terms, unsigned coverage) {
    if (pixel <= 0xfeffffff) return linear_ink(pixel, terms.pen, coverage);
    return gamma_opaque(g, pixel, terms, coverage);
}

}  // namespace

QRgb inked(QRgb pixel, QRgb pen, unsigned coverage, InkBlend blend) {
    if (blend != InkBlend::gamma) return linear_ink(pixel, pen, coverage);
    const TextGamma& g = text_gamma();
    return gamma_ink(g, pixel, pen_terms(g, pen), coverage);
}

void blend_ink(const Pixels& pixels, QPoint at, const Ink& ink, QRgb pen) {
    QRgb* const origin = pixels.bits + at.y() * pixels.per_line + at.x();
    const qsizetype per_line = pixels.per_line;
    const InkDot* const dots = ink.dots.data();
    const std::size_t n = ink.dots.size();
    for (std::size_t i = 0; i < ink.whole; ++i) origin[dots[i].dy * per_line + dots[i].dx] = pen;
    if (ink.blend == InkBlend::linear) {
        for (std::size_t i = ink.whole; i < n; ++i) {
            QRgb& p = origin[dots[i].dy * per_line + dots[i].dx];
            p = linear_ink(p, pen, dots[i].coverage);
        }
        return;
    }
    const TextGamma& g = text_gamma();
    const PenTerms& terms = pen_terms(g, pen);
    for (std::size_t i = ink.whole; i < n; ++i) {
        QRgb& p = origin[dots[i].dy * per_line + dots[i].dx];
        p = gamma_ink(g, p, terms, dots[i].coverage);
    }
}

std::optional<Ink> ink_of_print(const QImage& printed, QRect area) {
    Ink ink;
    std::vector<InkDot> part;
    for (int y = 0; y < printed.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(printed.constScanLine(y));
        for (int x = 0; x < printed.width(); ++x) {
            const QRgb p = row[x];
            if (p == 0) continue;
            const unsigned c = static_cast<unsigned>(qAlpha(p));
            if (static_cast<unsigned>(qRed(p)) != c || static_cast<unsigned>(qGreen(p)) != c ||
                static_cast<unsigned>(qBlue(p)) != c || !area.contains(x, y))
                return std::nullopt;
            const InkDot dot{static_cast<std::uint16_t>(x - area.left()), static_cast<std::uint16_t>(y - area.top()),
                             static_cast<std::uint8_t>(c)};
            (c == 255 ? ink.dots : part).push_back(dot);
        }
    }
    ink.whole = ink.dots.size();
    ink.dots.insert(ink.dots.end(), part.begin(), part.end());
    return ink;
}

}  // namespace ui::detail
