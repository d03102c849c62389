#include "ui/grid.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "ui/qt_bridge.h"

namespace ui {

using detail::qs;
using detail::us;

namespace {

// Space kept between a cell's edges and its text: left, top, right, bottom.
constexpr QMargins kTextMargins(2, 1, 3, 1);

struct Cell {
    QString text;
    Color fore = 0;  // 0: the grid's colour
    Color back = 0;
    signed char align = -1;  // -1: the column's alignment
    bool bold = false;
    float font_size = 0;  // points; 0: the grid's size
};

// The font a cell's text is drawn in: the grid's, at the cell's own size and
// in bold when the cell asks for it.
QFont cell_font(const QFont& grid_font, const Cell& cell) {
    QFont f = grid_font;
    if (cell.font_size > 0) f.setPointSizeF(cell.font_size);
    if (cell.bold) f.setBold(true);
    return f;
}

// Whether text in the font shows whole in a cell `width` pixels wide.
bool fits_width(int width, const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text) <= width - kTextMargins.left() - kTextMargins.right();
}

class GridView;

}  // namespace

struct Grid::Data {
    Grid* owner = nullptr;
    GridView* view = nullptr;
    int rows = 2, cols = 2, fixed_rows = 1, fixed_cols = 1;
    std::vector<Cell> cells;        // row-major
    std::vector<int> col_w, row_h;  // pixels
    std::vector<long> row_data;
    std::vector<signed char> col_align, fixed_align;
    int default_col_w = 64, default_row_h = 20;
    int row = 1, col = 1, row_sel = 1, col_sel = 1, top_row = 1, left_col = 1;
    int mouse_row = 0, mouse_col = 0;
    Color back = colors::window_background, fore = colors::window_text;
    Color back_fixed = colors::button_face, fore_fixed = colors::button_text;
    Color back_sel = colors::highlight, fore_sel = colors::highlight_text;
    Color grid_color = colors::silver;
    bool grid_lines = true, redraw = true;
    GridFill fill = GridFill::single;
    GridSelection sel_mode = GridSelection::free;
    GridHighlight highlight = GridHighlight::always;

    Cell& at(int r, int c) { return cells[std::size_t(r) * std::size_t(cols) + std::size_t(c)]; }
    const Cell& at(int r, int c) const { return cells[std::size_t(r) * std::size_t(cols) + std::size_t(c)]; }
    bool valid(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
    void refresh();
    void reshape();
    int max_top_row() const;
    int max_left_col() const;
};

namespace {

class GridView : public QAbstractScrollArea {
public:
    explicit GridView(QWidget* parent) : QAbstractScrollArea(parent) {
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    Grid::Data* d = nullptr;

    // (row, col) of a point of the viewport; -1 outside the cells.
    std::pair<int, int> hit(QPoint p) const {
        int r = -1, c = -1;
        int y = 0;
        for (int i = 0; i < d->fixed_rows && r < 0; ++i) {
            if (p.y() < y + d->row_h[std::size_t(i)]) r = i;
            y += d->row_h[std::size_t(i)];
        }
        for (int i = d->top_row; i < d->rows && r < 0; ++i) {
            if (p.y() < y + d->row_h[std::size_t(i)]) r = i;
            y += d->row_h[std::size_t(i)];
        }
        int x = 0;
        for (int i = 0; i < d->fixed_cols && c < 0; ++i) {
            if (p.x() < x + d->col_w[std::size_t(i)]) c = i;
            x += d->col_w[std::size_t(i)];
        }
        for (int i = d->left_col; i < d->cols && c < 0; ++i) {
            if (p.x() < x + d->col_w[std::size_t(i)]) c = i;
            x += d->col_w[std::size_t(i)];
        }
        return {r, c};
    }

    void update_bars() {
        // Cells that fit inside the frame need no bars, even when bars shown
        // before have made the viewport too small for them.
        int all_h = 0, all_w = 0;
        for (int i = 0; i < d->rows; ++i) all_h += d->row_h[std::size_t(i)];
        for (int i = 0; i < d->cols; ++i) all_w += d->col_w[std::size_t(i)];
        if (all_h <= contentsRect().height() && all_w <= contentsRect().width()) {
            verticalScrollBar()->setRange(0, 0);
            horizontalScrollBar()->setRange(0, 0);
            return;
        }
        verticalScrollBar()->setRange(0, std::max(0, d->max_top_row() - d->fixed_rows));
        verticalScrollBar()->setPageStep(std::max(1, d->owner->visible_rows()));
        verticalScrollBar()->setValue(d->top_row - d->fixed_rows);
        horizontalScrollBar()->setRange(0, std::max(0, d->max_left_col() - d->fixed_cols));
        horizontalScrollBar()->setValue(d->left_col - d->fixed_cols);
    }

protected:
    void scrollContentsBy(int, int) override {
        int top = verticalScrollBar()->value() + d->fixed_rows;
        int left = horizontalScrollBar()->value() + d->fixed_cols;
        if (top != d->top_row || left != d->left_col) {
            d->top_row = top;
            d->left_col = left;
            viewport()->update();
            d->owner->fire(d->owner->on_scroll);
        }
    }

    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        update_bars();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(viewport());
        const Grid::Data& g = *d;
        QColor back = detail::to_qcolor(g.back);
        p.fillRect(viewport()->rect(), detail::to_qcolor(colors::app_workspace));
        const QFont base = font();
        int rlo = std::min(g.row, g.row_sel), rhi = std::max(g.row, g.row_sel);
        int clo = std::min(g.col, g.col_sel), chi = std::max(g.col, g.col_sel);
        if (g.sel_mode == GridSelection::by_row) {
            clo = g.fixed_cols;
            chi = g.cols - 1;
        } else if (g.sel_mode == GridSelection::by_column) {
            rlo = g.fixed_rows;
            rhi = g.rows - 1;
        }
        bool show_sel =
            g.highlight == GridHighlight::always || (g.highlight == GridHighlight::with_focus && hasFocus());
        bool single = rlo == rhi && clo == chi;
        std::vector<int> rows_shown, cols_shown;
        for (int i = 0; i < g.fixed_rows; ++i) rows_shown.push_back(i);
        for (int i = g.top_row; i < g.rows; ++i) rows_shown.push_back(i);
        for (int i = 0; i < g.fixed_cols; ++i) cols_shown.push_back(i);
        for (int i = g.left_col; i < g.cols; ++i) cols_shown.push_back(i);
        int H = viewport()->height(), W = viewport()->width();
        int y = 0;
        for (int r : rows_shown) {
            if (y >= H) break;
            int h = g.row_h[std::size_t(r)];
            int x = 0;
            for (int c : cols_shown) {
                if (x >= W) break;
                int w = g.col_w[std::size_t(c)];
                if (w <= 0) continue;
                QRect rect(x, y, w, h);
                const Cell& cell = g.at(r, c);
                bool fixed = r < g.fixed_rows || c < g.fixed_cols;
                bool in_sel = !fixed && show_sel && !single && r >= rlo && r <= rhi && c >= clo && c <= chi &&
                              !(r == g.row && c == g.col && g.sel_mode == GridSelection::free);
                Color bc = cell.back ? cell.back : fixed ? g.back_fixed : g.back;
                Color fc = cell.fore ? cell.fore : fixed ? g.fore_fixed : g.fore;
                if (in_sel) {
                    bc = g.back_sel;
                    fc = g.fore_sel;
                }
                p.fillRect(rect, bc == g.back && !fixed && !in_sel ? back : detail::to_qcolor(bc));
                if (g.grid_lines) {
                    p.setPen(detail::to_qcolor(fixed ? colors::gray : g.grid_color));
                    p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
                    p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
                }
                if (!cell.text.isEmpty()) {
                    int a = cell.align >= 0 ? cell.align
                            : fixed && r < g.fixed_rows && g.fixed_align[std::size_t(c)] >= 0
                                ? g.fixed_align[std::size_t(c)]
                                : g.col_align[std::size_t(c)];
                    if (a == int(CellAlign::general)) {
                        bool ok = false;
                        QString(cell.text).remove(',').toDouble(&ok);
                        a = ok ? int(CellAlign::right_center) : int(CellAlign::left_center);
                    }
                    Qt::Alignment al;
                    al |= a <= 2 ? Qt::AlignLeft : a <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
                    al |= a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
                    p.setFont(cell_font(base, cell));
                    p.setPen(detail::to_qcolor(fc));
                    p.drawText(rect.marginsRemoved(kTextMargins), int(al) | Qt::TextSingleLine, cell.text);
                }
                if (!fixed && r == g.row && c == g.col && hasFocus()) {
                    QPen pen(Qt::black);
                    pen.setStyle(Qt::DotLine);
                    p.setPen(pen);
                    p.drawRect(rect.adjusted(0, 0, -2, -2));
                }
                x += w;
            }
            y += h;
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        auto [r, c] = hit(e->position().toPoint());
        d->mouse_row = r;
        d->mouse_col = c;
        if (e->button() != Qt::LeftButton || r < d->fixed_rows || c < d->fixed_cols) return;
        dragging_ = true;
        if (e->modifiers() & Qt::ShiftModifier) {
            d->owner->set_row_sel(r);
            d->owner->set_col_sel(c);
        } else {
            move_to(r, c);
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        auto [r, c] = hit(e->position().toPoint());
        d->mouse_row = r;
        d->mouse_col = c;
        if (dragging_ && r >= d->fixed_rows && c >= d->fixed_cols && (r != d->row_sel || c != d->col_sel)) {
            d->row_sel = r;
            d->col_sel = c;
            viewport()->update();
            d->owner->fire(d->owner->on_sel_change);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        bool was = dragging_;
        dragging_ = false;
        if (e->button() == Qt::LeftButton && was) d->owner->fire(d->owner->on_click);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        auto [r, c] = hit(e->position().toPoint());
        if (e->button() == Qt::LeftButton && r >= d->fixed_rows && c >= d->fixed_cols)
            d->owner->fire(d->owner->on_dbl_click);
    }
    void keyPressEvent(QKeyEvent* e) override {
        int r = d->row, c = d->col;
        switch (e->key()) {
        case Qt::Key_Up: r = std::max(d->fixed_rows, r - 1); break;
        case Qt::Key_Down: r = std::min(d->rows - 1, r + 1); break;
        case Qt::Key_Left: c = std::max(d->fixed_cols, c - 1); break;
        case Qt::Key_Right: c = std::min(d->cols - 1, c + 1); break;
        case Qt::Key_PageUp: r = std::max(d->fixed_rows, r - d->owner->visible_rows()); break;
        case Qt::Key_PageDown: r = std::min(d->rows - 1, r + d->owner->visible_rows()); break;
        case Qt::Key_Home: r = d->fixed_rows; break;
        case Qt::Key_End: r = d->rows - 1; break;
        default: QAbstractScrollArea::keyPressEvent(e); return;
        }
        if (r >= d->fixed_rows && c >= d->fixed_cols) {
            move_to(r, c);
            // Keep the current row in view.
            if (r < d->top_row) d->owner->set_top_row(r);
            else if (r >= d->top_row + d->owner->visible_rows())
                d->owner->set_top_row(r - d->owner->visible_rows() + 1);
        }
    }
    void focusInEvent(QFocusEvent* e) override {
        QAbstractScrollArea::focusInEvent(e);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QAbstractScrollArea::focusOutEvent(e);
        viewport()->update();
    }

private:
    void move_to(int r, int c) {
        bool cell_changed = r != d->row || c != d->col;
        bool sel_changed = cell_changed || d->row_sel != r || d->col_sel != c;
        d->row = d->row_sel = r;
        d->col = d->col_sel = c;
        viewport()->update();
        if (cell_changed) d->owner->fire(d->owner->on_enter_cell);
        if (sel_changed) d->owner->fire(d->owner->on_sel_change);
    }
    bool dragging_ = false;
};

// A cell text as a number: thousands separators are ignored; ok tells
// whether the whole text was a number.
double number_of(const QString& s, bool* ok) {
    QString t = s.trimmed();
    t.remove(',');
    bool good = false;
    double v = t.toDouble(&good);
    if (ok) *ok = good;
    if (good) return v;
    // The leading number, as a conversion of text to number reads it.
    int i = 0;
    while (i < t.size() && (t[i].isDigit() || t[i] == '.' || ((t[i] == '-' || t[i] == '+') && i == 0))) ++i;
    v = t.left(i).toDouble(&good);
    return good ? v : 0.0;
}

}  // namespace

int Grid::Data::max_top_row() const {
    int avail = view ? view->viewport()->height() : 0;
    for (int i = 0; i < fixed_rows; ++i) avail -= row_h[std::size_t(i)];
    int r = rows - 1;
    int used = 0;
    while (r >= fixed_rows && used + row_h[std::size_t(r)] <= avail) {
        used += row_h[std::size_t(r)];
        --r;
    }
    return std::max(fixed_rows, r + 1);
}

int Grid::Data::max_left_col() const {
    int avail = view ? view->viewport()->width() : 0;
    for (int i = 0; i < fixed_cols; ++i) avail -= col_w[std::size_t(i)];
    int c = cols - 1;
    int used = 0;
    while (c >= fixed_cols && used + col_w[std::size_t(c)] <= avail) {
        used += col_w[std::size_t(c)];
        --c;
    }
    return std::max(fixed_cols, c + 1);
}

void Grid::Data::refresh() {
    if (redraw && view) view->viewport()->update();
}

void Grid::Data::reshape() {
    auto clampi = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    row = clampi(row, std::min(fixed_rows, rows - 1), rows - 1);
    col = clampi(col, std::min(fixed_cols, cols - 1), cols - 1);
    row_sel = clampi(row_sel, 0, rows - 1);
    col_sel = clampi(col_sel, 0, cols - 1);
    top_row = clampi(top_row, fixed_rows, std::max(fixed_rows, rows - 1));
    left_col = clampi(left_col, fixed_cols, std::max(fixed_cols, cols - 1));
    if (redraw && view) view->update_bars();
    refresh();
}

Grid::Grid(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), new GridView(parent.client_widget())), d_(std::make_unique<Data>()) {
    auto* v = static_cast<GridView*>(widget());
    d_->owner = this;
    d_->view = v;
    v->d = d_.get();
    QFontMetrics fm(v->font());
    d_->default_row_h = fm.height() + 4;
    d_->cells.resize(4);
    d_->col_w.assign(2, d_->default_col_w);
    d_->row_h.assign(2, d_->default_row_h);
    d_->row_data.assign(2, 0);
    d_->col_align.assign(2, static_cast<signed char>(CellAlign::general));
    d_->fixed_align.assign(2, -1);
    set_generic_click(false);
    if (r.width > 0 || r.height > 0 || r.left != 0 || r.top != 0) move(r);
    d_->reshape();
}

Grid::~Grid() { static_cast<GridView*>(widget())->d = nullptr; }

int Grid::rows() const { return d_->rows; }
int Grid::cols() const { return d_->cols; }
int Grid::fixed_rows() const { return d_->fixed_rows; }
int Grid::fixed_cols() const { return d_->fixed_cols; }

void Grid::set_rows(int n) {
    n = std::max(0, n);
    n = std::max(n, d_->fixed_rows);
    d_->cells.resize(std::size_t(n) * std::size_t(d_->cols));
    d_->row_h.resize(std::size_t(n), d_->default_row_h);
    d_->row_data.resize(std::size_t(n), 0);
    d_->rows = n;
    d_->reshape();
}

void Grid::set_cols(int n) {
    n = std::max(n, d_->fixed_cols);
    std::vector<Cell> cells(std::size_t(d_->rows) * std::size_t(n));
    int keep = std::min(n, d_->cols);
    for (int r = 0; r < d_->rows; ++r)
        for (int c = 0; c < keep; ++c)
            cells[std::size_t(r) * std::size_t(n) + std::size_t(c)] = std::move(d_->at(r, c));
    d_->cells = std::move(cells);
    d_->col_w.resize(std::size_t(n), d_->default_col_w);
    d_->col_align.resize(std::size_t(n), static_cast<signed char>(CellAlign::general));
    d_->fixed_align.resize(std::size_t(n), -1);
    d_->cols = n;
    d_->reshape();
}

// A new count of fixed rows or columns scrolls back to the first cell below
// or beside them.
void Grid::set_fixed_rows(int n) {
    d_->fixed_rows = std::clamp(n, 0, d_->rows);
    d_->top_row = d_->fixed_rows;
    d_->reshape();
}

void Grid::set_fixed_cols(int n) {
    d_->fixed_cols = std::clamp(n, 0, d_->cols);
    d_->left_col = d_->fixed_cols;
    d_->reshape();
}

double Grid::col_width(int col) const {
    return col >= 0 && col < d_->cols ? pixels_to_twips(d_->col_w[std::size_t(col)]) : 0;
}

void Grid::set_col_width(int col, double twips) {
    int px = std::max(0, twips_to_pixels(twips));
    if (col < 0) std::fill(d_->col_w.begin(), d_->col_w.end(), px);
    else if (col < d_->cols) d_->col_w[std::size_t(col)] = px;
    d_->reshape();
}

bool Grid::text_fits(int col, const std::string& text) const {
    if (col < 0 || col >= d_->cols) return false;
    return fits_width(d_->col_w[std::size_t(col)], d_->view->font(), qs(text));
}

double Grid::fit_font(const std::string& family, const std::vector<std::pair<int, std::string>>& widest, double largest,
                      double smallest) {
    for (double pt = largest;; pt -= 0.5) {
        set_font({family, pt});
        const bool fits =
            std::all_of(widest.begin(), widest.end(), [this](const auto& w) { return text_fits(w.first, w.second); });
        if (fits || pt - 0.5 < smallest) return pt;
    }
}

bool Grid::cell_text_fits(int row, int col) const {
    if (!d_->valid(row, col)) return false;
    const Cell& cell = d_->at(row, col);
    return fits_width(d_->col_w[std::size_t(col)], cell_font(d_->view->font(), cell), cell.text);
}

double Grid::row_height(int row) const {
    return row >= 0 && row < d_->rows ? pixels_to_twips(d_->row_h[std::size_t(row)]) : 0;
}

void Grid::set_row_height(int row, double twips) {
    int px = std::max(0, twips_to_pixels(twips));
    if (row < 0) {
        std::fill(d_->row_h.begin(), d_->row_h.end(), px);
        d_->default_row_h = px;
    } else if (row < d_->rows) {
        d_->row_h[std::size_t(row)] = px;
    }
    d_->reshape();
}

std::string Grid::text_matrix(int row, int col) const {
    return d_->valid(row, col) ? us(d_->at(row, col).text) : std::string();
}

void Grid::set_text_matrix(int row, int col, const std::string& text) {
    if (!d_->valid(row, col)) return;
    d_->at(row, col).text = qs(text);
    d_->refresh();
}

std::string Grid::text() const { return text_matrix(d_->row, d_->col); }

void Grid::set_text(const std::string& text) {
    if (d_->fill == GridFill::repeat) {
        QString t = qs(text);
        for (int r = std::min(d_->row, d_->row_sel); r <= std::max(d_->row, d_->row_sel); ++r)
            for (int c = std::min(d_->col, d_->col_sel); c <= std::max(d_->col, d_->col_sel); ++c)
                if (d_->valid(r, c)) d_->at(r, c).text = t;
        d_->refresh();
        return;
    }
    set_text_matrix(d_->row, d_->col, text);
}

void Grid::add_item(const std::string& tab_separated, int index) {
    int at = index < 0 || index > d_->rows ? d_->rows : index;
    std::vector<Cell> row(std::size_t(d_->cols));
    QStringList parts = qs(tab_separated).split('\t');
    for (int c = 0; c < d_->cols && c < parts.size(); ++c) row[std::size_t(c)].text = parts[c];
    d_->cells.insert(d_->cells.begin() + std::ptrdiff_t(at) * d_->cols, row.begin(), row.end());
    d_->row_h.insert(d_->row_h.begin() + at, d_->default_row_h);
    d_->row_data.insert(d_->row_data.begin() + at, 0);
    ++d_->rows;
    d_->reshape();
}

void Grid::remove_item(int row) {
    if (row < 0 || row >= d_->rows || d_->rows <= d_->fixed_rows + 1) return;
    d_->cells.erase(d_->cells.begin() + std::ptrdiff_t(row) * d_->cols,
                    d_->cells.begin() + std::ptrdiff_t(row + 1) * d_->cols);
    d_->row_h.erase(d_->row_h.begin() + row);
    d_->row_data.erase(d_->row_data.begin() + row);
    --d_->rows;
    d_->reshape();
}

void Grid::clear() {
    for (Cell& c : d_->cells) c = Cell{};
    d_->refresh();
}

long Grid::row_data(int row) const { return row >= 0 && row < d_->rows ? d_->row_data[std::size_t(row)] : 0; }
void Grid::set_row_data(int row, long data) {
    if (row >= 0 && row < d_->rows) d_->row_data[std::size_t(row)] = data;
}

Color Grid::cell_fore_color(int row, int col) const { return d_->valid(row, col) ? d_->at(row, col).fore : 0; }
Color Grid::cell_back_color(int row, int col) const { return d_->valid(row, col) ? d_->at(row, col).back : 0; }
bool Grid::cell_font_bold(int row, int col) const { return d_->valid(row, col) && d_->at(row, col).bold; }

double Grid::cell_font_size(int row, int col) const {
    if (d_->valid(row, col) && d_->at(row, col).font_size > 0) return d_->at(row, col).font_size;
    return d_->view->font().pointSizeF();
}

CellAlign Grid::cell_alignment(int row, int col) const {
    if (!d_->valid(row, col)) return CellAlign::general;
    int a = d_->at(row, col).align;
    return static_cast<CellAlign>(a >= 0 ? a : d_->col_align[std::size_t(col)]);
}

void Grid::set_cell_fore_color(int row, int col, Color c) {
    if (!d_->valid(row, col)) return;
    d_->at(row, col).fore = c;
    d_->refresh();
}
void Grid::set_cell_back_color(int row, int col, Color c) {
    if (!d_->valid(row, col)) return;
    d_->at(row, col).back = c;
    d_->refresh();
}
void Grid::set_cell_font_bold(int row, int col, bool on) {
    if (!d_->valid(row, col)) return;
    d_->at(row, col).bold = on;
    d_->refresh();
}
void Grid::set_cell_font_size(int row, int col, double pt) {
    if (!d_->valid(row, col)) return;
    d_->at(row, col).font_size = static_cast<float>(std::max(0.0, pt));
    d_->refresh();
}
void Grid::set_cell_alignment(int row, int col, CellAlign a) {
    if (!d_->valid(row, col)) return;
    d_->at(row, col).align = static_cast<signed char>(a);
    d_->refresh();
}

namespace {
template <class Fn>
void for_current(Grid::Data& d, Fn fn) {
    if (d.fill == GridFill::repeat) {
        for (int r = std::min(d.row, d.row_sel); r <= std::max(d.row, d.row_sel); ++r)
            for (int c = std::min(d.col, d.col_sel); c <= std::max(d.col, d.col_sel); ++c)
                if (d.valid(r, c)) fn(d.at(r, c));
    } else if (d.valid(d.row, d.col)) {
        fn(d.at(d.row, d.col));
    }
    d.refresh();
}
}  // namespace

void Grid::set_cell_fore_color(Color c) {
    for_current(*d_, [c](Cell& x) { x.fore = c; });
}
void Grid::set_cell_back_color(Color c) {
    for_current(*d_, [c](Cell& x) { x.back = c; });
}
void Grid::set_cell_font_bold(bool on) {
    for_current(*d_, [on](Cell& x) { x.bold = on; });
}
void Grid::set_cell_font_size(double pt) {
    const auto size = static_cast<float>(std::max(0.0, pt));
    for_current(*d_, [size](Cell& x) { x.font_size = size; });
}
void Grid::set_cell_alignment(CellAlign a) {
    for_current(*d_, [a](Cell& x) { x.align = static_cast<signed char>(a); });
}
GridFill Grid::fill_style() const { return d_->fill; }
void Grid::set_fill_style(GridFill f) { d_->fill = f; }

CellAlign Grid::col_alignment(int col) const {
    return col >= 0 && col < d_->cols ? static_cast<CellAlign>(d_->col_align[std::size_t(col)]) : CellAlign::general;
}

void Grid::set_col_alignment(int col, CellAlign a) {
    if (col < 0) std::fill(d_->col_align.begin(), d_->col_align.end(), static_cast<signed char>(a));
    else if (col < d_->cols) d_->col_align[std::size_t(col)] = static_cast<signed char>(a);
    d_->refresh();
}

void Grid::set_fixed_alignment(int col, CellAlign a) {
    if (col < 0) std::fill(d_->fixed_align.begin(), d_->fixed_align.end(), static_cast<signed char>(a));
    else if (col < d_->cols) d_->fixed_align[std::size_t(col)] = static_cast<signed char>(a);
    d_->refresh();
}

void Grid::set_back_color(Color c) {
    Control::set_back_color(c);
    d_->back = c;
    d_->refresh();
}
void Grid::set_fore_color(Color c) {
    Control::set_fore_color(c);
    d_->fore = c;
    d_->refresh();
}
void Grid::set_back_color_fixed(Color c) {
    d_->back_fixed = c;
    d_->refresh();
}
void Grid::set_fore_color_fixed(Color c) {
    d_->fore_fixed = c;
    d_->refresh();
}
void Grid::set_back_color_sel(Color c) {
    d_->back_sel = c;
    d_->refresh();
}
void Grid::set_fore_color_sel(Color c) {
    d_->fore_sel = c;
    d_->refresh();
}
void Grid::set_grid_color(Color c) {
    d_->grid_color = c;
    d_->refresh();
}
void Grid::set_grid_lines(bool on) {
    d_->grid_lines = on;
    d_->refresh();
}
void Grid::set_highlight(GridHighlight h) {
    d_->highlight = h;
    d_->refresh();
}
void Grid::set_selection_mode(GridSelection s) {
    d_->sel_mode = s;
    d_->refresh();
}

int Grid::row() const { return d_->row; }
int Grid::col() const { return d_->col; }

void Grid::set_row(int r) {
    if (r < 0 || r >= d_->rows) return;
    bool changed = r != d_->row;
    d_->row = d_->row_sel = r;
    d_->refresh();
    if (changed) fire(on_enter_cell);
}

void Grid::set_col(int c) {
    if (c < 0 || c >= d_->cols) return;
    bool changed = c != d_->col;
    d_->col = d_->col_sel = c;
    d_->refresh();
    if (changed) fire(on_enter_cell);
}

int Grid::row_sel() const { return d_->row_sel; }
int Grid::col_sel() const { return d_->col_sel; }

void Grid::set_row_sel(int r) {
    if (r < 0 || r >= d_->rows || r == d_->row_sel) return;
    d_->row_sel = r;
    d_->refresh();
    fire(on_sel_change);
}

void Grid::set_col_sel(int c) {
    if (c < 0 || c >= d_->cols || c == d_->col_sel) return;
    d_->col_sel = c;
    d_->refresh();
    fire(on_sel_change);
}

int Grid::top_row() const { return d_->top_row; }

void Grid::set_top_row(int r) {
    r = std::clamp(r, d_->fixed_rows, std::max(d_->fixed_rows, d_->rows - 1));
    if (d_->view->viewport()->height() > 0) r = std::min(r, d_->max_top_row());
    if (r == d_->top_row) return;
    d_->top_row = r;
    if (d_->redraw) d_->view->update_bars();
    d_->refresh();
    fire(on_scroll);
}

int Grid::left_col() const { return d_->left_col; }

void Grid::set_left_col(int c) {
    c = std::clamp(c, d_->fixed_cols, std::max(d_->fixed_cols, d_->cols - 1));
    if (c == d_->left_col) return;
    d_->left_col = c;
    if (d_->redraw) d_->view->update_bars();
    d_->refresh();
    fire(on_scroll);
}

int Grid::mouse_row() const { return d_->mouse_row; }
int Grid::mouse_col() const { return d_->mouse_col; }

int Grid::visible_rows() const {
    int avail = d_->view->viewport()->height();
    for (int i = 0; i < d_->fixed_rows; ++i) avail -= d_->row_h[std::size_t(i)];
    int n = 0;
    for (int r = d_->top_row; r < d_->rows && avail >= d_->row_h[std::size_t(r)]; ++r) {
        avail -= d_->row_h[std::size_t(r)];
        ++n;
    }
    return n;
}

void Grid::sort(GridSort mode) { sort_rows(std::min(d_->col, d_->col_sel), std::max(d_->col, d_->col_sel), mode); }

void Grid::sort_rows(int col1, int col2, GridSort mode) {
    if (mode == GridSort::none || col1 < 0 || col2 >= d_->cols || col1 > col2) return;
    int first = d_->fixed_rows;
    int n = d_->rows - first;
    if (n <= 1) return;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), first);
    bool descending = mode == GridSort::generic_descending || mode == GridSort::numeric_descending ||
                      mode == GridSort::text_descending_nocase || mode == GridSort::text_descending;
    auto compare_cells = [&](const QString& a, const QString& b) -> int {
        switch (mode) {
        case GridSort::numeric_ascending:
        case GridSort::numeric_descending: {
            double x = number_of(a, nullptr), y = number_of(b, nullptr);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case GridSort::text_ascending_nocase:
        case GridSort::text_descending_nocase: return QString::compare(a, b, Qt::CaseInsensitive);
        case GridSort::text_ascending:
        case GridSort::text_descending: return QString::compare(a, b, Qt::CaseSensitive);
        default: {
            bool na = false, nb = false;
            double x = number_of(a, &na), y = number_of(b, &nb);
            if (na && nb) return x < y ? -1 : x > y ? 1 : 0;
            if (na != nb) return na ? -1 : 1;  // numbers before text
            return QString::compare(a, b, Qt::CaseInsensitive);
        }
        }
    };
    std::stable_sort(order.begin(), order.end(), [&](int ra, int rb) {
        for (int c = col1; c <= col2; ++c) {
            int k = compare_cells(d_->at(ra, c).text, d_->at(rb, c).text);
            if (k != 0) return descending ? k > 0 : k < 0;
        }
        return false;
    });
    std::vector<Cell> cells(d_->cells.begin() + std::ptrdiff_t(first) * d_->cols, d_->cells.end());
    std::vector<long> data(d_->row_data.begin() + first, d_->row_data.end());
    for (int i = 0; i < n; ++i) {
        int from = order[std::size_t(i)] - first;
        for (int c = 0; c < d_->cols; ++c)
            d_->at(first + i, c) = std::move(cells[std::size_t(from) * std::size_t(d_->cols) + std::size_t(c)]);
        d_->row_data[std::size_t(first + i)] = data[std::size_t(from)];
    }
    d_->refresh();
}

std::string Grid::clip() const {
    QString out;
    int r0 = std::min(d_->row, d_->row_sel), r1 = std::max(d_->row, d_->row_sel);
    int c0 = std::min(d_->col, d_->col_sel), c1 = std::max(d_->col, d_->col_sel);
    for (int r = r0; r <= r1; ++r) {
        if (r > r0) out += '\r';
        for (int c = c0; c <= c1; ++c) {
            if (c > c0) out += '\t';
            out += d_->at(r, c).text;
        }
    }
    return us(out);
}

void Grid::set_clip(const std::string& text) {
    int r0 = std::min(d_->row, d_->row_sel), r1 = std::max(d_->row, d_->row_sel);
    int c0 = std::min(d_->col, d_->col_sel), c1 = std::max(d_->col, d_->col_sel);
    QStringList lines = qs(text).split('\r');
    for (int i = 0; i < lines.size() && r0 + i <= r1; ++i) {
        QString line = lines[i];
        if (line.startsWith('\n')) line.remove(0, 1);
        QStringList cells = line.split('\t');
        for (int j = 0; j < cells.size() && c0 + j <= c1; ++j) d_->at(r0 + i, c0 + j).text = cells[j];
    }
    d_->refresh();
}

bool Grid::redraw() const { return d_->redraw; }

void Grid::set_redraw(bool on) {
    d_->redraw = on;
    d_->view->viewport()->setUpdatesEnabled(on);
    if (on) {
        d_->view->update_bars();
        d_->view->viewport()->update();
    }
}

}  // namespace ui
