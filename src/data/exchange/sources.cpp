#include "data/exchange/sources.h"

#include <array>
#include <cstdio>

#include "common/errors.h"
#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"

namespace data::exchange {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReportCount = static_cast<std::size_t>(ReportId::tpex_summary) + 1;

struct DefaultAddress {
    ReportId id;
    const char* address;
};

// The exchanges' own addresses: the TWSE "rwd" forms, the new TPEx site.
constexpr DefaultAddress kDefaults[] = {
    {ReportId::twse_quotes,
     "https://www.twse.com.tw/rwd/zh/afterTrading/MI_INDEX?date={ymd}&type=ALLBUT0999&response=json"},
    {ReportId::twse_institutional,
     "https://www.twse.com.tw/rwd/zh/fund/T86?date={ymd}&selectType=ALLBUT0999&response=json"},
    {ReportId::twse_margin,
     "https://www.twse.com.tw/rwd/zh/marginTrading/MI_MARGN?date={ymd}&selectType=ALL&response=json"},
    {ReportId::twse_day_trade,
     "https://www.twse.com.tw/rwd/zh/dayTrading/TWTB4U?date={ymd}&selectType=All&response=json"},
    {ReportId::twse_valuation,
     "https://www.twse.com.tw/rwd/zh/afterTrading/BWIBBU_d?date={ymd}&selectType=ALL&response=json"},
    {ReportId::twse_foreign,
     "https://www.twse.com.tw/rwd/zh/fund/MI_QFIIS?date={ymd}&selectType=ALLBUT0999&response=json"},
    {ReportId::twse_ex_rights,
     "https://www.twse.com.tw/rwd/zh/exRight/TWT49U?startDate={ymd}&endDate={ymd}&response=json"},
    {ReportId::twse_index_intraday, "https://www.twse.com.tw/rwd/zh/TAIEX/MI_5MINS_INDEX?date={ymd}&response=json"},
    {ReportId::twse_inst_amounts, "https://www.twse.com.tw/rwd/zh/fund/BFI82U?type=day&dayDate={ymd}&response=json"},
    {ReportId::tpex_quotes, "https://www.tpex.org.tw/www/zh-tw/afterTrading/dailyQuotes?date={y/m/d}&response=json"},
    {ReportId::tpex_institutional,
     "https://www.tpex.org.tw/www/zh-tw/insti/dailyTrade?type=Daily&sect=EW&date={y/m/d}&response=json"},
    {ReportId::tpex_margin, "https://www.tpex.org.tw/www/zh-tw/margin/balance?date={y/m/d}&response=json"},
    {ReportId::tpex_day_trade, "https://www.tpex.org.tw/www/zh-tw/intraday/stat?type=Daily&date={y/m/d}&response=json"},
    {ReportId::tpex_valuation, "https://www.tpex.org.tw/www/zh-tw/afterTrading/peQryDate?date={y/m/d}&response=json"},
    {ReportId::tpex_ex_rights,
     "POST https://www.tpex.org.tw/www/zh-tw/bulletin/exDailyQ?startDate={y/m/d}&endDate={y/m/d}&response=json"},
    {ReportId::tpex_indices, "https://www.tpex.org.tw/www/zh-tw/indexInfo/sectinx?date={y/m/d}&response=json"},
    {ReportId::tpex_summary, "https://www.tpex.org.tw/www/zh-tw/afterTrading/highlight?date={y/m/d}&response=json"},
};

constexpr const char* kIsinListed = "https://isin.twse.com.tw/isin/C_public.jsp?strMode=2";
constexpr const char* kIsinOtc = "https://isin.twse.com.tw/isin/C_public.jsp?strMode=4";
constexpr const char* kProfileListed = "https://openapi.twse.com.tw/v1/opendata/t187ap03_L";
constexpr const char* kProfileOtc = "https://www.tpex.org.tw/openapi/v1/mopsfin_t187ap03_O";
constexpr const char* kMis = "https://mis.twse.com.tw/stock/api/getStockInfo.jsp";

constexpr std::string_view kPostPrefix = "POST ";
constexpr std::array<std::string_view, 4> kPlaceholders = {"{ymd}", "{y/m/d}", "{roc}", "{rocyear}"};

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

// The list entries besides the reports, with their members.
struct ListKey {
    const char* key;
    std::string Sources::*member;
};
const ListKey kListKeys[] = {
    {"ISIN_L", &Sources::isin_listed},    {"ISIN_O", &Sources::isin_otc}, {"PROFILE_L", &Sources::profile_listed},
    {"PROFILE_O", &Sources::profile_otc}, {"MIS", &Sources::mis},
};
constexpr const char* kSourceKey = "SOURCE";
constexpr const char* kPaceKey = "PACE_MS";

std::string* address_slot(Sources& s, std::string_view key) {
    for (const ReportDef& r : reports())
        if (key == r.key) return &s.report_url[static_cast<std::size_t>(r.id)];
    for (const ListKey& k : kListKeys)
        if (key == k.key) return &(s.*k.member);
    return nullptr;
}

std::string two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

void replace_all(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}

}  // namespace

bool is_usable_address(std::string_view address, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::string_view rest = address;
    if (rest.starts_with(kPostPrefix)) rest.remove_prefix(kPostPrefix.size());
    if (!starts_with_nocase(rest, "http://") && !starts_with_nocase(rest, "https://"))
        return refuse("網址必須以 http:// 或 https:// 開頭");
    const std::size_t host_at = rest.find("//") + 2;
    if (host_at >= rest.size() || rest[host_at] == '/' || rest[host_at] == '?') return refuse("網址沒有主機名稱");
    for (char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return refuse("網址不可含空白或控制字元");
    }
    for (std::size_t at = 0; (at = rest.find('{', at)) != std::string_view::npos;) {
        const std::size_t end = rest.find('}', at);
        if (end == std::string_view::npos) return refuse("網址的日期欄位少了 }");
        const std::string_view field = rest.substr(at, end - at + 1);
        bool known = false;
        for (std::string_view p : kPlaceholders) known = known || field == p;
        if (!known) return refuse("不明的日期欄位 " + std::string(field));
        at = end + 1;
    }
    return true;
}

Sources default_sources() {
    Sources s;
    s.report_url.assign(kReportCount, std::string());
    for (const DefaultAddress& d : kDefaults) s.report_url[static_cast<std::size_t>(d.id)] = d.address;
    s.isin_listed = kIsinListed;
    s.isin_otc = kIsinOtc;
    s.profile_listed = kProfileListed;
    s.profile_otc = kProfileOtc;
    s.mis = kMis;
    return s;
}

Sources read_sources(const fs::path& data_dir) {
    Sources s = default_sources();
    const fs::path file = data_dir / kSourcesFile;
    if (!common::file_exists(file.string())) return s;
    std::vector<std::string> lines;
    try {
        lines = common::split_lines(common::read_text_file(file.string()));
    } catch (const std::exception& e) {
        s.problems.push_back(std::string(kSourcesFile) + " 無法讀取，全部使用預設網址（" + e.what() + "）");
        return s;
    }
    Sources defaults = s;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string where = std::string(kSourcesFile) + " 第 " + std::to_string(n + 1) + " 行";
        std::string key, value;
        try {
            common::RecordReader r(line, kSourcesFile);
            key = r.read_text();
            value = r.read_text();
            if (!r.at_end()) {
                s.problems.push_back(where + "：欄位太多，未採用");
                continue;
            }
        } catch (const std::exception&) {
            s.problems.push_back(where + "：格式不符（應為 \"名稱\",\"網址\"），未採用");
            continue;
        }
        if (key == kSourceKey) {
            if (value == "exchange") {
                s.source = DataSource::exchange;
            } else if (value == "server") {
                s.source = DataSource::server;
            } else {
                s.problems.push_back(where + "：SOURCE 只能是 exchange 或 server，不是「" + value + "」");
            }
            continue;
        }
        if (key == kPaceKey) {
            const std::string t = common::trim(value);
            const bool digits = !t.empty() && t.size() <= 7 && t.find_first_not_of("0123456789") == std::string::npos;
            if (digits) s.pace_ms = std::stoi(t);
            else s.problems.push_back(where + "：PACE_MS 必須是毫秒數（例如 5000），不是「" + value + "」");
            continue;
        }
        std::string* slot = address_slot(s, key);
        if (!slot) {
            s.problems.push_back(where + "：不明的項目「" + key + "」，未採用");
            continue;
        }
        std::string why;
        if (!is_usable_address(value, &why)) {
            *slot = *address_slot(defaults, key);
            s.problems.push_back(where + "：" + key + " 的網址不能使用（" + why + "），改用預設網址");
            continue;
        }
        *slot = value;
    }
    return s;
}

void write_sources(const fs::path& data_dir, const Sources& s) {
    common::RecordWriter w;
    w.text(kSourceKey).text(s.source == DataSource::exchange ? "exchange" : "server").end_line();
    for (const ReportDef& r : reports()) {
        const std::size_t i = static_cast<std::size_t>(r.id);
        w.text(r.key).text(i < s.report_url.size() ? s.report_url[i] : std::string()).end_line();
    }
    for (const ListKey& k : kListKeys) w.text(k.key).text(s.*k.member).end_line();
    if (s.pace_ms) w.text(kPaceKey).text(std::to_string(*s.pace_ms)).end_line();
    w.save((data_dir / kSourcesFile).string());
}

std::string report_address(const Sources& s, ReportId id, const common::Date& date) {
    const std::size_t i = static_cast<std::size_t>(id);
    std::string a =
        i < s.report_url.size() && !s.report_url[i].empty() ? s.report_url[i] : default_sources().report_url[i];
    const int roc = date.year - common::kRocYearOffset;
    const std::string ymd = std::to_string(date.year) + two(date.month) + two(date.day);
    replace_all(a, "{ymd}", ymd);
    replace_all(a, "{y/m/d}", std::to_string(date.year) + "/" + two(date.month) + "/" + two(date.day));
    replace_all(a, "{roc}", std::to_string(roc) + "/" + two(date.month) + "/" + two(date.day));
    replace_all(a, "{rocyear}", std::to_string(roc));
    return a;
}

RequestAddress request_address(std::string_view address) {
    RequestAddress r;
    if (!address.starts_with(kPostPrefix)) {
        r.url = std::string(address);
        return r;
    }
    address.remove_prefix(kPostPrefix.size());
    r.post = true;
    const std::size_t q = address.find('?');
    r.url = std::string(address.substr(0, q));
    if (q != std::string_view::npos) r.form = std::string(address.substr(q + 1));
    return r;
}

}  // namespace data::exchange
