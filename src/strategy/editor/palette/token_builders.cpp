#include "strategy/editor/palette/token_builders.h"

#include "common/dialog_protocol.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/program/program.h"
#include "strategy/program/token.h"

namespace strategy {

void TokenBuilders::build(int code) {
    if (code < 100) build_token_lo(code);
    else if (code < 200) build_token_mid(code);
    else build_token_hi(code);
}

bool TokenBuilders::line_is_full() const {
    // A full line takes no token: say so before asking for one.
    if (editor_.cur_tok_count < kMaxLineTokens) return false;
    palette::tell_error(too_many_tokens_message());
    return true;
}

void TokenBuilders::build_token_lo(int code) {
    if (line_is_full()) return;
    building_flag = -1;
    finish(build_lo_token(code, {s_.program, s_.names}));
}

void TokenBuilders::build_token_mid(int code) {
    if (code == kPickScanListCode) {
        if (const auto name = pick_scan_list(); name && load_include_list) load_include_list(*name);
        return;
    }
    if (code == kClearScanListCode) {
        if (load_include_list) load_include_list("");
        return;
    }
    if (line_is_full()) return;
    building_flag = -1;
    finish(build_mid_token(code, {s_.program, s_.names}));
}

std::optional<std::string> TokenBuilders::pick_scan_list() {
    auto& d = common::dialog_vars();
    d.file_dlg_filter = "*.stk;*.sel";
    d.file_dlg_path.clear();
    d.file_dlg_open = -1;
    const bool shown = palette::show_builder_dialog(kStockListDialog);
    d.file_dlg_open = 0;
    // The dialog lists the data folder only: the list is named by the file's name.
    const std::string path = shown ? d.file_dlg_path : std::string();
    const std::size_t cut = path.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name.empty()) return std::nullopt;
    return name;
}

void TokenBuilders::build_token_hi(int code) {
    if (code == kScratchListCode) {
        if (load_include_list) load_include_list(kScratchListName);
        return;
    }
    if (line_is_full()) return;
    building_flag = -1;
    common::dialog_vars().dlg_ema_opt = 0;
    finish(build_hi_token(code, {s_.program, s_.names}));
}

void TokenBuilders::finish(const BuilderResult& r) {
    if (r.cancel != -1) editor_.insert_token(r.token, r.display);
    building_flag = 0;
}

}  // namespace strategy
