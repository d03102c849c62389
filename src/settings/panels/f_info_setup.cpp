#include "settings/panels/f_info_setup.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "chart/chart_access.h"
#include "common/numbers.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "ui/dialogs.h"

namespace settings {

// The records, items and files these dialogs edit.
using namespace settings_files;

namespace {

// The items' captions by number.
const std::array<const char*, kInfoItems> kItemCaptions = {
    "KD高檔交叉",     "KD低檔交叉",     "KD高檔轉折",     "KD低檔轉折",     "60分KD高檔交叉",
    "60分KD低檔交叉",  // 0-5
    "MACD轉多",       "MACD轉空",       "DIF轉折",        "RSI偏高",        "RSI偏低",
    "W%R高檔",        "W%R低檔",        "正乖離偏大",  // 6-13
    "負乖離偏大",     "均線黃金交叉",   "均線死亡交叉",   "於所有均線之上", "於所有均線之下",
    "所有均線向上",  // 14-19
    "所有均線向下",   "爆大量",         "量縮",           "創新高",         "破底",
    "帶量上漲",       "帶量下跌",       "收十字線",       "T字線",  // 20-28
    "倒T字線",        "跳空向上",       "跳空向下",       "拉尾盤",         "殺尾盤",
    "週轉率過大",     "開盤強勢",       "開盤弱勢",  // 29-36
    "最後一盤大單買", "最後一盤大單賣", "漲停板",         "跌停板",         "漲停打開",
    "跌停打開",       "除權息通知",  // 37-43
    "資券異動通知",   "大股東申讓",     "股東會通知",     "營收創新高",     "營收破新低",
    "本益比高",       "本益比低",  // 44-50
    "毛利率提高",     "毛利率降低",     "融資高檔",       "融資低檔",       "融券高檔",
    "融券低檔",       "高券資比",       "當沖量大",  // 51-58
    "融資爆增",       "融資爆減",       "融券爆增",       "融券爆減",       "外資絕對買超",
    "外資絕對賣超",   "投信絕對買超",  // 59-65
    "投信絕對賣超",   "自營商絕對買超", "自營商絕對賣超", "主力連買",       "主力連賣",
    "大單絕對買超",  // 66-71
    "大單絕對賣超",   "外資連買",       "外資連賣",       "投信連買",       "投信連賣",
    "自營商連買",     "自營商連賣",  // 72-78
    "大單連買",       "大單連賣",       "法人同步買進",   "法人同步賣出",   "人質量大",
    "成交量排行",     "成交金額排行",  // 79-85
    "外資買超排行",   "外資賣超排行",   "投信買超排行",   "投信賣超排行",   "自營商買超排行",
    "自營商賣超排行",  // 86-91
    "主力買超排行",   "主力賣超排行",   "三法人買超排行", "三法人賣超排行", "融資增加排行",
    "融資減少排行",                                  // 92-97
    "融券增加排行",   "融券減少排行",   "週KD交叉",  // 98-100
};

struct Group {
    const char* caption;
    std::vector<int> items;
};

// The ten frames, column by column.
std::vector<std::vector<Group>> columns() {
    const auto range = [](int first, int last) {
        std::vector<int> v;
        for (int i = first; i <= last; ++i) v.push_back(i);
        return v;
    };
    std::vector<int> kd = range(0, 5);
    kd.push_back(100);
    return {
        {{"KD指標", kd}, {"其他指標", range(6, 14)}, {"移動平均線", range(15, 20)}},
        {{"K線價量", range(21, 42)}, {"相關異動", range(43, 46)}},
        {{"營收資料", range(47, 52)}, {"融資券", range(53, 62)}},
        {{"法人買賣超", range(63, 80)}, {"法人買賣超", range(81, 83)}},
        {{"排行資料", range(84, 99)}},
    };
}

// The relation and unit shown around an item's threshold field.
std::pair<const char*, const char*> threshold_labels(int item) {
    switch (item) {
    case 9:
    case 11:
    case 34: return {">=", "%"};
    case 10:
    case 12: return {"<=", "%"};
    case 49:
    case 83: return {">=", ""};
    case 50: return {"<=", ""};
    default: break;
    }
    if (item >= 84) return {"前", ""};
    return {">=", "天"};
}

const std::array<const char*, kInfoColours> kColourCaptions = {
    "標頭底色", "標頭文字", "資料區底色", "多--顯示色", "空--顯示色", "注意--顯示色", "重要--顯示色"};

constexpr double kColumnWidth = 3700;
constexpr double kRow = 300;
constexpr double kFrameTop = 270;  // the first row under a frame's caption

std::filesystem::path info_file(const char* name) { return db::folders().native_data / name; }

}  // namespace

F_info_setup::F_info_setup() : ui::Form("F_info_setup") {
    set_caption("個股重要資訊");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(5 * kColumnWidth + 120, 8800);
    build_rows();
    C_default.on_click = [this] { C_default_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_info_setup::build_rows() {
    std::size_t threshold = 0;
    double bottom_of_last = 0;
    const auto cols = columns();
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const double left = 60 + kColumnWidth * double(c);
        double top = 120;
        for (std::size_t g = 0; g < cols[c].size(); ++g) {
            const Group& group = cols[c][g];
            const double height = kFrameTop + kRow * double(group.items.size()) + 60;
            auto frame = std::make_unique<ui::Frame>(*this, "Frame" + std::to_string(c) + std::to_string(g),
                                                     group.caption, ui::Rect{left, top, kColumnWidth - 60, height});
            for (std::size_t r = 0; r < group.items.size(); ++r) {
                const int i = group.items[r];
                const auto at = std::size_t(i);
                const double y = kFrameTop + kRow * double(r);
                const std::string n = "(" + std::to_string(i) + ")";
                ch_inf_[at] =
                    std::make_unique<ui::CheckBox>(*frame, "Ch_inf" + n, kItemCaptions[at], ui::Rect{60, y, 1620, 270});
                cb_info_[at] = std::make_unique<ui::ComboBox>(*frame, "Cb_info" + n, ui::Rect{1680, y - 15, 780, 300},
                                                              ui::ComboStyle::dropdown_list);
                if (threshold < kInfoThresholds.size() && kInfoThresholds[threshold].item == i) {
                    const auto [relation, unit] = threshold_labels(i);
                    labels_.push_back(
                        std::make_unique<ui::Label>(*frame, "L_rel" + n, relation, ui::Rect{2490, y + 15, 300, 240}));
                    t_info_[at] = std::make_unique<ui::TextBox>(*frame, "T_info" + n, ui::Rect{2790, y, 600, 270});
                    t_info_[at]->on_key_press = [this, i](int& key) { T_info_KeyPress(i, key); };
                    labels_.push_back(
                        std::make_unique<ui::Label>(*frame, "L_unit" + n, unit, ui::Rect{3405, y + 15, 210, 240}));
                    ++threshold;
                }
            }
            top += height + 60;
            frames_.push_back(std::move(frame));
        }
        if (c == cols.size() - 1) bottom_of_last = top;
    }
    // The panel's colours under the last column.
    const double left = 60 + kColumnWidth * double(cols.size() - 1);
    for (std::size_t k = 0; k < c_info_.size(); ++k) {
        const double y = bottom_of_last + 60 + kRow * double(k);
        labels_.push_back(std::make_unique<ui::Label>(*this, "L_info(" + std::to_string(k) + ")", kColourCaptions[k],
                                                      ui::Rect{left + 60, y + 30, 1800, 240}));
        c_info_[k] = std::make_unique<ui::CommandButton>(*this, "C_info(" + std::to_string(k) + ")", "",
                                                         ui::Rect{left + 1900, y, 1200, 270});
        c_info_[k]->on_click = [this, k] { C_info_Click(int(k)); };
    }
}

void F_info_setup::Form_Load() {
    center_on_screen();
    for (auto& box : cb_info_)
        for (const char* level : kInfoLevels) box->add_item(level);
    show_settings(builtin_info_settings());
    try {
        show_settings(read_info_settings(info_file("now.ifo")));
    } catch (const std::exception& e) {
        show_settings(builtin_info_settings());
        ui::message_box("個股重要資訊設定檔 now.ifo 無法讀取，以內定值顯示：" + db::logged_message(e), ui::Buttons::ok,
                        ui::Icon::exclamation, "注意");
    }
}

void F_info_setup::show_settings(const InfoSettings& s) {
    for (int i = 0; i < kInfoItems; ++i) {
        const auto at = std::size_t(i);
        ch_inf_[at]->set_value(s.shown[at]);
        // A level that is not one of the four leaves none chosen.
        const auto level = std::find(kInfoLevels.begin(), kInfoLevels.end(), s.level[at]);
        cb_info_[at]->set_list_index(level == kInfoLevels.end() ? -1 : int(level - kInfoLevels.begin()));
    }
    for (std::size_t k = 0; k < kInfoThresholds.size(); ++k)
        t_info_[std::size_t(kInfoThresholds[k].item)]->set_text(s.thresholds[k]);
    for (std::size_t k = 0; k < c_info_.size(); ++k) c_info_[k]->set_back_color(static_cast<ui::Color>(s.colours[k]));
}

InfoSettings F_info_setup::settings() const {
    InfoSettings s;
    for (std::size_t i = 0; i < ch_inf_.size(); ++i) {
        s.shown[i] = ch_inf_[i]->value();
        s.level[i] = cb_info_[i]->text();
    }
    for (std::size_t k = 0; k < kInfoThresholds.size(); ++k)
        s.thresholds[k] = t_info_[std::size_t(kInfoThresholds[k].item)]->text();
    for (std::size_t k = 0; k < c_info_.size(); ++k) s.colours[k] = static_cast<std::int32_t>(c_info_[k]->back_color());
    return s;
}

void F_info_setup::C_default_Click() {
    InfoSettings factory;
    try {
        factory = read_info_settings(info_file("default.ifo"));
    } catch (const std::exception& e) {
        ui::message_box("預設值檔 default.ifo 無法讀取，設定未變更：" + db::logged_message(e), ui::Buttons::ok,
                        ui::Icon::exclamation, "注意");
        return;
    }
    show_settings(factory);
    ui::message_box("回復完成", ui::Buttons::ok, ui::Icon::exclamation, "訊息");
}

void F_info_setup::T_info_KeyPress(int index, int& key_ascii) {
    if (key_ascii != 13) return;
    ui::TextBox* box = T_info(index);
    if (!box || box->text().empty() || common::is_numeric(box->text())) return;
    ui::message_box("必須為數字!!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
    box->set_focus();
}

void F_info_setup::C_info_Click(int index) {
    const auto c = ui::choose_color();
    if (c) C_info(index).set_back_color(*c);
}

void F_info_setup::C_ok_Click() {
    try {
        write_info_settings(info_file("now.ifo"), settings());
    } catch (const std::exception& e) {
        ui::message_box("個股重要資訊設定檔 now.ifo 無法寫入，設定未變更：" + db::logged_message(e), ui::Buttons::ok,
                        ui::Icon::exclamation, "注意");
        return;
    }
    chart::apply_settings({.info_changed = true});
    unload();
}

void F_info_setup::C_cancle_Click() { unload(); }

}  // namespace settings
