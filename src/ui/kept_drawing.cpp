#include "ui/kept_drawing.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/kept_check.h"
#include "ui/edit_script.h"

namespace ui {

std::uint32_t KeptDrawing::font_seen(const FontSpec& f) {
    if (last_font_seen_ < fonts_seen.size() && same_font(fonts_seen[last_font_seen_], f))
        return static_cast<std::uint32_t>(last_font_seen_);
    for (std::size_t i = 0; i < fonts_seen.size(); ++i)
        if (same_font(fonts_seen[i], f)) return static_cast<std::uint32_t>(last_font_seen_ = i);
    fonts_seen.push_back(f);
    return static_cast<std::uint32_t>(last_font_seen_ = fonts_seen.size() - 1);
}

void KeptDrawing::add_picture(PictureOp p) {
    Op op;
    op.kind = OpKind::picture;
    op.extra = static_cast<std::uint32_t>(pending.pictures.size());
    pending.pictures.push_back(std::move(p));
    pending.ops.push_back(op);
}

QRect KeptDrawing::bound(const Drawing& d, const Op& op, QRect image) {
    switch (op.kind) {
    case OpKind::item: {
        // A line's pixels lie between its ends, a wide pen's within its
        // width.
        const int m = op.box ? 1 : op.width + 2;
        return QRect(QPoint(std::min(op.a.x(), op.b.x()) - m, std::min(op.a.y(), op.b.y()) - m),
                     QPoint(std::max(op.a.x(), op.b.x()) + m, std::max(op.a.y(), op.b.y()) + m));
    }
    case OpKind::pset: return QRect(op.a, op.a);
    case OpKind::box: return QRect(op.a, op.b).adjusted(-op.width - 1, -op.width - 1, op.width + 1, op.width + 1);
    case OpKind::print: return d.prints[op.extra].bound;
    case OpKind::ellipse: return d.ellipses[op.extra].bound;
    case OpKind::picture: return d.pictures[op.extra].bound;
    case OpKind::cls: break;
    }
    return image;
}

bool KeptDrawing::same_picture(const PictureOp& a, const PictureOp& b) {
    return a.tile == b.tile && a.target == b.target && a.source == b.source && a.op == b.op &&
           a.picture.image().cacheKey() == b.picture.image().cacheKey();
}

void KeptDrawing::Drawing::append(Drawing&& d) {
    const auto prints_at = static_cast<std::uint32_t>(prints.size());
    const auto ellipses_at = static_cast<std::uint32_t>(ellipses.size());
    const auto pictures_at = static_cast<std::uint32_t>(pictures.size());
    for (Op op : d.ops) {
        if (op.kind == OpKind::print) op.extra += prints_at;
        else if (op.kind == OpKind::ellipse) op.extra += ellipses_at;
        else if (op.kind == OpKind::picture) op.extra += pictures_at;
        else if (op.kind == OpKind::cls && op.extra != 0) op.extra += pictures_at;
        ops.push_back(op);
    }
    std::move(d.prints.begin(), d.prints.end(), std::back_inserter(prints));
    ellipses.insert(ellipses.end(), d.ellipses.begin(), d.ellipses.end());
    std::move(d.pictures.begin(), d.pictures.end(), std::back_inserter(pictures));
}

void KeptDrawing::Tiles::reset(int w, int h) {
    across = (w + kTile - 1) / kTile;
    down = (h + kTile - 1) / kTile;
    marked.assign(static_cast<std::size_t>(across) * static_cast<std::size_t>(down), 0);
    count = 0;
}

void KeptDrawing::Tiles::mark(QRect r) {
    for (int ty = r.top() / kTile; ty <= r.bottom() / kTile; ++ty)
        for (int tx = r.left() / kTile; tx <= r.right() / kTile; ++tx) {
            std::uint8_t& m = marked[static_cast<std::size_t>(ty * across + tx)];
            count += m == 0;
            m = 1;
        }
}

void KeptDrawing::Tiles::sum(QRect image) {
    extent = {};
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx)
            if (marked[static_cast<std::size_t>(ty * across + tx)])
                extent |= QRect(tx * kTile, ty * kTile, kTile, kTile);
    extent &= image;
    const int w = across + 1;
    sums.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(down + 1), 0);
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx)
            sums[static_cast<std::size_t>((ty + 1) * w + tx + 1)] =
                marked[static_cast<std::size_t>(ty * across + tx)] + sums[static_cast<std::size_t>(ty * w + tx + 1)] +
                sums[static_cast<std::size_t>((ty + 1) * w + tx)] - sums[static_cast<std::size_t>(ty * w + tx)];
}

bool KeptDrawing::Tiles::touches(QRect r) const {
    const int w = across + 1;
    const int x0 = r.left() / kTile, x1 = r.right() / kTile + 1, y0 = r.top() / kTile, y1 = r.bottom() / kTile + 1;
    const auto at = [&](int x, int y) { return sums[static_cast<std::size_t>(y * w + x)]; };
    return at(x1, y1) - at(x1, y0) - at(x0, y1) + at(x0, y0) > 0;
}

bool KeptDrawing::Tiles::may_change(QRect r, QRect image) const {
    const QRect& e = extent;
    if (r.right() < e.left() || r.left() > e.right() || r.bottom() < e.top() || r.top() > e.bottom()) return false;
    return touches(QRect(QPoint(std::max(r.left(), 0), std::max(r.top(), 0)),
                         QPoint(std::min(r.right(), image.right()), std::min(r.bottom(), image.bottom()))));
}

bool KeptDrawing::same_rest(const Drawing& da, const Op& a, const Drawing& db, const Op& b) {
    switch (a.kind) {
    case OpKind::cls:
        if ((a.extra == 0) != (b.extra == 0)) return false;
        return a.extra == 0 || same_picture(da.pictures[a.extra - 1], db.pictures[b.extra - 1]);
    case OpKind::item: return same_item(a, b);
    case OpKind::pset: return true;
    case OpKind::box:
        return a.b == b.b && a.width == b.width && a.style == b.style && a.fill_style == b.fill_style &&
               a.fill == b.fill && a.fill_resolved == b.fill_resolved;
    case OpKind::ellipse:
        return a.width == b.width && a.style == b.style && a.fill_style == b.fill_style && a.fill == b.fill &&
               a.fill_resolved == b.fill_resolved && da.ellipses[a.extra] == db.ellipses[b.extra];
    case OpKind::print: {
        const PrintOp &p = da.prints[a.extra], &q = db.prints[b.extra];
        return p.font == q.font && p.line == q.line && p.text == q.text;
    }
    case OpKind::picture: return same_picture(da.pictures[a.extra], db.pictures[b.extra]);
    }
    return false;
}

void KeptDrawing::flush(Painter& painter) {
    if (pending.ops.empty()) return;
    const bool frame = pending.is_frame();
    if (frame && retained && shown_valid && paint_changes(painter)) {
        std::swap(shown, pending);
        if (common::check_kept()) check_repainting(painter);
    } else {
        if (keep_damage) {
            if (frame || !shown_valid) {
                damaged_whole = true;
            } else {
                const QRect all = painter.surface().rect();
                for (const Op& op : pending.ops) add_damage(bound(pending, op, all) & all);
            }
        }
        painter.paint_ops(pending, 0, nullptr);
        if (frame) {
            std::swap(shown, pending);
            shown_valid = true;
        } else if (shown_valid) {
            shown.append(std::move(pending));
            shown_valid = shown.ops.size() <= kMostShownOps;
        }
    }
    pending.clear();
}

void KeptDrawing::check_repainting(Painter& painter) {
    painter.end_painting();
    QImage& image = painter.surface();
    if (scratch_.size() != image.size() || scratch_.format() != image.format())
        scratch_ = QImage(image.size(), image.format());
    scratch_.setDotsPerMeterX(image.dotsPerMeterX());
    scratch_.setDotsPerMeterY(image.dotsPerMeterY());
    std::swap(image, scratch_);
    painter.paint_ops(shown, 0, nullptr);
    painter.end_painting();
    std::swap(image, scratch_);
    if (!(image == scratch_)) common::kept_mismatch("the canvas's repainting");
}

void KeptDrawing::add_damage(QRect r) {
    if (damaged_whole || r.isEmpty()) return;
    if (damage.size() >= kMostDamage) {
        damaged_whole = true;
        damage.clear();
        return;
    }
    damage.push_back(r);
}

bool KeptDrawing::paint_changes(Painter& painter) {
    Drawing &was = shown, &now = pending;
    if (!same(was, was.ops.front(), now, now.ops.front())) return false;
    if (!mark_edits(
            static_cast<int>(was.ops.size()), static_cast<int>(now.ops.size()),
            [&](int i, int j) {
                return same(was, was.ops[static_cast<std::size_t>(i)], now, now.ops[static_cast<std::size_t>(j)]);
            },
            kMostEdits, 2 * (static_cast<long long>(was.ops.size()) + static_cast<long long>(now.ops.size())),
            shown_edited_, pending_edited_))
        return false;
    QImage& image = painter.surface();
    const QRect all = image.rect();
    tiles_.reset(image.width(), image.height());
    const auto mark = [&](const Drawing& d, const std::vector<char>& edited) {
        for (std::size_t i = 0; i < edited.size(); ++i)
            if (edited[i]) {
                const QRect r = bound(d, d.ops[i], all) & all;
                if (!r.isEmpty()) tiles_.mark(r);
            }
    };
    mark(was, shown_edited_);
    mark(now, pending_edited_);
    if (tiles_.count == 0) return true;
    // Most of the image changed: painted whole.
    if (tiles_.count * 4 > tiles_.across * tiles_.down * 3) return false;
    tiles_.sum(all);
    if (scratch_.size() != image.size() || scratch_.format() != image.format())
        scratch_ = QImage(image.size(), image.format());
    scratch_.setDotsPerMeterX(image.dotsPerMeterX());
    scratch_.setDotsPerMeterY(image.dotsPerMeterY());
    // The marked squares in runs along each row of squares.
    runs_.clear();
    for (int ty = 0; ty < tiles_.down; ++ty)
        for (int tx = 0; tx < tiles_.across;) {
            if (!tiles_.marked[static_cast<std::size_t>(ty * tiles_.across + tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tiles_.across && tiles_.marked[static_cast<std::size_t>(ty * tiles_.across + end)]) ++end;
            runs_.push_back(QRect(tx * Tiles::kTile, ty * Tiles::kTile, (end - tx) * Tiles::kTile, Tiles::kTile) & all);
            tx = end;
        }
    if (keep_damage)
        for (const QRect& r : runs_) add_damage(r);
    painter.end_painting();
    std::swap(image, scratch_);
    const Op& c = now.ops.front();
    if (c.extra != 0) {
        painter.paint_cls(c, &now.pictures[c.extra - 1].picture, runs_);
    } else {
        const Pixels pixels(image);
        for (const QRect& r : runs_) pixels.fill(r, c.resolved);
    }
    painter.paint_ops(now, 1, &tiles_);
    painter.end_painting();
    std::swap(image, scratch_);
    const Pixels to(image);
    const auto* from = reinterpret_cast<const QRgb*>(scratch_.constBits());
    const qsizetype from_line = scratch_.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (const QRect& r : runs_)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::copy_n(from + y * from_line + r.left(), r.width(), to.bits + y * to.per_line + r.left());
    return true;
}

}  // namespace ui
