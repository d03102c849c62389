#include "reports/cross_filter/f_cross_filter.h"

#include "app/f_save_stock.h"
#include "common/dates.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "reports/cross_filter/cross_lists.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace reports::cross_filter {

namespace {

void warn(const std::string& text, const char* title) {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, title);
}

std::string count_text(std::size_t n) { return "筆數 : " + std::to_string(n); }

}  // namespace

F_cross_filter::F_cross_filter() : ui::Form("F_cross_filter", ui::FormKind::document) {
    set_caption("交叉篩選");
    set_client_size(11205, 8295);
    for (ui::Label* l : {&L_a, &L_b, &L_c}) l->set_fore_color(ui::colors::dark_red);
    for (ui::CommandButton* b : {&C_open1, &C_open2}) b->set_back_color(ui::colors::light_green);
    for (ui::CommandButton* b : {&C_cls1, &C_cls2, &C_cls3}) b->set_back_color(ui::colors::light_pink);
    C_start.set_back_color(ui::colors::mint);
    C_save.set_back_color(ui::colors::yellow);
    C_stk_tmp.set_back_color(ui::colors::pale_cyan);
    C_open1.on_click = [this] { open_list(stks_a_, List1, L_a); };
    C_open2.on_click = [this] { open_list(stks_b_, List2, L_b); };
    C_cls1.on_click = [this] { clear_list(stks_a_, List1, L_a); };
    C_cls2.on_click = [this] { clear_list(stks_b_, List2, L_b); };
    C_cls3.on_click = [this] { clear_list(stks_c_, List3, L_c); };
    C_start.on_click = [this] { C_start_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    C_stk_tmp.on_click = [this] { C_stk_tmp_Click(); };
}

void F_cross_filter::Form_Load() {
    const platform::LocalDateTime now = platform::clock().now();
    today_roc_ = common::picked_text({now.year(), now.month(), now.day()});
    Combo1.clear();
    for (const char* op : kOpCaptions) Combo1.add_item(op);
    Combo1.set_list_index(0);
    stks_a_.clear();
    stks_b_.clear();
    stks_c_.clear();
}

void F_cross_filter::open_list(std::vector<std::string>& stks, ui::ListBox& list, ui::Label& count) {
    const auto path = app::ask_list_file_to_open("*.sel;*.stk;*.txt");
    if (!path) return;
    const FileKind kind = file_kind(*path);
    if (kind == FileKind::unknown) {
        count.set_caption(count_text(stks.size()));
        return;
    }
    stks.clear();
    list.clear();
    std::vector<std::string> records;
    try {
        records = common::read_stock_list(platform::native_path(*path).string());
    } catch (const std::exception&) {
        count.set_caption(count_text(0));
        warn("無此檔案!", "錯誤");
        return;
    }
    if (kind == FileKind::radar) {
        auto radar = radar_records(records);
        if (!radar) {
            count.set_caption(count_text(0));
            warn("檔案格式錯誤!", "錯誤");
            return;
        }
        records = std::move(*radar);
    }
    const bool cut = records.size() > kMaxRecords;
    if (cut) records.resize(kMaxRecords);
    list.set_visible(false);
    for (const std::string& r : records) list.add_item(display_form(r));
    list.set_visible(true);
    stks = std::move(records);
    count.set_caption(count_text(stks.size()));
    if (cut) warn("檔案超過3000筆，只取前3000筆!", "注意");
}

void F_cross_filter::clear_list(std::vector<std::string>& stks, ui::ListBox& list, ui::Label& count) {
    stks.clear();
    list.clear();
    count.set_caption("");
}

void F_cross_filter::C_start_Click() {
    C_start.set_enabled(false);
    stks_c_.clear();
    List3.clear();
    const int op = std::max(0, Combo1.list_index());
    bool cut = false;
    stks_c_ = combine(stks_a_, stks_b_, static_cast<SetOp>(op), kMaxRecords, &cut);
    List3.set_visible(false);
    for (const std::string& r : stks_c_) List3.add_item(display_form(r));
    List3.set_visible(true);
    L_c.set_caption(count_text(stks_c_.size()));
    C_start.set_enabled(true);
    if (cut) warn("篩選結果超過3000筆，只取前3000筆!", "注意");
}

void F_cross_filter::C_save_Click() {
    if (stks_c_.empty()) {
        warn("無任何股票!!", "注意");
        return;
    }
    const bool radar = is_radar_record(stks_c_[0]);
    const auto path =
        app::ask_list_file_to_save(radar ? "*.txt" : "*.sel", common::right_chars(today_roc_, 4) + "交叉篩選");
    if (!path || file_kind(*path) == FileKind::unknown) return;
    if (app::save_list_file(*path, saved_records(stks_c_))) warn("存檔完畢", "訊息");
}

void F_cross_filter::C_stk_tmp_Click() {
    if (stks_c_.empty()) {
        warn("無任何股票!!", "注意");
        return;
    }
    auto& stk_slots = common::stock_list().stk_list;
    const std::size_t n = std::min<std::size_t>(stks_c_.size(), kStockListEntries);
    stk_slots[0] = stock_list_entry(stks_c_[0]);
    for (std::size_t i = 1; i <= n; ++i) stk_slots[i] = stock_list_entry(stks_c_[i - 1]);
    for (std::size_t i = n + 1; i <= kStockListEntries; ++i) stk_slots[i].clear();
    warn("已匯入股票暫存區!", "訊息");
}

}  // namespace reports::cross_filter
