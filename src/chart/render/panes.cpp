#include "chart/render/panes.h"

#include <QImage>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/kept_check.h"
#include "chart/shell/f_pan.h"
#include "common/errors.h"
#include "common/file_version.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "platform/paths.h"
#include "ui/canvas.h"
#include "ui/picture.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr double kTwipsPerPixel = ui::twips_per_pixel;

int to_px(double twips) { return static_cast<int>(common::round_even(twips / kTwipsPerPixel)); }

// Row of a pane: 0 the main row, 1..4 the sub-pane rows, -1 other panes.
int pane_row(Pane p) {
    switch (p) {
    case Pane::main_l:
    case Pane::main_m:
    case Pane::main_r: return 0;
    case Pane::d1_l:
    case Pane::d1_m:
    case Pane::d1_r: return 1;
    case Pane::d2_l:
    case Pane::d2_m:
    case Pane::d2_r: return 2;
    case Pane::d3_l:
    case Pane::d3_m:
    case Pane::d3_r: return 3;
    case Pane::d4_l:
    case Pane::d4_m:
    case Pane::d4_r: return 4;
    default: return -1;
    }
}

// Column: 0 left axis, 1 middle, 2 right axis, -1 other panes.
int pane_column(Pane p) {
    switch (p) {
    case Pane::main_l:
    case Pane::d1_l:
    case Pane::d2_l:
    case Pane::d3_l:
    case Pane::d4_l:
    case Pane::comp_l: return 0;
    case Pane::main_m:
    case Pane::d1_m:
    case Pane::d2_m:
    case Pane::d3_m:
    case Pane::d4_m:
    case Pane::comp_m: return 1;
    case Pane::main_r:
    case Pane::d1_r:
    case Pane::d2_r:
    case Pane::d3_r:
    case Pane::d4_r:
    case Pane::comp_r: return 2;
    default: return -1;
    }
}

// What a pane's background was painted from: the same again paints the
// same pixels.
struct PaintedFrom {
    std::string mode, color;
    qint64 wallpaper = 0;  // the wallpaper picture's identity
    int x = 0, y = 0, width = 0, height = 0;
    int pane_width = 0, pane_height = 0;  // pixels
    bool operator==(const PaintedFrom&) const = default;
};

// A background file's picture as last read or written, with the file's
// size and times then, and what it was painted from when this program
// wrote it.
struct KeptBackground {
    common::FileVersion version;
    ui::Picture picture;
    std::optional<PaintedFrom> from;
};

// What the pictures handed to the writer and not yet written were painted
// from, by file.
std::map<std::string, PaintedFrom>& waiting_from() {
    static std::map<std::string, PaintedFrom> from;
    return from;
}

std::map<std::string, KeptBackground>& kept_backgrounds() {
    static std::map<std::string, KeptBackground> kept;
    return kept;
}

// The pictures painted for a folder that takes no writes (a disc, a
// write-protected stick: the start-up told so), by file: the program's
// picture of the file, which is left as it is.
std::map<std::string, ui::Picture>& unwritten_backgrounds() {
    static std::map<std::string, ui::Picture> pictures;
    return pictures;
}

// The lines of the background files that could not be written, not yet
// taken by background_writes.
std::vector<std::string>& write_failures() {
    static std::vector<std::string> lines;
    return lines;
}

// The background files' writer: a pass hands it the pictures to write and
// goes on drawing while a thread of the writer's own writes them, each file
// whole (made aside and renamed over it). A newer picture of a file takes
// the place of one still waiting; one being written is written, then the
// newer one. Until a file's newest picture is written, that picture is the
// file's picture for the program. At the program's end every picture
// handed over is written first.
class BackgroundWriter {
public:
    struct Written {
        std::string file, name;
        ui::Picture picture;
        std::optional<common::FileVersion> version;  // none: the write failed
        bool superseded = false;                     // a newer picture waits
        std::string reason;                          // why the write failed, in the program's words
    };

    ~BackgroundWriter() {
        {
            std::unique_lock lock(mutex_);
            idle_.wait(lock, [&] { return queue_.empty() && !writing_; });
            stop_ = true;
        }
        work_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void put(const std::string& file, const std::string& name, const ui::Picture& picture) {
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.file == file; });
            if (it != queue_.end()) it->picture = picture;
            else queue_.push_back(Job{file, name, picture});
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        work_.notify_one();
    }

    // The newest picture handed over for the file and not yet written, and
    // the writes ended since the last call (with wait: after every picture
    // handed over is written).
    std::optional<ui::Picture> settle(const std::string& file, std::vector<Written>& written, bool wait = false) {
        std::unique_lock lock(mutex_);
        if (wait) idle_.wait(lock, [&] { return queue_.empty() && !writing_; });
        for (Written& d : done_) {
            d.superseded = waiting(d.file) != nullptr;
            written.push_back(std::move(d));
        }
        done_.clear();
        const Job* job = waiting(file);
        return job ? std::optional<ui::Picture>(job->picture) : std::nullopt;
    }

    bool idle() {
        std::lock_guard lock(mutex_);
        return queue_.empty() && !writing_;
    }

private:
    struct Job {
        std::string file, name;
        ui::Picture picture;
    };

    const Job* waiting(const std::string& file) const {
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
            if (it->file == file) return &*it;
        return writing_ && writing_->file == file ? &*writing_ : nullptr;
    }

    void run() {
        // The window's own work comes first: the files are written when it
        // leaves the processor free, or while it waits for them.
        const sched_param idle{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            writing_ = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            Written w{writing_->file, writing_->name, writing_->picture, std::nullopt, false, {}};
            try {
                const std::string bytes = w.picture.bmp_bytes();
                if (!bytes.empty()) {
                    common::write_remade_file_bytes(w.file, bytes);
                    w.version = common::file_version(w.file);
                }
            } catch (const std::exception& e) {
                w.version.reset();
                const auto* file = dynamic_cast<const common::FileError*>(&e);
                w.reason = file != nullptr ? file->reason() : common::failure_text(e);
            }
            lock.lock();
            writing_.reset();
            done_.push_back(std::move(w));
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_, idle_;
    std::deque<Job> queue_;
    std::optional<Job> writing_;
    std::vector<Written> done_;
    bool stop_ = false;
    std::thread thread_;
};

BackgroundWriter& writer() {
    static BackgroundWriter w;
    return w;
}

// Takes in the writes that ended: a file whose newest picture is written
// keeps that picture under its new version; one that could not be written
// is reported. Returns the picture still to be written for the file, if
// any.
std::optional<ui::Picture> settle_writes(const std::string& file, bool wait = false) {
    std::vector<BackgroundWriter::Written> written;
    std::optional<ui::Picture> waiting = writer().settle(file, written, wait);
    auto& kept = kept_backgrounds();
    for (BackgroundWriter::Written& d : written) {
        if (d.superseded) continue;
        std::optional<PaintedFrom> from;
        if (const auto it = waiting_from().find(d.file); it != waiting_from().end()) {
            from = std::move(it->second);
            waiting_from().erase(it);
        }
        if (d.version) {
            kept[d.file] = KeptBackground{*d.version, std::move(d.picture), std::move(from)};
        } else {
            kept.erase(d.file);
            write_failures().push_back(d.name + ": 無法寫入背景檔" + (d.reason.empty() ? "" : "：" + d.reason));
        }
    }
    return waiting;
}

// Two pictures of the same pixels, whatever format each holds them in.
bool same_pixels(const ui::Picture& a, const ui::Picture& b) {
    return a.image().convertToFormat(QImage::Format_ARGB32) == b.image().convertToFormat(QImage::Format_ARGB32);
}

bool color_of(const std::string& text, ui::Color& out) {
    if (!common::is_numeric(text)) return false;
    const auto c = common::to_int32(common::val(text));
    if (!c) return false;
    out = static_cast<ui::Color>(*c);
    return true;
}

}  // namespace

Pane sub_pane(int k, int column) {
    static constexpr Pane kSub[4][3] = {{Pane::d1_l, Pane::d1_m, Pane::d1_r},
                                        {Pane::d2_l, Pane::d2_m, Pane::d2_r},
                                        {Pane::d3_l, Pane::d3_m, Pane::d3_r},
                                        {Pane::d4_l, Pane::d4_m, Pane::d4_r}};
    return kSub[std::clamp(k, 1, 4) - 1][std::clamp(column, 0, 2)];
}

PanePlace pane_place(Pane pane, const std::array<std::int16_t, 8>& tops, int E, int P) {
    auto T = [&](int c) { return static_cast<double>(tops[static_cast<std::size_t>(c)]); };
    const double col_left[3] = {500, 1600, double(E - 2305)};
    const double col_width[3] = {1100, double(E - 3950), 1900};
    switch (pane) {
    case Pane::back: return {true, {500, 0, 14400, double(P)}};
    case Pane::top: return {true, {500, 0, 14400, 330}};
    case Pane::main_l:
    case Pane::main_m:
    case Pane::main_r: {
        const int c = pane_column(pane);
        return {true, {col_left[c], 331, col_width[c], T(2) - T(1)}};
    }
    case Pane::mid: return {T(2) < P, {500, T(2), double(E - 975), T(3) - T(2)}};
    case Pane::comp_l: return {T(7) < P, {500, T(7), 1100, P - T(7)}};
    case Pane::comp_m: return {T(7) < P, {1600, T(7), 11400, P - T(7)}};
    case Pane::comp_r: return {T(7) < P, {13000, T(7), 1900, P - T(7)}};
    default: break;
    }
    const int k = pane_row(pane);
    const int c = pane_column(pane);
    return {T(2 + k) < P, {col_left[c], T(2 + k), col_width[c], T(3 + k) - T(2 + k)}};
}

ui::Color comparison_color(Pane pane) {
    switch (pane) {
    case Pane::comp_l: return ui::colors::green;
    case Pane::comp_m: return ui::colors::cyan;
    case Pane::comp_r: return ui::colors::magenta;
    default: return ui::colors::white;
    }
}

std::string background_file_name(Pane pane) {
    const int row = pane_row(pane);
    const int c = pane_column(pane);
    if (row < 0 || c < 0) return {};
    static constexpr const char* kSide[3] = {"l", "m", "r"};
    if (row == 0) return std::string("m") + kSide[c] + ".jpg";
    return "d" + std::to_string(row) + kSide[c] + ".jpg";
}

DeskPair background_items(Pane pane) {
    const int row = pane_row(pane);
    const int c = pane_column(pane);
    if (row < 0 || c < 0) return {};
    static constexpr DeskPair kMain[3] = {{desk::main_left_mode, desk::main_left_color},
                                          {desk::main_mid_mode, desk::main_mid_color},
                                          {desk::main_right_mode, desk::main_right_color}};
    static constexpr DeskPair kSub[3] = {{desk::sub_left_mode, desk::sub_left_color},
                                         {desk::sub_mid_mode, desk::sub_mid_color},
                                         {desk::sub_right_mode, desk::sub_right_color}};
    return row == 0 ? kMain[c] : kSub[c];
}

WallpaperPiece wallpaper_offset(Pane pane, const std::array<std::int16_t, 8>& tops) {
    static constexpr double kX0[3] = {500, 1600, 13000};
    const int row = pane_row(pane);
    const int c = pane_column(pane);
    WallpaperPiece w;
    if (row < 0 || c < 0) return w;
    w.x = to_px(kX0[c]);
    w.y = to_px(row == 0 ? 331.0 : double(tops[static_cast<std::size_t>(2 + row)]));
    return w;
}

bool paint_pane_background(ui::Canvas& pane, const ui::Picture& wallpaper, const std::string& mode,
                           const std::string& color, const WallpaperPiece& piece) {
    pane.set_scale_mode(ui::ScaleMode::pixels);
    pane.clear_picture();
    pane.set_back_color(ui::colors::white);
    bool ok = true;
    auto copy = [&](ui::RasterOp op) {
        if (wallpaper.empty()) {
            ok = false;
            return;
        }
        // Only the part of the piece that lies on the wallpaper is copied.
        const int x0 = std::max(piece.x, 0), y0 = std::max(piece.y, 0);
        const int x1 = std::min(piece.x + piece.width, wallpaper.width_px());
        const int y1 = std::min(piece.y + piece.height, wallpaper.height_px());
        if (x1 <= x0 || y1 <= y0) return;
        pane.paint_picture(wallpaper, x0 - piece.x, y0 - piece.y, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0, op);
    };
    ui::Color c = 0;
    if (mode == "1" || mode == "2") {
        if (!color_of(color, c)) {
            ok = false;
        } else {
            pane.set_back_color(c);
            if (mode == "2") copy(ui::RasterOp::source_or);
        }
    } else if (mode == "3") {
        copy(ui::RasterOp::not_source);
    } else if (mode == "4") {
        copy(ui::RasterOp::copy);
    }
    pane.set_scale_mode(ui::ScaleMode::twips);
    return ok;
}

std::vector<std::string> paint_pane_backgrounds(const std::array<ui::Canvas*, 15>& panes, const ui::Picture& wallpaper,
                                                const std::array<std::string, 51>& desk,
                                                const std::array<std::int16_t, 8>& tops,
                                                const std::filesystem::path& data_dir) {
    std::vector<std::string> problems;
    const bool writable = !data_dir.empty() && db::folder_writes(data_dir) == db::FolderWrites::allowed;
    int row_height = 0;  // the middle pane's height of the row, in pixels
    for (std::size_t n = 0; n < panes.size(); ++n) {
        const Pane pane = kBackgroundPanes[n];
        ui::Canvas* canvas = panes[n];
        if (!canvas) continue;
        const std::string name = background_file_name(pane);
        WallpaperPiece piece = wallpaper_offset(pane, tops);
        piece.width = to_px(canvas->width());
        const int c = pane_column(pane);
        if (c == 2) {
            piece.height = row_height;
            // The right-axis pane keeps the y of the middle pane of its row.
            piece.y = wallpaper_offset(sub_pane(std::max(pane_row(pane), 1), 1), tops).y;
            if (pane_row(pane) == 0) piece.y = wallpaper_offset(Pane::main_m, tops).y;
        } else {
            piece.height = to_px(canvas->height());
            if (c == 1) row_height = piece.height;
        }
        const DeskPair items = background_items(pane);
        const bool painted = paint_pane_background(*canvas, wallpaper, desk[static_cast<std::size_t>(items.mode_item)],
                                                   desk[static_cast<std::size_t>(items.color_item)], piece);
        if (!painted) {
            problems.push_back(name + ": 背景設定無法套用");
            continue;
        }
        if (data_dir.empty()) {
            problems.push_back(name + ": 無法寫入背景檔");
            continue;
        }
        const std::string file = (data_dir / name).string();
        const ui::Picture picture = canvas->image();
        if (!writable) {
            kept_backgrounds().erase(file);
            unwritten_backgrounds()[file] = picture;
            continue;
        }
        unwritten_backgrounds().erase(file);
        const PaintedFrom from{desk[static_cast<std::size_t>(items.mode_item)],
                               desk[static_cast<std::size_t>(items.color_item)],
                               wallpaper.image().cacheKey(),
                               piece.x,
                               piece.y,
                               piece.width,
                               piece.height,
                               picture.width_px(),
                               picture.height_px()};
        auto& kept = kept_backgrounds();
        // A file that holds these pixels already, or is to hold them, stays
        // as it is: painted from the same, or found of the same pixels.
        if (const std::optional<ui::Picture> waiting = settle_writes(file)) {
            const auto it = waiting_from().find(file);
            if ((it != waiting_from().end() && it->second == from) || waiting->image() == picture.image()) {
                if (check_kept() && !same_pixels(*waiting, picture)) kept_mismatch("the pane background files");
                continue;
            }
        } else if (const auto it = kept.find(file);
                   it != kept.end() && common::file_version(file) == it->second.version &&
                   (it->second.from == from || it->second.picture.image() == picture.image())) {
            if (check_kept() && !same_pixels(ui::Picture::load(file), picture))
                kept_mismatch("the pane background files");
            continue;
        }
        kept.erase(file);
        waiting_from()[file] = from;
        writer().put(file, name, picture);
    }
    return problems;
}

BackgroundWrites background_writes(bool wait) {
    settle_writes({}, wait);
    BackgroundWrites out;
    out.ended = writer().idle();
    if (out.ended) settle_writes({});
    out.failures = std::exchange(write_failures(), {});
    return out;
}

ui::Picture pane_background(const std::filesystem::path& file) {
    auto& kept = kept_backgrounds();
    const std::string key = file.string();
    if (const auto it = unwritten_backgrounds().find(key); it != unwritten_backgrounds().end()) return it->second;
    // A picture still to be written is the file's picture.
    if (std::optional<ui::Picture> waiting = settle_writes(key)) {
        // Checked: once written (a file that could not be written is
        // reported), the file read again holds it.
        if (check_kept()) {
            settle_writes(key, true);
            if (const auto it = kept.find(key); it != kept.end() && it->second.picture.image() == waiting->image() &&
                                                !same_pixels(ui::Picture::load(key), it->second.picture))
                kept_mismatch("the pane background pictures");
        }
        return *std::move(waiting);
    }
    const std::optional<common::FileVersion> version = common::file_version(key);
    if (!version) {
        kept.erase(key);
        return {};
    }
    if (auto it = kept.find(key); it != kept.end() && it->second.version == *version) {
        // Checked: the file read again holds the picture kept.
        if (check_kept() && !same_pixels(ui::Picture::load(key), it->second.picture))
            kept_mismatch("the pane background pictures");
        return it->second.picture;
    }
    const std::int64_t read_at = common::file_clock_now();
    ui::Picture picture = ui::Picture::load(key);
    // A picture read from a file changed within a clock step of the read, or
    // changed during it, may not be the file's version: it is shown, not kept.
    if (picture.empty() || !common::settled_at(*version, read_at) || common::file_version(key) != version)
        kept.erase(key);
    else kept[key] = KeptBackground{*version, picture, std::nullopt};
    return picture;
}

std::array<ui::Canvas*, 15> background_panes(f_pan& w) {
    return {&w.P_main_l, &w.P_main_m, &w.P_main_r, &w.P_d1_l, &w.P_d1_m, &w.P_d1_r, &w.P_d2_l, &w.P_d2_m,
            &w.P_d2_r,   &w.P_d3_l,   &w.P_d3_m,   &w.P_d3_r, &w.P_d4_l, &w.P_d4_m, &w.P_d4_r};
}

std::vector<std::string> build_window_backgrounds(f_pan& w, const ChartSettings& s) {
    const int n = std::clamp(s.tec_pane_count, 0, 5);
    std::filesystem::path dir;
    if (!db::folders().data_dir.empty())
        dir = platform::try_native_path(db::folders().data_dir).value_or(std::filesystem::path{});
    return paint_pane_backgrounds(background_panes(w), w.P_back.picture(), s.desk_setup,
                                  s.pane_top[static_cast<std::size_t>(n)], dir);
}

PanePlace pane_place(const ChartSettings& s, Pane pane) {
    const auto& sh = app::shell();
    const int n = std::clamp(s.tec_pane_count, 0, 5);
    const int E = sh.frame_w - sh.side_panel_w;
    return pane_place(pane, s.pane_top[static_cast<std::size_t>(n)], E, sh.pan_area_h);
}

void place_pane(f_pan& w, const ChartSettings& s, Pane pane) {
    static const auto canvas_of = [](f_pan& f, Pane p) -> ui::Canvas& {
        switch (p) {
        case Pane::back: return f.P_back;
        case Pane::top: return f.P_top;
        case Pane::main_l: return f.P_main_l;
        case Pane::main_m: return f.P_main_m;
        case Pane::main_r: return f.P_main_r;
        case Pane::mid: return f.P_mid;
        case Pane::comp_l: return f.P_comp_l;
        case Pane::comp_m: return f.P_comp_m;
        case Pane::comp_r: return f.P_comp_r;
        default: break;
        }
        return *background_panes(f)[static_cast<std::size_t>(static_cast<int>(p) - static_cast<int>(Pane::main_l)) -
                                    (p >= Pane::d1_l ? 1 : 0)];
    };
    const PanePlace place = pane_place(s, pane);
    ui::Canvas& c = canvas_of(w, pane);
    c.set_visible(place.shown);
    if (!place.shown) return;
    c.move(place.rect);
    if (pane == Pane::top) c.set_back_color(ui::colors::red);
    if (pane == Pane::comp_l || pane == Pane::comp_m || pane == Pane::comp_r) c.set_back_color(comparison_color(pane));
}

}  // namespace chart
