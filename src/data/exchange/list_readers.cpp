// The readers of the current-state lists: the ISIN lists of each market
// (code page 950 HTML) and the company basics of open data (JSON).

#include <iterator>
#include <string>
#include <vector>

#include "common/cp950.h"
#include "data/exchange/page_reading.h"

namespace data::exchange {

namespace {

using detail::kept_code;
using detail::Refusal;
using detail::refuse;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The position of `tag` ("<td", "</tr") at or after `from`, in any case; npos when none.
std::size_t find_tag(std::string_view s, std::string_view tag, std::size_t from) {
    while (from < s.size()) {
        const std::size_t lt = s.find('<', from);
        if (lt == std::string_view::npos || s.size() - lt < tag.size()) return std::string_view::npos;
        bool same = true;
        for (std::size_t k = 1; k < tag.size() && same; ++k) same = lower(s[lt + k]) == tag[k];
        // "<td" must not be the start of a longer name ("<tdx").
        const std::size_t after = lt + tag.size();
        if (same &&
            (after >= s.size() || !((s[after] >= 'a' && s[after] <= 'z') || (s[after] >= 'A' && s[after] <= 'Z'))))
            return lt;
        from = lt + 1;
    }
    return std::string_view::npos;
}

// A cell's text: tags removed, the common entities decoded, padding trimmed.
std::string cell_of(std::string_view html) {
    std::string out;
    bool in_tag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (in_tag) {
            in_tag = c != '>';
            continue;
        }
        if (c == '<') {
            in_tag = true;
            continue;
        }
        if (c == '&') {
            static const std::pair<std::string_view, std::string_view> entities[] = {
                {"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}};
            bool done = false;
            for (const auto& [name, text] : entities)
                if (html.substr(i, name.size()) == name) {
                    out += text;
                    i += name.size() - 1;
                    done = true;
                    break;
                }
            if (done) continue;
        }
        out += c;
    }
    return clean_name(out);
}

// The rows of the page's tables, each as its cells' texts.
std::vector<std::vector<std::string>> html_rows(std::string_view page) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = find_tag(page, "<tr", 0);
    while (at != std::string_view::npos) {
        const std::size_t next = find_tag(page, "<tr", at + 3);
        std::string_view row = page.substr(at, next == std::string_view::npos ? page.size() - at : next - at);
        if (const std::size_t end = find_tag(row, "</tr", 0); end != std::string_view::npos) row = row.substr(0, end);
        std::vector<std::string> cells;
        std::size_t td = find_tag(row, "<td", 0);
        while (td != std::string_view::npos) {
            const std::size_t open_end = row.find('>', td);
            if (open_end == std::string_view::npos) break;
            const std::size_t following = find_tag(row, "<td", open_end);
            std::string_view cell =
                row.substr(open_end + 1, (following == std::string_view::npos ? row.size() : following) - open_end - 1);
            if (const std::size_t close = find_tag(cell, "</td", 0); close != std::string_view::npos)
                cell = cell.substr(0, close);
            cells.push_back(cell_of(cell));
            td = following;
        }
        if (!cells.empty()) rows.push_back(std::move(cells));
        at = next;
    }
    return rows;
}

// "2330　台積電" -> "2330", "台積電" (U+3000 or blanks between).
std::pair<std::string, std::string> split_code_name(const std::string& s) {
    std::size_t cut = s.find("\xE3\x80\x80");
    std::size_t skip = 3;
    if (cut == std::string::npos) {
        cut = s.find(' ');
        skip = 1;
    }
    if (cut == std::string::npos) return {s, {}};
    return {clean_name(s.substr(0, cut)), clean_name(s.substr(cut + skip))};
}

ListAnswer list_answer(AnswerKind kind, const std::string& caption, const std::string& what) {
    ListAnswer a;
    a.kind = kind;
    a.message = caption + "：" + what;
    return a;
}

}  // namespace

ListAnswer read_isin_list(std::string_view body_cp950, Market market, std::vector<SecurityInfo>& out) {
    const std::string caption = market == Market::listed ? "上市有價證券清單" : "上櫃有價證券清單";
    try {
        if (body_cp950.size() > kMaxAnswerBytes) return list_answer(AnswerKind::refused, caption, "回應過大");
        if (looks_like_block_page(body_cp950))
            return list_answer(AnswerKind::blocked, caption, "網站因安全性考量拒絕了查詢，稍後再試");
        const std::string page = common::cp950_to_utf8_lenient(body_cp950);
        const auto rows = html_rows(page);
        // The header row names the columns.
        std::size_t header = rows.size();
        for (std::size_t i = 0; i < rows.size() && header == rows.size(); ++i)
            for (const std::string& c : rows[i])
                if (header_key(c) == "有價證券代號及名稱") header = i;
        if (header == rows.size()) {
            if (page.find("class_nofind") != std::string::npos || rows.empty())
                return list_answer(AnswerKind::no_data, caption, "沒有資料");
            return list_answer(AnswerKind::refused, caption, "缺少欄位「有價證券代號及名稱」");
        }
        const auto& head = rows[header];
        auto column = [&](std::string_view key, bool needed) {
            for (std::size_t c = 0; c < head.size(); ++c)
                if (header_key(head[c]) == key) return static_cast<int>(c);
            if (needed) refuse("缺少欄位「" + std::string(key) + "」");
            return -1;
        };
        const int code_name = column("有價證券代號及名稱", true), since = column("上市日", true),
                  industry = column("產業別", true);
        std::vector<SecurityInfo> list;
        ListAnswer a;
        std::string group;
        for (std::size_t i = header + 1; i < rows.size(); ++i) {
            const auto& r = rows[i];
            if (r.size() == 1) {  // a group header (股票, ETF, 上市認購(售)權證, ...)
                group = r[0];
                continue;
            }
            if (r.size() != head.size())
                refuse(detail::row_name(i) + "有 " + std::to_string(r.size()) + " 欄，表頭有 " +
                       std::to_string(head.size()) + " 欄");
            if (group != "股票" && group != "ETF") continue;
            SecurityInfo s;
            std::tie(s.code, s.name) = split_code_name(r[code_name]);
            if (!kept_code(s.code)) {
                a.left_out += !s.code.empty();
                continue;
            }
            s.market = market;
            s.industry = r[industry];
            if (const auto d = read_page_date(r[since])) s.listed_since = common::ad_text(*d);
            s.share = true;
            list.push_back(std::move(s));
        }
        a.kind = list.empty() ? AnswerKind::no_data : AnswerKind::data;
        a.rows = static_cast<int>(list.size());
        if (list.empty()) a.message = caption + "：沒有股票或 ETF";
        out.insert(out.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        return a;
    } catch (const Refusal& r) {
        return list_answer(AnswerKind::refused, caption, r.what);
    } catch (const std::exception& e) {
        return list_answer(AnswerKind::refused, caption, std::string("無法讀取回應（") + e.what() + "）");
    }
}

ListAnswer read_company_profiles(std::string_view body, Market market, std::vector<CompanyProfile>& out) {
    const std::string caption = market == Market::listed ? "上市公司基本資料" : "上櫃公司基本資料";
    try {
        if (body.size() > kMaxAnswerBytes) return list_answer(AnswerKind::refused, caption, "回應過大");
        if (looks_like_block_page(body))
            return list_answer(AnswerKind::blocked, caption, "網站因安全性考量拒絕了查詢，稍後再試");
        if (looks_like_html(body))
            return list_answer(AnswerKind::blocked, caption, "回應是網頁而不是資料（網站拒絕了查詢，或網址已變更）");
        common::JsonLimits limits;
        limits.max_bytes = kMaxAnswerBytes;
        const common::JsonValue root = common::parse_json(body, limits);
        if (!root.is_array()) refuse("回應不是 JSON 陣列");
        // The listed list has Chinese keys, the OTC list English ones.
        auto text = [](const common::JsonValue& o, std::initializer_list<std::string_view> keys) {
            for (std::string_view k : keys)
                if (const common::JsonValue* v = o.find(k)) return clean_name(cell_text(*v));
            return std::string();
        };
        std::vector<CompanyProfile> list;
        ListAnswer a;
        for (std::size_t i = 0; i < root.items.size(); ++i) {
            const common::JsonValue& o = root.items[i];
            if (!o.is_object()) refuse(detail::row_name(i) + "不是物件");
            if (!o.find("公司代號") && !o.find("SecuritiesCompanyCode")) refuse("缺少欄位「公司代號」");
            CompanyProfile p;
            p.code = text(o, {"公司代號", "SecuritiesCompanyCode"});
            if (!kept_code(p.code)) {
                a.left_out += !p.code.empty();
                continue;
            }
            p.capital = page_figure(text(o, {"實收資本額", "Paidin.Capital.NTDollars"}));
            p.founded = text(o, {"成立日期", "DateOfIncorporation"});
            p.listed = text(o, {"上市日期", "上櫃日期", "DateOfListing"});
            p.transfer_agent = text(o, {"股票過戶機構", "StockTransferAgent"});
            p.chairman = text(o, {"董事長", "Chairman"});
            p.president = text(o, {"總經理", "GeneralManager"});
            p.spokesman = text(o, {"發言人", "Spokesman", "SpokesmanName"});
            p.phone = text(o, {"總機電話", "Telephone"});
            p.website = text(o, {"網址", "WebAddress", "CompanyWebsite"});
            list.push_back(std::move(p));
        }
        a.kind = list.empty() ? AnswerKind::no_data : AnswerKind::data;
        a.rows = static_cast<int>(list.size());
        if (list.empty()) a.message = caption + "：沒有資料";
        out.insert(out.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        return a;
    } catch (const Refusal& r) {
        return list_answer(AnswerKind::refused, caption, r.what);
    } catch (const common::JsonError& e) {
        return list_answer(AnswerKind::refused, caption,
                           "回應不是正確的 JSON（第 " + std::to_string(e.offset()) + " 位元組：" + e.detail() + "）");
    } catch (const std::exception& e) {
        return list_answer(AnswerKind::refused, caption, std::string("無法讀取回應（") + e.what() + "）");
    }
}

}  // namespace data::exchange
