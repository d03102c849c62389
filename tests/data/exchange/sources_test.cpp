#include "data/exchange/sources.h"

#include <gtest/gtest.h>

#include "common/records.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

namespace {

using namespace data::exchange;
using test_support::TempDir;

const common::Date kDay{2023, 1, 30};

std::string address(const Sources& s, ReportId id) { return report_address(s, id, kDay); }

TEST(Sources, TheDefaultsAreTheExchangesOwnAddressesWithTheDateInEachForm) {
    const Sources s = default_sources();
    EXPECT_EQ(s.source, DataSource::exchange);
    EXPECT_EQ(address(s, ReportId::twse_quotes),
              "https://www.twse.com.tw/rwd/zh/afterTrading/MI_INDEX?date=20230130&type=ALLBUT0999&response=json");
    EXPECT_EQ(address(s, ReportId::twse_ex_rights),
              "https://www.twse.com.tw/rwd/zh/exRight/TWT49U?startDate=20230130&endDate=20230130&response=json");
    EXPECT_EQ(address(s, ReportId::tpex_quotes),
              "https://www.tpex.org.tw/www/zh-tw/afterTrading/dailyQuotes?date=2023/01/30&response=json");
    for (const ReportDef& r : reports()) {
        const std::string a = address(s, r.id);
        EXPECT_TRUE(is_usable_address(s.report_url[static_cast<std::size_t>(r.id)])) << r.key;
        EXPECT_TRUE(a.starts_with("https://") || a.starts_with("POST https://")) << r.key << ": " << a;
        EXPECT_EQ(a.find('{'), std::string::npos) << r.key << ": " << a;
    }
    // The TPEx ex-rights page takes a form.
    const RequestAddress post = request_address(address(s, ReportId::tpex_ex_rights));
    EXPECT_TRUE(post.post);
    EXPECT_EQ(post.url, "https://www.tpex.org.tw/www/zh-tw/bulletin/exDailyQ");
    EXPECT_EQ(post.form, "startDate=2023/01/30&endDate=2023/01/30&response=json");
    EXPECT_FALSE(request_address(address(s, ReportId::tpex_quotes)).post);

    // The ROC forms.
    Sources roc = s;
    roc.report_url[static_cast<std::size_t>(ReportId::tpex_quotes)] = "http://x/q?d={roc}&y={rocyear}";
    EXPECT_EQ(address(roc, ReportId::tpex_quotes), "http://x/q?d=112/01/30&y=112");
}

TEST(Sources, AFileIsReadLineByLineAndABadLineKeepsItsDefault) {
    TempDir dir;
    EXPECT_EQ(read_sources(dir.path()).report_url, default_sources().report_url);  // no file: the defaults
    EXPECT_TRUE(read_sources(dir.path()).problems.empty());

    const std::string twse_quotes_key = report(ReportId::twse_quotes).key;
    const std::string tpex_quotes_key = report(ReportId::tpex_quotes).key;
    const std::string t86 = report(ReportId::twse_institutional).key;
    const std::string margin = report(ReportId::twse_margin).key;
    common::RecordWriter w;
    w.text("SOURCE").text("server").end_line();
    w.text(twse_quotes_key).text("http://127.0.0.1:8080/MI_INDEX?date={ymd}").end_line();  // taken
    w.text(tpex_quotes_key).text("ftp://example.com/q?date={y/m/d}").end_line();           // 3: not http
    w.text(t86).text("https://example.com/T86?date={yyyymmdd}").end_line();                // 4: unknown field
    w.text("NO_SUCH").text("https://example.com/").end_line();                             // 5: unknown key
    w.text(margin).text("https://example.com/a b").end_line();                             // 6: a blank
    w.text("ISIN_L").text("https://127.0.0.1/isin").text("extra").end_line();              // 7: too many fields
    w.text("MIS").text("https://127.0.0.1/mis").end_line();                                // taken
    w.text("PACE_MS").text("5s").end_line();                                               // 9: not a number
    w.save((dir.path() / kSourcesFile).string());

    const Sources s = read_sources(dir.path());
    const Sources d = default_sources();
    EXPECT_EQ(s.source, DataSource::server);
    EXPECT_EQ(address(s, ReportId::twse_quotes), "http://127.0.0.1:8080/MI_INDEX?date=20230130");
    EXPECT_EQ(address(s, ReportId::tpex_quotes), address(d, ReportId::tpex_quotes));
    EXPECT_EQ(address(s, ReportId::twse_institutional), address(d, ReportId::twse_institutional));
    EXPECT_EQ(address(s, ReportId::twse_margin), address(d, ReportId::twse_margin));
    EXPECT_EQ(s.isin_listed, d.isin_listed);
    EXPECT_EQ(s.mis, "https://127.0.0.1/mis");
    EXPECT_FALSE(s.pace_ms);
    ASSERT_EQ(s.problems.size(), 6u);
    const char* lines[] = {"第 3 行", "第 4 行", "第 5 行", "第 6 行", "第 7 行", "第 9 行"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NE(s.problems[i].find(lines[i]), std::string::npos) << s.problems[i];
    EXPECT_NE(s.problems[0].find("http://"), std::string::npos);
    EXPECT_NE(s.problems[1].find("{yyyymmdd}"), std::string::npos);
}

TEST(Sources, WrittenAndReadBackTheSame) {
    TempDir dir;
    Sources s = default_sources();
    s.source = DataSource::server;
    s.report_url[static_cast<std::size_t>(ReportId::tpex_margin)] = "https://example.com/m?d={roc}";
    s.pace_ms = 250;
    write_sources(dir.path(), s);
    const Sources back = read_sources(dir.path());
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.pace_ms, 250);
    EXPECT_EQ(back.source, DataSource::server);
    EXPECT_EQ(back.report_url, s.report_url);
    EXPECT_EQ(back.profile_otc, s.profile_otc);

    // A file that is not code page 950 text: every default, and said so.
    common::write_file_bytes((dir.path() / kSourcesFile).string(), "\"MIS\",\"\x80\xff\"\r\n");
    const Sources bad = read_sources(dir.path());
    EXPECT_EQ(bad.mis, default_sources().mis);
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_NE(bad.problems[0].find(kSourcesFile), std::string::npos);
}

}  // namespace
