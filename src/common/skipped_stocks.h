#pragma once
// The stocks a market run skipped, for the line it shows when it ends: how
// many (each stock once, however many of its days failed), and the first
// few codes with the reason.
//
//   common::SkippedStocks s;
//   s.add("2330", "K線位置超出範圍");
//   s.text()  // "1 檔股票：2330（K線位置超出範圍）"

#include <string>
#include <utility>
#include <vector>

namespace common {

class SkippedStocks {
public:
    static constexpr int kNamed = 5;  // codes named in text()

    // Notes a skipped stock; a code noted before is not counted again.
    void add(const std::string& code, const std::string& why = {});
    int count() const { return static_cast<int>(codes_.size()); }
    bool empty() const { return codes_.empty(); }
    void clear() { codes_.clear(); }
    // The codes in the order first noted, each with its first reason.
    const std::vector<std::pair<std::string, std::string>>& codes() const { return codes_; }

    // "N 檔股票：" and the first kNamed codes, each with its reason in
    // brackets, joined by "、"; "等" after them when more were skipped; ""
    // when none was.
    std::string text() const;

private:
    std::vector<std::pair<std::string, std::string>> codes_;
};

}  // namespace common
