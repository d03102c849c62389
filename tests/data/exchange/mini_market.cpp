#include "data/exchange/mini_market.h"

#include "common/cp950.h"
#include "common/records.h"
#include "data/exchange/sources.h"

namespace exchange_test {

namespace {

using data::exchange::ReportId;
using data::exchange::Site;

std::string roc_slash(const std::string& ymd) {
    return std::to_string(std::stoi(ymd.substr(0, 4)) - 1911) + "/" + ymd.substr(4, 2) + "/" + ymd.substr(6, 2);
}
std::string price(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

test_support::HttpReply json(std::string body) {
    test_support::HttpReply r;
    r.body = std::move(body);
    r.content_type = "application/json;charset=UTF-8";
    return r;
}

std::string twse_t86_page(const std::string& ymd, int i) {
    return R"j({"stat":"OK","date":")j" + ymd + R"j(","title":")j" + roc_slash(ymd) +
           R"j( 三大法人買賣超日報","fields":["證券代號","證券名稱","外陸資買進股數(不含外資自營商)","外陸資賣出股數(不含外資自營商)","外陸資買賣超股數(不含外資自營商)","外資自營商買進股數","外資自營商賣出股數","外資自營商買賣超股數","投信買進股數","投信賣出股數","投信買賣超股數","自營商買賣超股數","自營商買進股數(自行買賣)","自營商賣出股數(自行買賣)","自營商買賣超股數(自行買賣)","自營商買進股數(避險)","自營商賣出股數(避險)","自營商買賣超股數(避險)","三大法人買賣超股數"],"data":[["2330","台積電          ","133,236,588","52,595,539","80,641,049","0","0","0","1,032,000","94,327","937,673","880,408","978,000","537,000","441,000","1,227,511","788,103","439,408",")j" +
           std::to_string(82459130 + i) + R"j("]],"selectType":"ALLBUT0999","notes":[],"total":1})j";
}

std::string twse_margin_page(const std::string& ymd, int i) {
    return R"j({"tables":[{"title":")j" + roc_slash(ymd) +
           R"j( 信用交易統計","fields":["項目","買進","賣出","現金(券)償還","前日餘額","今日餘額"],"data":[["融資(交易單位)","1","2","3","4","5"]]},{"title":")j" +
           roc_slash(ymd) +
           R"j( 融資融券彙總 (全部)","fields":["代號","名稱","買進","賣出","現金償還","前日餘額","今日餘額","限額","買進","賣出","現券償還","前日餘額","今日餘額","限額","資券互抵","註記"],"data":[["2330","台積電","1,209","2,295","74",")j" +
           std::to_string(20547 + i) +
           R"j(","19,387","6,482,595","56","284","101","1,506","1,633","6,482,595","7"," "]]}],"params":{},"stat":"OK","date":")j" +
           ymd + R"j("})j";
}

}  // namespace

std::string twse_quotes_page(const std::string& ymd, int i) {
    const double close = 543 + i;
    return R"j({"tables":[{"title":")j" + roc_slash(ymd) +
           R"j( 每日收盤行情(全部(不含權證、牛熊證))","fields":["證券代號","證券名稱","成交股數","成交筆數","成交金額","開盤價","最高價","最低價","收盤價","漲跌(+/-)","漲跌價差","最後揭示買價","最後揭示買量","最後揭示賣價","最後揭示賣量","本益比"],"data":[["1101","台泥","39,966,741","15,895","1,472,016,568","37.20","37.25","36.50","36.95","<p style= color:red>+</p>","0.95","36.90","21","36.95","410","30.79"],["2330","台積電","148,413,161","153,125","80,057,158,264","542.00","550.00","534.00",")j" +
           price(close) +
           R"j(","<p style= color:red>+</p>","1.00","542.00","107","543.00","1,740","15.88"],["9918","欣天然","110","13","4,710","--","--","--","--","<p> </p>","0.00","42.15","3","42.65","1","34.88"]]}],"params":{"date":")j" +
           ymd + R"j(","type":"ALLBUT0999"},"stat":"OK","date":")j" + ymd + R"j("})j";
}

std::string tpex_quotes_page(const std::string& ymd, int i) {
    return R"j({"tables":[{"title":"上櫃股票行情","subtitle":"","date":")j" + roc_slash(ymd) +
           R"j(","fields":["代號","名稱","收盤","漲跌","開盤","最高","最低","均價","成交股數","成交金額(元)","成交筆數","最後買價","最後買量(千股)","最後賣價","最後賣量(千股)","發行股數","次日 參考價","次日 漲停價","次日 跌停價"],"data":[["6488","環球晶",")j" +
           price(530 + i) +
           R"j(","+37.00 ","505.00","540.00","505.00","519.83","6,115,888","3,179,234,099","6,960","529.00","14","530.00","25","435,237,000","530.00","583.00","477.00"]],"totalCount":"1","summary":[],"notes":[]}],"date":")j" +
           ymd + R"j(","stat":"ok"})j";
}

std::string twse_no_data_page() { return R"j({"stat":"很抱歉，沒有符合條件的資料!","total":0})j"; }

std::string tpex_no_data_page(const std::string& ymd) {
    return R"j({"tables":[{"title":"","subtitle":"","date":")j" + roc_slash(ymd) +
           R"j(","fields":[],"data":[],"totalCount":"0","summary":[],"notes":[]}],"date":")j" + ymd +
           R"j(","stat":"ok"})j";
}

MiniMarket::MiniMarket(std::set<std::string> trading_days) : trading_(std::move(trading_days)) {
    for (const auto& r : data::exchange::reports()) {
        const std::string key = r.key;
        server_.route_request("/" + key, [this, key](const test_support::HttpSeen& seen) {
            // The date: "date=" (GET) or "startDate=" of a form; either form of the date.
            std::string query = seen.target.substr(seen.target.find('?') + 1);
            if (seen.method == "POST") query = seen.body;
            std::string date;
            for (const char* name : {"date=", "startDate="}) {
                const auto at = query.find(name);
                if (at != std::string::npos && (at == 0 || query[at - 1] == '&'))
                    date = query.substr(at + std::string(name).size(), 10);
                if (!date.empty()) break;
            }
            std::string ymd;
            for (char c : date)
                if (c >= '0' && c <= '9') ymd += c;
            ymd = ymd.substr(0, 8);
            return answer(key, ymd);
        });
    }
    server_.route("/isin", [](const std::string&) {
        test_support::HttpReply r;
        r.content_type = "text/html; charset=MS950";
        r.body = common::utf8_to_cp950(
            "<html><body><TABLE class='h4'><tr align=center><td>有價證券代號及名稱 </td><td>國際證券辨識號碼(ISIN "
            "Code)</td><td>上市日</td><td>市場別</td><td>產業別</td><td>CFICode</td><td>備註</td></tr>"
            "<tr><td colspan=7 ><B> 股票 <B> </td></tr>"
            "<tr><td>2330\u3000台積電</td><td>TW0002330008</td><td>1994/09/05</td><td>上市</td><td>半導體業</td>"
            "<td>ESVUFR</td><td></td></tr></TABLE></body></html>");
        return r;
    });
    server_.route(
        "/profile",
        json(
            R"j([{"出表日期":"1120130","公司代號":"2330","公司名稱":"台灣積體電路製造股份有限公司","公司簡稱":"台積電","產業別":"24","董事長":"魏哲家","實收資本額":"259303804580"}])j"));
}

void MiniMarket::override_page(const std::string& key, const std::string& ymd, Override reply) {
    std::lock_guard lock(mutex_);
    overrides_[{key, ymd}] = std::move(reply);
}

void MiniMarket::too_early_until(const std::string& key, const std::string& last_early) {
    std::lock_guard lock(mutex_);
    early_[key] = last_early;
}

test_support::HttpReply MiniMarket::answer(const std::string& key, const std::string& ymd) {
    Override over;
    int nth = 0;
    std::string early;
    {
        std::lock_guard lock(mutex_);
        log_.push_back(key + " " + ymd);
        nth = ++counts_[{key, ymd}];
        if (auto it = overrides_.find({key, ymd}); it != overrides_.end()) over = it->second;
        if (auto it = early_.find(key); it != early_.end()) early = it->second;
    }
    if (over) {
        if (auto r = over(nth)) return *r;
    }
    if (!early.empty() && ymd <= early) return json(R"j({"stat":"查詢日期小於101年05月02日，請重新查詢!"})j");
    const auto day = trading_.find(ymd);
    const int index = day == trading_.end() ? -1 : static_cast<int>(std::distance(trading_.begin(), day));
    const data::exchange::ReportDef* def = nullptr;
    for (const auto& r : data::exchange::reports())
        if (key == r.key) def = &r;
    if (index < 0) return json(def->site == Site::twse ? twse_no_data_page() : tpex_no_data_page(ymd));
    switch (def->id) {
    case ReportId::twse_quotes: return json(twse_quotes_page(ymd, index));
    case ReportId::tpex_quotes: return json(tpex_quotes_page(ymd, index));
    case ReportId::twse_institutional: return json(twse_t86_page(ymd, index));
    case ReportId::twse_margin: return json(twse_margin_page(ymd, index));
    default: return json(def->site == Site::twse ? twse_no_data_page() : tpex_no_data_page(ymd));
    }
}

void MiniMarket::write_sources(const std::filesystem::path& data_dir) const {
    data::exchange::Sources s = data::exchange::default_sources();
    for (const auto& r : data::exchange::reports()) {
        const bool twse = r.site == Site::twse;
        std::string a = server_.url("/" + std::string(r.key) + (twse ? "?date={ymd}" : "?date={y/m/d}"));
        if (r.id == ReportId::tpex_ex_rights)
            a = "POST " + server_.url("/" + std::string(r.key) + "?startDate={y/m/d}&endDate={y/m/d}");
        s.report_url[static_cast<std::size_t>(r.id)] = a;
    }
    s.isin_listed = s.isin_otc = server_.url("/isin");
    s.profile_listed = s.profile_otc = server_.url("/profile");
    data::exchange::write_sources(data_dir, s);
}

std::vector<std::string> MiniMarket::asked(const std::string& key) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const std::string& l : log_)
        if (l.starts_with(key + " ")) out.push_back(l.substr(key.size() + 1));
    return out;
}

std::vector<std::string> MiniMarket::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void MiniMarket::clear_log() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

}  // namespace exchange_test
