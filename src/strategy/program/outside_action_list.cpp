#include "strategy/program/outside_action_list.h"

#include "strategy/program/token.h"

namespace strategy {

std::string outside_action_name(int code) {
    switch (code) {
    case 126: return "執行外部程式";
    case 129: return "刪除檔案";
    case 233: return "輸出熱鍵";
    case 259: return "輸出指令檔";
    case 267: return "發送簡訊";
    case 268: return "下單";
    case 272: return "DDE連結";
    default: return {};
    }
}

std::vector<OutsideAction> outside_actions(const Program& program) {
    std::vector<OutsideAction> found;
    for (int i = 1; i <= program.line_count(); ++i)
        for (const std::string& tok : program.line_tokens(i)) {
            const int code = token_code(tok);
            if (std::string what = outside_action_name(code); !what.empty())
                found.push_back({i, code, std::move(what)});
        }
    return found;
}

std::string hidden_run_question(const std::vector<OutsideAction>& actions) {
    std::string q = "本隱藏程式含有下列對外動作:\n";
    for (const OutsideAction& a : actions) q += "行號" + std::to_string(a.line * 10) + " " + a.what + "\n";
    return q + "是否執行?";
}

}  // namespace strategy
