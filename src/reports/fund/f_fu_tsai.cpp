#include "reports/fund/f_fu_tsai.h"

namespace reports::fund {

namespace {

// The client areas of the window 7710 and 9495 twips high with its frame
// (510 twips of caption and borders): set as client sizes, so the rows fit
// whatever frame the desktop draws.
constexpr double kShortClient = 7200;
constexpr double kTallClient = 8985;

std::vector<const char*> design_labels() {
    const auto& general = balance_row_labels(BalanceLayout::general);
    return {general.begin(), general.end()};
}

}  // namespace

F_fu_tsai::F_fu_tsai()
    : QuarterSheetPage("F_fu_tsai", "資產負債表", kTallClient, SheetTable::balance, design_labels()) {}

void F_fu_tsai::show_layout_rows(bool all) {
    for (int r = 17; r <= 21; ++r) set_row_visible(r, all);
    set_client_size(client_width(), all ? kTallClient : kShortClient);
}

void F_fu_tsai::no_stock_on_load() { show_layout_rows(false); }

void F_fu_tsai::apply_layout(const QuarterSheet& s) {
    layout_ = balance_layout(s.bank);
    const auto& labels = balance_row_labels(layout_);
    for (std::size_t r = 1; r <= 21; ++r) Lb[r][0]->set_caption(labels[r]);
    show_layout_rows(layout_ != BalanceLayout::general);
}

const char* F_fu_tsai::pattern(int line) const { return balance_pattern(layout_, line); }

}  // namespace reports::fund
