#include "reports/fund/disclosure_launcher.h"

#include <cmath>

#include "app/f_book.h"
#include "common/numbers.h"
#include "platform/desktop.h"
#include "ui/dialogs.h"

namespace reports::fund {

namespace {

constexpr const char* kBadPeriod = "查詢日期輸入錯誤!!";

struct LauncherEntry {
    const char* name;
    const char* caption;
    LauncherKind kind;
};
constexpr LauncherEntry kLaunchers[] = {
    {"F_profile1", "公司基本資料", LauncherKind::profile}, {"F_report2", "營業收入資訊", LauncherKind::revenue},
    {"F_fu_tsai1", "資產負債表", LauncherKind::balance},   {"F_soon_ii1", "損益表", LauncherKind::income},
    {"F_news1", "現金流量表", LauncherKind::cash_flow},    {"F_mhold1", "董監持股資料", LauncherKind::holdings},
};

const LauncherEntry& entry_of(LauncherKind kind) {
    for (const LauncherEntry& s : kLaunchers)
        if (s.kind == kind) return s;
    return kLaunchers[0];
}

// The frame's stock row; 查詢 under it, or at the bottom below the period.
constexpr double kWidth = 4080;
FrameLayout layout_of(bool period) {
    return FrameLayout{
        .label1 = {120, 180, 1335, 255},
        .t_stk = {1440, 120, 1815, 330},
        .c_find = {3360, 120, 375, 330},
        .c_start = {120, period ? 1380.0 : 600.0, kWidth - 240, 375},
        .band = {},
        .l_stk = {},
    };
}

bool has_period_row(LauncherKind kind) { return kind != LauncherKind::profile && kind != LauncherKind::holdings; }

Statement statement_of(LauncherKind kind) {
    return kind == LauncherKind::balance  ? Statement::balance
           : kind == LauncherKind::income ? Statement::income
                                          : Statement::cash_flow;
}

// A whole number in the range, as typed digits only.
std::optional<int> whole_in(const std::string& text, int low, int high) {
    if (!common::is_numeric(text)) return std::nullopt;
    const double v = common::val(text);
    if (v != std::floor(v) || v < low || v > high) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

DisclosureLauncher::DisclosureLauncher(const std::string& name, LauncherKind kind)
    : FundPage(name, entry_of(kind).caption, kWidth, 0, layout_of(has_period_row(kind))), kind_(kind) {
    band.set_visible(false);
    L_stk.set_visible(false);
    set_border_style(ui::BorderStyle::fixed_single);
    if (!has_period_row(kind)) {
        set_client_size(kWidth, 1095);
        return;
    }
    const bool month = kind == LauncherKind::revenue;
    Opt1 = std::make_unique<ui::OptionButton>(*this, "Opt1", "最新資料", ui::Rect{120, 600, 1695, 300});
    Opt2 = std::make_unique<ui::OptionButton>(
        *this, "Opt2", month ? "查詢民國             年             月" : "查詢民國             年             季",
        ui::Rect{120, 960, kWidth - 240, 300});
    Opt1->set_value(true);
    const char* initial[2] = {month ? "96" : "102", month ? "5" : "4"};
    // Over the two runs of blanks of Opt2's caption, between its words.
    const double lefts[2] = {1140, 1860};
    for (int i = 0; i < 2; ++i) {
        auto box =
            std::make_unique<ui::TextBox>(*this, "T_ym(" + std::to_string(i) + ")", ui::Rect{lefts[i], 930, 525, 330});
        box->set_text(initial[i]);
        if (kind != LauncherKind::cash_flow) box->on_lost_focus = [this, i] { T_ym_LostFocus(i); };
        T_ym.push_back(std::move(box));
    }
    set_client_size(kWidth, 1875);
}

void DisclosureLauncher::Form_Load() {
    if (!platform::desktop().browser_available()) {
        ui::message_box(kNoBrowser);
        unload();
        return;
    }
    FundPage::Form_Load();
}

void DisclosureLauncher::T_ym_LostFocus(int index) {
    ui::TextBox& box = *T_ym[static_cast<std::size_t>(index)];
    const std::string text = box.text();
    bool ok = common::is_numeric(text);
    if (ok && index == 1 && kind_ != LauncherKind::income) {
        const double v = common::val(text);
        ok = v >= 1 && v <= (kind_ == LauncherKind::revenue ? 12 : 4);
    }
    if (ok) return;
    ui::message_box(kBadPeriod);
    box.set_focus();
}

bool DisclosureLauncher::period_fault() {
    if (!has_period_row(kind_)) return false;
    ui::TextBox& year = *T_ym[0];
    ui::TextBox& part = *T_ym[1];
    if (kind_ == LauncherKind::revenue) {
        // The month goes into the address as a number, so only a real
        // period is sent.
        if (Opt1->value()) return false;
        for (ui::TextBox* box : {&year, &part}) {
            if (whole_in(box->text(), 1, box == &year ? 999 : 12)) continue;
            ui::message_box(kBadPeriod);
            box->set_focus();
            return true;
        }
        return false;
    }
    if (!common::is_numeric(year.text())) {
        ui::message_box("年度必須是數字");
        year.set_focus();
        return true;
    }
    if (!common::is_numeric(part.text())) {
        ui::message_box("季別必須是數字");
        part.set_focus();
        return true;
    }
    return false;
}

void DisclosureLauncher::open(const std::string& address) {
    if (!platform::desktop().open_url(address)) ui::message_box(app::kNoBrowserStart);
}

bool DisclosureLauncher::request() {
    if (period_fault()) return true;
    const std::string code = T_stk.text();
    switch (kind_) {
    case LauncherKind::profile:
    case LauncherKind::revenue: return FundPage::request();
    case LauncherKind::holdings: open(holdings_address(site_bases(), code)); break;
    default: {
        std::optional<std::pair<std::string, std::string>> period;
        if (!Opt1->value()) period.emplace(T_ym[0]->text(), T_ym[1]->text());
        open(statement_address(site_bases(), statement_of(kind_), code, period));
    }
    }
    return false;
}

bool DisclosureLauncher::query(db::Connection& c) {
    const auto company = find_company(c, T_stk.text());
    if (!company) return false;
    const auto market = market_word(company->market);
    if (!market) return false;
    const SiteBases bases = site_bases();
    if (kind_ == LauncherKind::profile) {
        open(profile_address(bases, *market, company->code));
    } else {
        std::optional<YearMonth> period;
        if (!Opt1->value()) period = YearMonth{*whole_in(T_ym[0]->text(), 1, 999), *whole_in(T_ym[1]->text(), 1, 12)};
        open(revenue_address(bases, *market, company->code, period));
    }
    return true;
}

void register_disclosure_launchers() {
    for (const LauncherEntry& s : kLaunchers)
        ui::register_form_as<DisclosureLauncher>(s.name,
                                                 [s] { return std::make_unique<DisclosureLauncher>(s.name, s.kind); });
}

}  // namespace reports::fund
