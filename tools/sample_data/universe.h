#pragma once
// The instruments of the sample market: shares (listed and over the counter),
// the market and sector indices, the index future and a few foreign indices,
// the brokers and the concept groups. Shares come in a fixed order chosen so
// that the first few already cover several sectors, both markets and every
// tick band; a small sample takes the first n.

#include <string>
#include <vector>

namespace sample {

enum class Kind { share, index, future, foreign };

struct Instrument {
    std::string code;
    std::string name;
    int market = 0;  // 1 listed, 2 over the counter, 0 neither
    Kind kind = Kind::share;
    std::string sector;  // the sector index code of a share ("023", "045")
    double price = 0;    // price level (NT$ or index points) around which the series ends
    double volume = 0;   // lots (contracts) on an ordinary day
    double capital = 0;  // paid-in capital, 100 million NT$ (shares)
    double foreign = 0;  // foreign holding ratio at the start, percent
    double pe = 0;       // price-earnings ratio; 0 for a company making losses
    double yield = 0;    // cash dividend yield, percent
};

// The named shares, in sample order; 2330 is always first.
const std::vector<Instrument>& all_shares();
// The most shares a sample can hold: the named ones, then made-up shares
// ("樣本1102", ...) on free codes from 1102 on, spread over both markets and
// every sector, so that a sample can be as large as the whole market.
inline constexpr int kMaxShares = 2000;
// The first `count` shares of that order (1 to kMaxShares). Throws
// std::invalid_argument beyond it.
std::vector<const Instrument*> sample_shares(int count);
// Market index "000", OTC index "001", the listed sector indices ("011".."029",
// "099"), the OTC sector indices ("044".."060").
const std::vector<Instrument>& all_indices();
// "222" the index future.
const Instrument& index_future();
// "901".."908".
const std::vector<Instrument>& foreign_indices();

struct Broker {
    int no;
    std::string name;
};
const std::vector<Broker>& brokers();

struct ConceptGroup {
    std::string name;
    std::string kind;  // "C" concept, "G" business group
    std::vector<std::string> members;
};
const std::vector<ConceptGroup>& concept_groups();

// Name of a two-digit class code ("23" -> "電子"; "其他" when unknown).
std::string class_name(const std::string& cls_no);

}  // namespace sample
