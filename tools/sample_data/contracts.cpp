#include "sample_data/contracts.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sample {

common::Date settlement_day(int year, int month) {
    common::Date d{year, month, 1};
    while (common::weekday(d) != 4) d = common::add_days(d, 1);
    return common::add_days(d, 14);
}

std::vector<std::pair<int, int>> contract_months(const common::Date& day, int count) {
    std::vector<std::pair<int, int>> out;
    int y = day.year, mo = day.month;
    if (common::day_serial(day) > common::day_serial(settlement_day(y, mo))) {
        if (++mo > 12) {
            mo = 1;
            ++y;
        }
    }
    for (int i = 0; i < count; ++i) {
        out.emplace_back(y, mo);
        if (++mo > 12) {
            mo = 1;
            ++y;
        }
    }
    return out;
}

std::vector<Contract> future_contracts(const Market& m, int days) {
    const Series& fu = m.future;
    const int n = m.day_count();
    std::map<std::string, Contract> by_code;
    // Whole points, as the future is stored (points x 100).
    auto pts = [](double hundredths) { return static_cast<Cents>(std::llround(hundredths / 100.0) * 100); };
    for (int t = std::max(0, n - std::max(0, days)); t < n; ++t) {
        const auto months = contract_months(m.days[t], 2);
        for (std::size_t k = 0; k < months.size(); ++k) {
            const int mo = months[k].second;
            const std::string mm = (mo < 10 ? "0" : "") + std::to_string(mo);
            Contract& c = by_code["2" + mm];
            c.code = "2" + mm;
            c.name = "台指" + mm;
            c.year = months[k].first;
            c.month = mo;
            ContractDay d;
            d.day = t;
            d.near = k == 0;
            d.bar = fu.bars[t];
            d.open_interest = fu.open_interest[t];
            if (!d.near) {
                const double basis = 0.9985;
                Bar& b = d.bar;
                const Cents prev = !c.days.empty() && c.days.back().day == t - 1
                                       ? c.days.back().bar.c
                                       : pts(static_cast<double>(b.ref) * basis);
                for (Cents* p : {&b.o, &b.h, &b.l, &b.c}) *p = pts(static_cast<double>(*p) * basis);
                b.ref = prev;
                b.up = (b.ref * 110 / 10000) * 100;
                b.down = ((b.ref * 90 + 9999) / 10000) * 100;
                for (Cents* p : {&b.o, &b.h, &b.l, &b.c}) *p = std::clamp(*p, b.down, b.up);
                b.ud.clear();
                b.qty = std::max(1.0, std::round(b.qty / 20));
                b.amt = std::round(b.qty * 200 * static_cast<double>(b.c) / 100);
                b.num = std::max(1.0, std::round(b.qty / 2.2));
                d.open_interest = std::round(d.open_interest / 10);
            }
            c.days.push_back(d);
        }
    }
    std::vector<Contract> out;
    for (auto& [code, c] : by_code) out.push_back(std::move(c));
    return out;
}

}  // namespace sample
