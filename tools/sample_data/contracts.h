#pragma once
// The index-future contracts of the newest days: on each day the near and the
// next month of the future "222", in the day tables "2MM" (kind 2, month MM)
// and as the "TX" rows of the futures table day_fex. The near month trades
// as "222" itself; the next one a little below it, on a twentieth of its
// volume.

#include <string>
#include <utility>
#include <vector>

#include "common/dates.h"
#include "sample_data/market.h"

namespace sample {

// The third Wednesday of a month: settlement day of the index contracts.
common::Date settlement_day(int year, int month);
// The months (year, month) of the `count` contracts trading on a day, nearest first.
std::vector<std::pair<int, int>> contract_months(const common::Date& day, int count);

struct ContractDay {
    int day = 0;  // index into the market's days
    Bar bar;
    double open_interest = 0;
    bool near = false;  // the near month: the bar of "222"
};

struct Contract {
    std::string code;         // "207"
    std::string name;         // "台指07"
    int year = 0, month = 0;  // the contract's month
    std::vector<ContractDay> days;
};

// The contracts trading on the newest `days` days, in code order.
std::vector<Contract> future_contracts(const Market& m, int days);

}  // namespace sample
