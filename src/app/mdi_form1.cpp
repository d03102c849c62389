#include "app/mdi_form1.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>

#include "app/closing_order.h"
#include "app/f_anno.h"
#include "app/frame_link.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "app/tool_icons.h"
#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "data/db/folders.h"
#include "data/download/download_state.h"
#include "data/download/f_download.h"
#include "data/recompute/recompute_guard.h"
#include "platform/clock.h"
#include "ui/dialogs.h"
#include "ui/types.h"

namespace app {

namespace {

// The lamp row: lamp i at 13040 + 280 * i twips from the toolbar's left, 15
// below its top, 270 x 360 twips.
constexpr double kLampLeft = 13040;
constexpr double kLampStep = 280;
constexpr double kLampTop = 15;
constexpr double kLampWidth = 270;
constexpr double kLampHeight = 360;
// The room the sign of a failed automatic download keeps right of the lamps
// on a narrow frame: its heading and the first words of the reason.
constexpr double kSignMinWidth = 3600;

std::string lamp_file(int lamp, bool on) {
    return db::folders().data_dir + "\\icon\\lamp" + std::to_string(lamp) + (on ? "1" : "0") + ".bmp";
}

// Runs a function after each resize of the widget it watches (and is
// deleted with it).
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget* watched, std::function<void()> then) : QObject(watched), then_(std::move(then)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) then_();
        return false;
    }

private:
    std::function<void()> then_;
};

bool window_available(Command command, std::string_view window) {
    std::string_view needed = required_window(command, window);
    return needed.empty() || ui::is_form_registered(std::string(needed));
}

}  // namespace

MDIForm1::MDIForm1() : ui::MainFrame("MDIForm1") {
    L_dl_status.set_auto_size(true);
    L_dl_status.set_fore_color(ui::colors::white);
    L_dl_status.set_back_color(ui::colors::maroon);
    L_dl_status.set_visible(false);
    set_caption("Tovek 股票策分析系統 v7.7g");
    set_back_color(ui::colors::app_workspace);
    set_window_state(ui::WindowState::maximized);
    Timer1.on_tick = [this] { Timer1_Timer(); };
    Timer2.on_tick = [this] { Timer2_Timer(); };
    build_menus();
    build_toolbar();
}

MDIForm1::~MDIForm1() {
    // Items before the menus that hold them.
    while (!menus_.empty()) menus_.pop_back();
}

void MDIForm1::build_menus() {
    for (const TopMenuDef& top : top_menus()) {
        auto& m =
            *menus_.emplace_back(std::make_unique<ui::Menu>(*this, std::string(top.name), std::string(top.caption)));
        m.set_visible(top.displayed);
        for (const MenuItemDef& item : menu_items()) {
            if (item.menu != top.name) continue;
            auto& it =
                *menus_.emplace_back(std::make_unique<ui::Menu>(m, std::string(item.name), std::string(item.caption)));
            it.set_visible(item.displayed);
            const Command command = item.command;
            const std::string_view window = item.window;
            it.on_click = [this, command, window] { run_command(command, window); };
        }
        if (top.window_list) m.set_window_list(true);
        // Windows registered after the frame was built are offered from the
        // next opening of the menu on.
        if (QMenu* qm = m.action()->menu())
            QObject::connect(qm, &QMenu::aboutToShow, qm, [this] { refresh_commands(); });
    }
}

void MDIForm1::build_toolbar() {
    Toolbar1.set_button_size(kToolIconPx, kToolIconPx);
    for (const ToolButtonDef& b : tool_buttons()) {
        if (b.separator) {
            Toolbar1.add_separator();
        } else {
            Toolbar1.add_button({}, std::string(b.tool_tip), tool_icon(b.index, b.tool_tip));
        }
        Toolbar1.button(b.index).set_visible(b.displayed);
    }
    Toolbar1.on_button_click = [this](int index) { Toolbar1_ButtonClick(index); };
    // The lamps stand right of the buttons: with every opener displayed the
    // row of buttons reaches past the lamps' designed place.
    lamp_left_ = kLampLeft;
    if (auto* bar = qobject_cast<QToolBar*>(Toolbar1.client_widget()))
        lamp_left_ = std::max(lamp_left_, ui::pixels_to_twips(bar->sizeHint().width()) + kLampStep);
    for (int i = 0; i < 8; ++i) {
        lamps_[std::size_t(i)] =
            std::make_unique<ui::ImageBox>(Toolbar1, "Picture1(" + std::to_string(i) + ")",
                                           ui::Rect{lamp_left_ + kLampStep * i, kLampTop, kLampWidth, kLampHeight});
        lamps_[std::size_t(i)]->set_stretch(true);
    }
    // The lamps and the sign of a failed automatic download, which follows
    // them, are placed again whenever the toolbar's width changes.
    place_lamps();
    new ResizeWatch(Toolbar1.client_widget(), [this] { show_download_status(); });
}

// On a frame too narrow for the buttons and the lamps side by side (a small
// screen, a large scale) the lamps stand at the toolbar's right end, with
// the room of the sign of a failed automatic download after them while it
// shows, and the buttons give way to them: those that no longer fit go to
// the toolbar's overflow menu, as on any toolbar.
void MDIForm1::place_lamps() {
    auto* bar = qobject_cast<QToolBar*>(Toolbar1.client_widget());
    const int right_px = ui::twips_to_pixels(kLampStep * 8) +
                         (data::download_shared().auto_failure.empty() ? 0 : ui::twips_to_pixels(kSignMinWidth));
    double left = lamp_left_;
    int reserve_px = 0;
    if (bar && bar->width() > right_px && ui::twips_to_pixels(lamp_left_) + right_px > bar->width()) {
        left = ui::pixels_to_twips(bar->width() - right_px);
        reserve_px = right_px;
    }
    if (bar && bar->contentsMargins().right() != reserve_px) bar->setContentsMargins(0, 0, reserve_px, 0);
    for (int i = 0; i < 8; ++i) lamps_[std::size_t(i)]->set_left(left + kLampStep * i);
    L_dl_status.set_left(left + kLampStep * 8);
}

ui::Menu& MDIForm1::menu(std::string_view name) {
    for (auto& m : menus_)
        if (m->name() == name) return *m;
    throw std::out_of_range("no menu " + std::string(name));
}

void MDIForm1::refresh_commands() {
    std::size_t k = 0;
    for (const TopMenuDef& top : top_menus()) {
        ++k;  // the top menu itself
        for (const MenuItemDef& item : menu_items()) {
            if (item.menu != top.name) continue;
            menus_[k++]->set_enabled(window_available(item.command, item.window));
        }
    }
    for (const ToolButtonDef& b : tool_buttons())
        if (!b.separator) Toolbar1.button(b.index).set_enabled(window_available(b.command, b.window));
}

// ---- commands -----------------------------------------------------------

void MDIForm1::run_command(Command command, std::string_view window) {
    if (!window_available(command, window)) return;
    const std::string name(window);
    switch (command) {
    case Command::none: break;
    case Command::show:
        if (window == kDownloadWindow) sync_auto_download();
        ui::show_form(name);
        break;
    case Command::show_modal: ui::show_form_modal(name); break;
    case Command::tec_setup:
        ui::show_form_modal(name);
        // However the dialog was closed, the chart re-reads its sub-panes.
        shell().tec_changed = true;
        break;
    case Command::cept_panel: toggle_cept_panel(); break;
    case Command::class_panel: toggle_class_panel(); break;
    case Command::quick_view: toggle_quick_view(); break;
    }
}

void MDIForm1::Toolbar1_ButtonClick(int index) {
    for (const ToolButtonDef& b : tool_buttons())
        if (b.index == index) {
            if (!b.separator) run_command(b.command, b.window);
            return;
        }
}

namespace {
// The chart window's panels are reached through the loaded chart window:
// reaching them loads it (as a document window it is then shown).
void ensure_chart_window() {
    const std::string chart(kChartWindow);
    if (!ui::is_form_loaded(chart)) ui::show_form(chart);
}
}  // namespace

void MDIForm1::toggle_cept_panel() {
    ShellState& sh = shell();
    ensure_chart_window();
    sh.cept_panel_on = !sh.cept_panel_on;
    const ChartPanels& p = chart_panels();
    if (p.set_cept_visible) p.set_cept_visible(sh.cept_panel_on);
}

void MDIForm1::toggle_class_panel() {
    ShellState& sh = shell();
    ensure_chart_window();
    const ChartPanels& p = chart_panels();
    if (sh.class_panel_on) {
        sh.class_panel_on = false;
        if (p.set_class_visible) p.set_class_visible(false);
        if (p.set_class_timer) p.set_class_timer(0);
    } else {
        sh.class_panel_on = true;
        if (p.set_class_visible) p.set_class_visible(true);
        if (p.class_show) p.class_show();
        if (p.set_class_timer) p.set_class_timer(10000);
    }
}

void MDIForm1::toggle_quick_view() {
    bool& on = common::dialog_vars().quick_view_on;
    on = !on;
    // A missing lamp picture leaves the lamp as it was.
    Picture1(0).load_picture(lamp_file(0, on));
}

// ---- load, resize, start-up step ----------------------------------------

void MDIForm1::MDIForm_Load() {
    StartupLoad load = run_startup_load();
    if (!load.data_found || !load.refusal.empty()) {
        if (load.data_found) ui::message_box(load.refusal, ui::Buttons::ok, ui::Icon::critical);
        else ui::message_box(no_data_message());
        unload();
        return;
    }
    platform::LocalDateTime now = platform::clock().now();
    last_dl_date = common::Date{now.year(), now.month(), now.day()};
    last_dl_secs = common::clng(now.seconds);
    Timer1.set_enabled(load.clock_on);
    sync_auto_download();
    load_problems_ = problems_message(load.problems);
    data::download_shared().on_auto_failure_change = [] {
        if (auto* f = dynamic_cast<MDIForm1*>(ui::find_form("MDIForm1"))) f->show_download_status();
    };
    show_download_status();
    // The lamps start switched off.
    for (int i = 0; i < 8; ++i) Picture1(i).load_picture(lamp_file(i, false));
    refresh_commands();
    Timer2.set_enabled(true);
}

void MDIForm1::show_download_status() {
    const data::DownloadShared& dl = data::download_shared();
    const std::string& why = dl.auto_failure;
    place_lamps();
    // One line from the lamps to the toolbar's end (on a frame too narrow
    // for it, at least its first words); the tip holds it whole.
    L_dl_status.set_caption_within(why.empty() ? std::string() : "自動下載失敗：" + why,
                                   std::max(Toolbar1.width() - L_dl_status.left() - kLampStep, kLampStep * 8));
    L_dl_status.set_tool_tip_text(why.empty() ? std::string()
                                              : "上次自動下載 (" + dl.auto_failure_time + ") 失敗：" + why +
                                                    "\n詳情見資料夾中的 download.log；下載成功後此訊息即消失。");
    L_dl_status.set_visible(!why.empty());
}

void MDIForm1::MDIForm_Resize() {
    FrameLayout l = frame_layout(width(), height());
    ShellState& sh = shell();
    sh.frame_w = l.frame_w;
    sh.side_panel_w = l.side_panel_w;
    sh.grid_area_h = l.grid_area_h;
    sh.pan_area_h = l.pan_area_h;
    sh.pan_command = "main_rate_change";
}

void MDIForm1::show_start_windows() {
    Timer2.set_enabled(false);
    set_caption("Tovek股票決策分析系統 " + shell().version_tag);
    if (!load_problems_.empty()) {
        std::string msg = std::move(load_problems_);
        load_problems_.clear();
        ui::message_box(msg, ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
    if (anno_setting().value_or(true)) ui::show_form_modal("F_anno");
    if (!loaded()) return;
    if (ui::is_form_registered("f_pan")) ui::show_form("f_pan");
}

// ---- the automatic-download clock ---------------------------------------

void MDIForm1::auto_download_tick() {
    const platform::LocalDateTime now = platform::clock().now();
    const common::Date today{now.year(), now.month(), now.day()};
    // Seconds since the last automatic start, carried across midnight by the
    // day count. A span too long for 32 bits counts as elapsed.
    const double days = double(common::day_serial(today) - common::day_serial(last_dl_date));
    const auto now_secs = common::to_int32(days * 86400.0 + now.seconds);
    if (now_secs && std::int64_t(*now_secs) - last_dl_secs < shell().auto_download_secs) return;

    Timer1.set_enabled(false);
    sync_auto_download();
    try {
        // Shows the download window, which starts one run; an open one is
        // only brought to the front.
        if (ui::is_form_registered(std::string(kDownloadWindow))) data::start_download();
    } catch (const std::exception&) {
        // The window could not be opened: the next try comes one interval on.
    }
    Timer1.set_enabled(true);
    last_dl_date = today;
    last_dl_secs = common::clng(now.seconds);
}

// ---- closing ------------------------------------------------------------

void MDIForm1::MDIForm_QueryUnload(bool& cancel) {
    // A recomputation going on stops only with the user's Yes.
    if (ui::is_form_loaded("F_re_count") && !data::recompute_query_unload()) cancel = true;
}

void MDIForm1::MDIForm_Unload(bool& cancel) {
    (void)cancel;
    close_all_windows();
}

// ---- what other windows reach of the main window ------------------------

namespace {
ChartPanels& panels() {
    static ChartPanels p;
    return p;
}
MDIForm1* loaded_frame() { return dynamic_cast<MDIForm1*>(ui::find_form("MDIForm1")); }
}  // namespace

void set_chart_panels(ChartPanels p) { panels() = std::move(p); }
const ChartPanels& chart_panels() { return panels(); }

void sync_auto_download() { data::download_shared().auto_download = shell().auto_download; }

void set_auto_download(bool on, std::int16_t secs) {
    ShellState& sh = shell();
    sh.auto_download = on;
    sh.auto_download_secs = secs;
    sync_auto_download();
    if (MDIForm1* f = loaded_frame()) f->Timer1.set_enabled(on);
}

void show_lamp(int lamp, const ui::Picture& picture) {
    if (lamp < 0 || lamp > 7) return;
    if (MDIForm1* f = loaded_frame()) f->Picture1(lamp).set_picture(picture);
}

}  // namespace app
