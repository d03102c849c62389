#include "data/recompute/f_re_count.h"

#include <algorithm>
#include <exception>

#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/skipped_stocks.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/recompute/recompute_choices.h"
#include "data/recompute/recompute_guard.h"
#include "data/recompute/recompute_run.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui/palette.h"

namespace data {

namespace {

using ind::RcItemId;

// The unit shown after each parameter box ("" for none).
std::vector<const char*> units_of(RcItemId id) {
    switch (id) {
    case RcItemId::dkd: return {"日", "%", "%"};
    case RcItemId::wkd: return {"週"};
    case RcItemId::k15:
    case RcItemId::k30:
    case RcItemId::k60: return {""};
    case RcItemId::ts_hl:
    case RcItemId::ch_hl: return {"%", "%"};
    case RcItemId::ts_big:
    case RcItemId::ch_big:
    case RcItemId::ts_ch: return {"%", "張"};
    case RcItemId::baln:
    case RcItemId::fhold_h:
    case RcItemId::fhold_l: return {"%"};
    case RcItemId::macd: return {"日", "日", "日"};
    case RcItemId::wr:
    case RcItemId::rsi:
    case RcItemId::hus: return {"日"};
    case RcItemId::bias: return {"日", "%", "%", "%", "%", "%", "%"};
    case RcItemId::cross: return {"日", "日"};
    case RcItemId::big_qty: return {"倍"};
    case RcItemId::small_qty: return {"倍", "張"};
    case RcItemId::withqty_up:
    case RcItemId::withqty_down: return {"%", "倍"};
    }
    return {};
}

struct FrameLayout {
    const char* caption;
    int column;
    std::vector<RcItemId> items;
};

const std::vector<FrameLayout>& frame_layout() {
    static const std::vector<FrameLayout> frames{
        {"融資融券",
         0,
         {RcItemId::ts_hl, RcItemId::ch_hl, RcItemId::ts_big, RcItemId::ch_big, RcItemId::ts_ch, RcItemId::baln}},
        {"人質量", 0, {RcItemId::hus}},
        {"外資持股", 1, {RcItemId::fhold_h, RcItemId::fhold_l}},
        {"KD指標", 1, {RcItemId::dkd, RcItemId::wkd, RcItemId::k15, RcItemId::k30, RcItemId::k60}},
        {"MACD指標", 1, {RcItemId::macd}},
        {"威廉指標", 2, {RcItemId::wr}},
        {"RSI指標", 2, {RcItemId::rsi}},
        {"BIAS指標", 2, {RcItemId::bias}},
        {"黃金/死亡交叉", 3, {RcItemId::cross}},
        {"爆大量", 3, {RcItemId::big_qty}},
        {"量縮", 3, {RcItemId::small_qty}},
        {"帶量上漲", 3, {RcItemId::withqty_up}},
        {"帶量下跌", 3, {RcItemId::withqty_down}},
    };
    return frames;
}

// Geometry in twips.
constexpr double kColumnLeft = 120;
constexpr double kColumnStep = 3000;
constexpr double kFrameWidth = 2910;
constexpr double kFramesTop = 600;
constexpr double kFrameGap = 90;
constexpr double kCaptionSpace = 270;
constexpr double kCheckRow = 300;
constexpr double kParamRow = 330;
constexpr double kFrameBottom = 90;

std::string indexed(const char* prefix, const char* suffix, std::size_t i) {
    return std::string(prefix) + suffix + "(" + std::to_string(i) + ")";
}

}  // namespace

F_re_count::F_re_count() : ui::Form("F_re_count", ui::FormKind::floating) {
    set_caption("技術資料重算");
    set_border_style(ui::BorderStyle::fixed_single);
    set_back_color(ui::colors::navy);
    Label_date.set_back_color(ui::colors::navy);
    Label_date.set_fore_color(ui::colors::white);
    Label_to.set_back_color(ui::colors::navy);
    Label_to.set_fore_color(ui::colors::white);
    // Blue figures on a white box: blue straight on the navy form cannot be read.
    L_percent.set_back_color(ui::colors::white);
    L_percent.set_fore_color(ui::colors::blue);
    C_date.set_back_color(ui::colors::light_yellow);
    C_date2.set_back_color(ui::colors::light_yellow);
    C_ok.set_back_color(ui::colors::light_cyan);
    C_stop.set_back_color(ui::colors::light_cyan);
    C_stop.set_visible(false);

    build_items();

    C_ok.on_click = [this] { C_ok_Click(); };
    C_date.on_click = [this] { C_date_Click(); };
    C_date2.on_click = [this] { C_date2_Click(); };
    C_stop.on_click = [this] { C_stop_Click(); };
}

F_re_count::~F_re_count() = default;

void F_re_count::build_items() {
    double column_bottom[4] = {kFramesTop, kFramesTop, kFramesTop, kFramesTop};
    int frame_no = 0;
    for (const FrameLayout& fl : frame_layout()) {
        const double left = kColumnLeft + kColumnStep * fl.column;
        const double top = column_bottom[fl.column];
        auto frame = std::make_unique<ui::Frame>(*this, "Frame" + std::to_string(++frame_no), fl.caption,
                                                 ui::Rect{left, top, kFrameWidth, 0});
        frame->set_back_color(ui::colors::white);
        frame->set_fore_color(ui::colors::dark_red);

        double y = kCaptionSpace;
        for (RcItemId id : fl.items) {
            const ind::RcItemInfo& info = ind::rc_item_info(id);
            const std::vector<const char*> units = units_of(id);
            Item& it = item(id);
            it.Chk = std::make_unique<ui::CheckBox>(*frame, std::string("Chk_") + info.suffix, info.caption,
                                                    ui::Rect{120, y, kFrameWidth - 240, 255});
            it.Chk->set_back_color(ui::colors::white);
            it.Chk->set_fore_color(ui::colors::red);
            y += kCheckRow;

            auto add_label = [&](const std::string& text, const ui::Rect& r, ui::Color color) {
                auto l = std::make_unique<ui::Label>(*frame, indexed("L_", info.suffix, it.L.size()), text, r);
                l->set_back_color(ui::colors::white);
                l->set_fore_color(color);
                l->set_enabled(false);
                it.L.push_back(std::move(l));
            };
            // The bias item: its heading row, then the two sides each under
            // its sub-heading; the sub-headings are labels 2 and 3.
            const bool bias = id == RcItemId::bias;
            for (std::size_t b = 0; b < info.defaults.size(); ++b) {
                ui::Color color = ui::colors::dark_green;
                if (bias && b >= 1) color = b <= 3 ? ui::colors::violet : ui::colors::deep_blue;
                if (bias && (b == 1 || b == 4)) {
                    if (b == 1) {
                        // Labels 2 and 3 are the sub-headings; the rows'
                        // labels follow from 4 on.
                        add_label("正乖離偏大定義:", {240, y + 30, kFrameWidth - 360, 255}, ui::colors::violet);
                        add_label("負乖離偏大定義:", {240, y + 30 + 3 * kParamRow + kCheckRow, kFrameWidth - 360, 255},
                                  ui::colors::deep_blue);
                    }
                    y += kCheckRow;
                }
                add_label(info.box_labels[b], {240, y + 45, 1545, 255}, color);
                if (units[b][0] != '\0') add_label(units[b], {2460, y + 45, 390, 255}, color);
                auto box =
                    std::make_unique<ui::TextBox>(*frame, indexed("T_", info.suffix, b), ui::Rect{1800, y, 615, 300});
                box->set_back_color(ui::colors::light_cyan);
                box->set_text(info.defaults[b]);
                box->set_enabled(false);
                const int index = static_cast<int>(b);
                box->on_change = [this, id, index] { T_Change(id, index); };
                it.T.push_back(std::move(box));
                y += kParamRow;
            }
            it.Chk->on_click = [this, id] { Chk_Click(id); };
        }
        y += kFrameBottom;
        frame->set_height(y);
        column_bottom[fl.column] = top + y + kFrameGap;
        frames_.push_back(std::move(frame));
    }
    const double bottom = *std::max_element(std::begin(column_bottom), std::end(column_bottom));
    set_client_size(kColumnLeft * 2 + kColumnStep * 3 + kFrameWidth, bottom + 30);
}

ind::RcOptions F_re_count::options() const {
    ind::RcOptions o;
    for (std::size_t i = 0; i < ind::rc_item_count; ++i) {
        const Item& it = items_[i];
        o.items[i].checked = it.Chk->value() == 1;
        o.items[i].boxes.clear();
        for (const auto& t : it.T) o.items[i].boxes.push_back(t->text());
    }
    return o;
}

std::string F_re_count::caption_to_date_key(const std::string& caption) {
    if (caption.size() == 7) {
        if (auto key = common::picked_to_date_key(caption)) return *key;
    }
    return caption;
}

void F_re_count::Form_Load() {
    std::string newest;
    try {
        db::Connection user = db::open_db(db::Database::user);
        newest = db::newest_day_table_date(user).value_or("");
    } catch (const std::exception& e) {
        ui::message_box("無法讀取交易日資料!!\n" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                        "錯誤訊息");
    }
    // The buttons show the day in the screen form (1140627); the run turns
    // the caption back into the stored key.
    const std::string shown = common::date_key_to_picked(newest).value_or(newest);
    C_date.set_caption(shown);
    C_date2.set_caption(shown);
}

void F_re_count::Form_QueryUnload(bool& cancel) {
    if (!recompute_query_unload()) cancel = true;
}

void F_re_count::Chk_Click(RcItemId id) {
    Item& it = item(id);
    const bool on = it.Chk->value() == 1;
    for (auto& l : it.L) l->set_enabled(on);
    for (auto& t : it.T) t->set_enabled(on);
}

void F_re_count::T_Change(RcItemId id, int index) {
    ui::TextBox& box = T(id, index);
    const std::string text = box.text();
    if (text.empty() || text == "-" || common::is_numeric(text)) return;
    ui::message_box("必須為數字!!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
    box.set_focus();
}

void F_re_count::pick_date(ui::CommandButton& button) {
    if (!ui::is_form_registered("F_monview")) return;
    common::dialog_vars().picked_date.clear();
    common::dialog_vars().picker_start = button.caption();
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (!picked.empty()) button.set_caption(picked);
}

void F_re_count::C_date_Click() { pick_date(C_date); }
void F_re_count::C_date2_Click() { pick_date(C_date2); }

void F_re_count::C_stop_Click() {
    if (run_ != nullptr) run_->stop();
}

void F_re_count::show_progress(int done, int total) {
    if (PB1.max() != total) PB1.set_max(total);
    PB1.set_value(std::min(done, total));
    const double percent = total > 0 ? static_cast<double>(done) / total * 100 : 0;
    L_percent.set_caption(common::format_number(percent, "##0") + "%");
    ui::do_events();
}

void F_re_count::C_ok_Click() {
    if (run_ != nullptr) return;
    const ind::RcOptions start = options();
    if (!start.any_checked()) {
        ui::message_box("沒有選擇任何重算項目!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        return;
    }
    // Every checked box is checked before anything is asked or written.
    const ind::RcParseResult parsed = ind::rc_parse_options(start);
    if (!parsed.ok()) {
        ui::message_box(parsed.error->message, ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        T(parsed.error->item, parsed.error->box).set_focus();
        return;
    }
    if (ui::message_box("確定進行重算?", ui::Buttons::yes_no, ui::Icon::none, "注意") != ui::Button::yes) return;

    // Kept for the recompute after the next import (the dialog itself opens
    // on its defaults); a folder that cannot be written still recomputes.
    try {
        write_recompute_choices(db::folders().native_data, start);
    } catch (const std::exception&) {}

    C_ok.set_enabled(false);
    const std::string first = caption_to_date_key(C_date.caption());
    const std::string last = caption_to_date_key(C_date2.caption());
    PB1.set_min(0);
    PB1.set_value(0);

    RecomputeRun run;
    run.read_options = [this] { return options(); };
    run.on_progress = [this](int done, int total) { show_progress(done, total); };
    run_ = &run;
    C_stop.set_visible(true);
    const RecomputeResult r = run.run(first, last, start);
    run_ = nullptr;
    C_stop.set_visible(false);

    // Closed during the run (the user agreed to stop): nothing more to show.
    const bool shown = loaded();
    std::string skipped;
    if (r.skipped > 0) {
        // Stocks, not stock-days: a stock skipped on five days is one stock.
        common::SkippedStocks stocks;
        for (const std::string& code : r.skipped_codes) stocks.add(code);
        skipped = "\n無法重算(代號不符、無日資料或讀取失敗)，已略過 " + stocks.text() + "。";
    }
    if (shown) {
        switch (r.end) {
        case RecomputeEnd::finished:
            ui::message_box("重算完成!!" + skipped, ui::Buttons::ok, ui::Icon::exclamation, "完成");
            break;
        case RecomputeEnd::stopped:
            ui::message_box(
                "重算已停止!!已完成 " + std::to_string(r.done) + " / " + std::to_string(r.total) + " 筆。" + skipped,
                ui::Buttons::ok, ui::Icon::exclamation, "注意");
            break;
        case RecomputeEnd::no_data:
            ui::message_box(first + "無資料!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
            break;
        case RecomputeEnd::no_calendar:
            ui::message_box(std::string("user.fan 缺少交易日資料表 ") + kRecomputeCalendarTable + "，未進行重算!!",
                            ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
            break;
        case RecomputeEnd::replaced:
            ui::message_box(r.error, ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
            break;
        case RecomputeEnd::bad_options:
            ui::message_box("重算失敗: " + r.error, ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
            break;
        case RecomputeEnd::failed:
            // The database and what to do (the run's error is in the user's words).
            ui::message_box("重算失敗!!\n" + r.error, ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
            break;
        }
    }
    PB1.set_value(0);
    L_percent.set_caption("");
    C_ok.set_enabled(true);
}

void register_recompute_forms() {
    if (!ui::is_form_registered("F_re_count")) ui::register_form<F_re_count>("F_re_count");
}

}  // namespace data
