#include "reports/compound/f_multi_sel.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "app/f_monview.h"
#include "app/f_save_stock.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "reports/export/stock_list_export.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace reports::compound {

namespace {

struct GroupDef {
    const char* caption;
    double left;
    std::initializer_list<std::initializer_list<int>> rows;
};

// Each column's group boxes, top to bottom, with their rows of items.
const GroupDef kGroups[] = {
    {"KD指標", 240, {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}}},
    {"其他指標", 240, {{9}, {10}, {11}, {12}, {13}, {14}, {15}, {16}, {17}, {18}, {19}}},
    {"移動平均線", 240, {{20}, {21}, {22}, {23}, {24}, {25}, {26}}},
    {"K線價量", 3240, {{27, 28}, {29, 30}, {31, 32}, {33},     {116, 117}, {34},  {35}, {36, 37},
                       {38, 39}, {118},    {119},    {113},    {114},      {115}, {40}, {41, 42},
                       {43},     {44},     {45, 46}, {47, 48}, {111, 112}, {110}}},
    {"營收資料", 3240, {{49}, {50}, {51}, {52}, {53}, {54}}},
    {"融資券", 6240, {{55}, {56}, {57}, {58}, {59}, {60}, {61}, {62}, {63}, {64}}},
    {"法人/買賣超",
     6240,
     {{65}, {66}, {67}, {68}, {69}, {70}, {71}, {72}, {79}, {80}, {73}, {74}, {75}, {76}, {77}, {78}, {81}, {82}}},
    {"法人/買賣超", 9240, {{83}, {84}, {85}, {86}, {87}, {88}, {89}, {90}, {91}, {108}, {109}}},
    {"排行資料",
     9240,
     {{92}, {93}, {94}, {95}, {96}, {97}, {98}, {99}, {100}, {101}, {102}, {103}, {104}, {105}, {106}, {107}}},
};

constexpr double kFrameWidth = 2895;
constexpr double kRowPitch = 360;
constexpr double kFirstRow = 270;
constexpr double kColumnTop[4] = {30, 30, 30, 450};

void warn(const std::string& text, const char* title) {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, title);
}

std::string today_roc() {
    const platform::LocalDateTime now = platform::clock().now();
    return common::picked_text({now.year(), now.month(), now.day()});
}

}  // namespace

F_multi_sel::F_multi_sel() : ui::Form("F_multi_sel", ui::FormKind::document) {
    set_caption("技術資料複式篩選");
    set_client_size(15240, 10860);
    build_items();
    C_date.on_click = [this] { C_date_Click(); };
    C_import.on_click = [this] { C_import_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    List2.on_click = [this] { List2_Click(); };
    C_cls.on_click = [this] { C_cls_Click(); };
    C_cls2.on_click = [this] { C_cls2_Click(); };
    C_save_data.on_click = [this] { C_save_data_Click(); };
    C_stk_tmp.on_click = [this] { C_stk_tmp_Click(); };
    C_cucl.on_click = [this] { C_cucl_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    Combo1.on_click = [this] { Combo1_Click(); };
    C_del_pattern.on_click = [this] { C_del_pattern_Click(); };
}

F_multi_sel::~F_multi_sel() {
    // The item controls go before the group boxes that hold their widgets.
    while (!controls_.empty()) controls_.pop_back();
}

void F_multi_sel::build_items() {
    double column_y[4] = {kColumnTop[0], kColumnTop[1], kColumnTop[2], kColumnTop[3]};
    int frame_no = 0;
    for (const GroupDef& g : kGroups) {
        const int column = static_cast<int>((g.left - 240) / 3000);
        const double height = kFirstRow + static_cast<double>(g.rows.size()) * kRowPitch + 30;
        auto frame = std::make_unique<ui::Frame>(*this, "Frame" + std::to_string(++frame_no), g.caption,
                                                 ui::Rect{g.left, column_y[column], kFrameWidth, height});
        ui::Frame& f = *frame;
        controls_.push_back(std::move(frame));
        column_y[column] += height + 60;
        double y = kFirstRow;
        for (const auto& row : g.rows) {
            double x = 60;
            const bool half = row.size() > 1;
            for (int n : row) {
                const ItemDef& d = item(n);
                auto add = [&](auto control) {
                    auto* raw = control.get();
                    controls_.push_back(std::move(control));
                    return raw;
                };
                const std::string idx = "(" + std::to_string(n) + ")";
                C_not[n] =
                    add(std::make_unique<ui::CommandButton>(f, "C_not" + idx, "", ui::Rect{x, y + 45, 195, 180}));
                C_not[n]->set_back_color(ui::colors::silver);
                C_not[n]->on_click = [this, n] { C_not_Click(n); };
                double check_width = half ? 1140 : kFrameWidth - 360;
                if (has_limit(n)) {
                    // Unit, box and comparison stand from the right edge; the caption takes the rest.
                    const double unit_width = *d.unit == '\0' ? 0 : n == 115 ? 840 : 240;
                    const double unit_x = kFrameWidth - 60 - unit_width;
                    // A box wide enough for its default figure ("5000" needs more than "85").
                    const double box_width = std::max(450.0, 150.0 * static_cast<double>(std::strlen(d.deflt)));
                    const double box_x = unit_x - 15 - box_width;
                    const double cmp_x = box_x - 255;
                    check_width = (n == kSwingUp || n == kSwingDown ? 660 : cmp_x - (x + 240) - 15);
                    if (unit_width > 0)
                        add(std::make_unique<ui::Label>(f, "L_unit" + idx, d.unit,
                                                        ui::Rect{unit_x, y + 30, unit_width, 255}));
                    add(std::make_unique<ui::Label>(f, "L_cmp" + idx, d.cmp, ui::Rect{cmp_x, y + 30, 255, 255}));
                    T_info[n] =
                        add(std::make_unique<ui::TextBox>(f, "T_info" + idx, ui::Rect{box_x, y, box_width, 285}));
                    T_info[n]->set_text(d.deflt);
                    T_info[n]->on_key_press = [this, n](int&) { T_info_KeyPress(n); };
                    if (n == kSwingUp || n == kSwingDown) {
                        auto* cb = add(std::make_unique<ui::ComboBox>(f, n == kSwingUp ? "Cb_34" : "Cb_35",
                                                                      ui::Rect{x + 900, y, 840, 300},
                                                                      ui::ComboStyle::dropdown_list));
                        (n == kSwingUp ? Cb_34 : Cb_35) = cb;
                    }
                }
                Ch_inf[n] = add(std::make_unique<ui::CheckBox>(f, "Ch_inf" + idx, d.caption,
                                                               ui::Rect{x + 240, y, check_width, 285}));
                x += 1440;
            }
            y += kRowPitch;
        }
    }
}

void F_multi_sel::Form_Load() {
    try {
        auto user = db::open_db(db::Database::user);
        if (const auto newest = db::newest_day_table_date(user)) screen_date_ = *newest;
    } catch (const std::exception&) {
        // Without the calendar the screening date stays empty: a search finds nothing.
    }
    screen_date_text_ = common::date_key_to_picked(screen_date_).value_or(screen_date_);
    today_date_ = today_roc();
    for (ui::ComboBox* cb : {Cb_34, Cb_35}) {
        cb->clear();
        for (const char* p : kPeriodTexts) cb->add_item(p);
        cb->set_text("20日");
    }
    C_date.set_caption(screen_date_text_);
    item_vals_ = {};
    for (int n = 0; n < kItems; ++n) set_not(n, false, ui::colors::silver);
    fill_patterns();
}

void F_multi_sel::C_date_Click() {
    const auto day = app::pick_day();
    if (!day) return;
    C_date.set_caption(day->text);
    screen_date_text_ = day->text;
    screen_date_ = day->key;
}

void F_multi_sel::set_not(int n, bool on, ui::Color off_face) {
    C_not[n]->set_caption(on ? "x" : "");
    C_not[n]->set_back_color(on ? ui::colors::red : off_face);
}

void F_multi_sel::C_not_Click(int n) { set_not(n, !negated(n), ui::colors::silver); }

void F_multi_sel::T_info_KeyPress(int n) {
    // The text before this key takes effect; the key itself always goes in.
    const std::string text = T_info[n]->text();
    if (!text.empty() && !common::is_numeric(text)) {
        warn("必須為數字!!", "注意");
        T_info[n]->set_focus();
    }
}

ItemInputs F_multi_sel::item_inputs() const {
    ItemInputs in;
    for (int n = 0; n < kItems; ++n) {
        in[n].ticked = Ch_inf[n]->checked();
        in[n].negated = negated(n);
        if (T_info[n]) in[n].limit = T_info[n]->text();
    }
    in[kSwingUp].period = Cb_34->text();
    in[kSwingDown].period = Cb_35->text();
    return in;
}

bool F_multi_sel::warn_bad_limit(int n) {
    warn(std::string(item(n).caption) + "必須為數字!!", "注意");
    if (T_info[n]) T_info[n]->set_focus();
    return false;
}

void F_multi_sel::C_import_Click() {
    List1.clear();
    List1.add_item("　　篩選日期:" + C_date.caption());
    const ItemInputs in = item_inputs();
    for (int n = 0; n < kItems; ++n) {
        item_vals_[n].first = static_cast<float>(Ch_inf[n]->value());
        if (has_limit(n)) {
            if (!common::is_numeric(in[n].limit)) {
                warn_bad_limit(n);
                return;
            }
            item_vals_[n].second = static_cast<float>(common::val(in[n].limit));
        }
        if (in[n].ticked) List1.add_item(condition_line(n, in[n]));
    }
}

void F_multi_sel::clear_hits() {
    hit_texts_.clear();
    List2.clear();
}

void F_multi_sel::C_start_Click() {
    const ItemInputs in = item_inputs();
    if (const auto bad = first_bad_limit(in)) {
        warn_bad_limit(*bad);
        return;
    }
    C_start.set_enabled(false);
    clear_hits();
    try {
        const ScreenQuery q = screen_query(screen_date_, in);
        auto comb = db::open_db(db::Database::comb);
        auto r = comb.query(q.sql, q.params);
        std::vector<std::string> hits;
        while (r.next()) {
            const std::string code = common::trim(r.text(0));
            const std::string name = common::trim(r.text(1));
            hits.push_back(r.is_null(1) ? code : code + " " + name);
        }
        List2.set_visible(false);
        for (const std::string& h : hits) List2.add_item(h);
        List2.set_visible(true);
        hit_texts_ = std::move(hits);
    } catch (const std::exception& e) {
        ui::message_box("篩選資料無法讀取：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "錯誤");
    }
    C_start.set_enabled(true);
}

void F_multi_sel::List2_Click() {
    common::DialogVars& dv = common::dialog_vars();
    const std::string row = List2.text();
    if (!dv.quick_view_on || common::char_count(common::trim(common::left_chars(row, 5))) != 4) return;
    dv.quick_view_stk = row;
    dv.quick_view_date = screen_date_;
    if (ui::is_form_registered("F_fast_show")) ui::show_form("F_fast_show");
}

void F_multi_sel::C_cls_Click() {
    for (int n = 0; n < kItems; ++n) {
        Ch_inf[n]->set_value(0);
        if (T_info[n]) T_info[n]->set_text(item(n).deflt);
        set_not(n, false, kNotOffCleared);
    }
    Cb_34->set_text("20日");
    Cb_35->set_text("20日");
    C_date.set_caption(screen_date_text_);
    List1.clear();
    item_vals_ = {};
    clear_hits();
}

void F_multi_sel::C_cls2_Click() {
    List1.clear();
    item_vals_ = {};
    clear_hits();
}

void F_multi_sel::C_save_data_Click() {
    if (hit_texts_.empty()) {
        warn("無任何股票!!", "注意");
        return;
    }
    const std::string proposal = common::right_chars(today_date_, 4) + "複式篩選";
    const auto path = app::ask_list_file_to_save("*.sel", proposal);
    if (!path || !path->ends_with("sel")) return;
    std::vector<std::string> entries;
    for (const std::string& h : hit_texts_) entries.push_back(common::trim(common::left_chars(h, 10)));
    if (app::save_list_file(*path, entries)) warn("存檔完畢", "訊息");
}

void F_multi_sel::C_stk_tmp_Click() {
    if (hit_texts_.empty()) {
        warn("無任何股票!!", "注意");
        return;
    }
    std::vector<std::string> entries;
    for (const std::string& h : hit_texts_) entries.push_back(common::trim(common::left_chars(h, 10)));
    export_to_stk_list(entries);
    warn("匯出完成!", "訊息");
}

void F_multi_sel::C_cucl_Click() {
    if (!hit_texts_.empty()) {
        common::RecordWriter w;
        for (const std::string& h : hit_texts_) w.text_line(C_date.caption() + " " + h);
        try {
            w.save(db::folders().native_data_file("check.inf").string());
        } catch (const std::exception& e) {
            ui::message_box("無法寫入 check.inf：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                            "錯誤");
            return;
        }
    } else {
        warn("無任何股票!!\n股票自動驗算仍為上次交付的股票。", "注意");
    }
    if (ui::is_form_registered("F_check_after")) ui::show_form("F_check_after");
}

// ---- patterns

Pattern F_multi_sel::current_pattern() const {
    Pattern p;
    int box = 0;
    for (int n = 0; n < kItems; ++n) {
        p.checks[n] = Ch_inf[n]->value();
        if (has_limit(n)) p.limits[static_cast<std::size_t>(box++)] = T_info[n]->text();
        if (negated(n)) p.nots.push_back(n);
    }
    p.period_up = Cb_34->text();
    p.period_down = Cb_35->text();
    return p;
}

void F_multi_sel::apply_pattern(const Pattern& p) {
    int box = 0;
    for (int n = 0; n < kItems; ++n) {
        Ch_inf[n]->set_value(p.checks[n]);
        if (has_limit(n)) T_info[n]->set_text(p.limits[static_cast<std::size_t>(box++)]);
    }
    Cb_34->set_text(p.period_up);
    Cb_35->set_text(p.period_down);
    for (int n = 0; n < kItems; ++n) set_not(n, false, kNotOffCleared);
    for (int n : p.nots) set_not(n, true, kNotOffCleared);
}

void F_multi_sel::fill_patterns() {
    Combo1.clear();
    for (const std::string& name : pattern_names(db::folders().native_data)) Combo1.add_item(name);
}

void F_multi_sel::save_flt_file(const std::string& path) {
    try {
        write_pattern(platform::native_path(path), current_pattern());
    } catch (const std::exception& e) {
        ui::message_box("樣板無法儲存：" + common::save_error_text(e, path), ui::Buttons::ok, ui::Icon::exclamation,
                        "錯誤");
        return;
    }
    fill_patterns();
}

void F_multi_sel::C_save_Click() {
    common::DialogVars& dv = common::dialog_vars();
    dv.prg_dlg_path.clear();
    ui::show_form_modal("F_save_pattern2");
    if (!dv.prg_dlg_path.empty()) save_flt_file(dv.prg_dlg_path);
}

void F_multi_sel::Combo1_Click() {
    const std::string name = Combo1.text();
    if (!is_listed_pattern(name, pattern_names(db::folders().native_data))) return;
    const auto p = read_pattern(db::folders().native_data / name);
    if (!p) {
        warn("樣板檔案格式錯誤: " + name, "錯誤");
        return;
    }
    apply_pattern(*p);
}

void F_multi_sel::C_del_pattern_Click() {
    const std::string name = Combo1.text();
    if (name.empty()) return;
    if (!is_listed_pattern(name, pattern_names(db::folders().native_data))) {
        warn("無此樣式檔: " + name, "注意");
        return;
    }
    if (ui::message_box("是否刪除樣式檔" + name, ui::Buttons::yes_no, ui::Icon::none, "注意") != ui::Button::yes)
        return;
    std::error_code ec;
    std::filesystem::remove(db::folders().native_data / name, ec);
    if (ec) warn("樣式檔無法刪除: " + ec.message(), "錯誤");
    Combo1.set_text("");
    fill_patterns();
}

}  // namespace reports::compound
