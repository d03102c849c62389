// The exchanges' public pages: the first byte picks the reader (one of the
// report table's readers, the ISIN list, the company basics, or the JSON
// reader and the cell readers alone), the rest is the answer. Each reader
// must give an answer of a known kind with its message, never die.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"
#include "data/exchange/page_values.h"
#include "data/exchange/reports.h"
#include "fuzz_check.h"

using namespace data::exchange;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto all = reports();
    const std::size_t pick = data[0] % (all.size() + 3);
    if (pick < all.size()) {
        const ReportDef& def = all[pick];
        // The fixtures' dates: a day of 2023, 2024 and older layouts.
        for (const common::Date asked : {common::Date{2023, 1, 30}, common::Date{2024, 3, 4}}) {
            MarketDay day;
            day.date = asked;
            const Answer a = def.read(body, asked, day);
            FUZZ_CHECK(a.rows >= 0 && a.left_out >= 0);
            FUZZ_CHECK(a.kind == AnswerKind::data || !a.message.empty());
            if (a.kind != AnswerKind::data) FUZZ_CHECK(day.quotes.empty() && day.margin.empty());
        }
    } else if (pick == all.size()) {
        std::vector<SecurityInfo> out;
        const ListAnswer a = read_isin_list(body, Market::listed, out);
        FUZZ_CHECK(a.kind != AnswerKind::data || static_cast<std::size_t>(a.rows) == out.size());
    } else if (pick == all.size() + 1) {
        std::vector<CompanyProfile> out;
        const ListAnswer a = read_company_profiles(body, Market::otc, out);
        FUZZ_CHECK(a.kind != AnswerKind::data || static_cast<std::size_t>(a.rows) == out.size());
    } else {
        try {
            const common::JsonValue v = common::parse_json(body);
            (void)v;
        } catch (const common::JsonError& e) {
            FUZZ_CHECK(e.offset() <= body.size());
        }
        (void)read_number_cell(body);
        (void)read_sign_cell(body);
        (void)read_change_cell(body);
        (void)read_page_date(body);
        FUZZ_CHECK(clean_name(body).size() <= body.size());
        FUZZ_CHECK(header_key(body).size() <= body.size());
        (void)looks_like_block_page(body);
    }
    return 0;
}
