#include "strategy/program/oda_file.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <unordered_map>

#include "common/cp950.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "strategy/program/token.h"

namespace strategy {

const FillerTable filler_table{{
    {1, 0, 2, 0, 1, 1, 0, 1, 0, 2, 0, 1, 0},
    {0, 1, 0, 2, 1, 0, 1, 0, 1, 0, 2, 0, 1},
    {2, 0, 1, 0, 0, 1, 0, 1, 2, 0, 1, 0, 1},
    {0, 1, 1, 0, 2, 0, 1, 0, 0, 1, 0, 2, 0},
    {1, 2, 0, 1, 0, 0, 1, 2, 0, 1, 0, 0, 1},
    {0, 0, 1, 1, 0, 2, 0, 1, 1, 0, 1, 0, 2},
    {1, 0, 0, 2, 1, 0, 1, 0, 0, 2, 0, 1, 0},
    {2, 1, 0, 0, 1, 0, 0, 1, 2, 0, 1, 0, 1},
    {0, 1, 2, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0},
    {1, 0, 0, 1, 2, 0, 0, 1, 0, 1, 1, 0, 2},
}};

int hidden_code_offset(int line_token_count) { return (line_token_count * 37 + 11) % 1000; }

namespace {

constexpr const char* kItemMark = "~";
constexpr const char* kEndMark = "～";
constexpr int kKeyPos = 50;
constexpr int kTrailFillers = 50;

bool is_whole_number(std::string_view s) {
    if (!common::is_numeric(s)) return false;
    const double v = common::val(s);
    return v == std::floor(v) && std::fabs(v) < 1e9;
}

std::string quoted(const std::string& line) { return "\"" + line + "\"\r\n"; }

// The characters between the quotes of a written line.
std::string unquoted(const std::string& line) {
    if (line.empty() || line[0] != '"') return line;
    const std::size_t end = line.find('"', 1);
    return line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

void refuse_reserved(std::string_view text, const char* what) {
    for (const std::string& c : common::split_chars(text)) {
        if (c == "\"" || c == kItemMark || c == kEndMark)
            throw OdaError(std::string(what) + "中不可有 [" + c + "] 字元，無法存檔!!");
        // A line break would end the file's line inside the text: the file would not read back.
        if (c == "\r" || c == "\n") throw OdaError(std::string(what) + "中不可有換行字元，無法存檔!!");
    }
}

}  // namespace

Random seeded_random(std::uint32_t seed) {
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen] {
        // 24 random bits: a value strictly below 1 on every platform.
        return static_cast<double>((*gen)() >> 8) / static_cast<double>(1u << 24);
    };
}

Random clock_seeded_random() {
    return seeded_random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::vector<std::string> program_items(const Program& program) {
    std::vector<std::string> items{kOdaFormat};
    for (int i = 1; i <= program.line_count(); ++i) {
        const std::vector<std::string> toks = program.line_tokens(i);
        items.push_back(std::to_string(toks.size()));
        items.insert(items.end(), toks.begin(), toks.end());
    }
    return items;
}

std::string encode_oda_items(const std::vector<std::string>& items, std::string_view title, const Random& random) {
    if (items.size() > static_cast<std::size_t>(kOdaMaxItems))
        throw OdaError("程式超過 " + std::to_string(kOdaMaxItems) + " 項資料，無法存檔!!");
    refuse_reserved(title, "程式標題");
    for (const std::string& item : items) refuse_reserved(item, "指令");

    // The character set the fillers are drawn from; the items as indexes into it.
    std::vector<std::string> charset{kItemMark, kEndMark};
    std::unordered_map<std::string, std::uint16_t> index_of{{kItemMark, 0}, {kEndMark, 1}};
    std::vector<std::vector<std::uint16_t>> coded;
    for (const std::string& item : items) {
        std::vector<std::uint16_t>& chars = coded.emplace_back();
        for (std::string& c : common::split_chars(item)) {
            auto [it, added] = index_of.try_emplace(c, static_cast<std::uint16_t>(charset.size()));
            if (added) {
                if (charset.size() >= static_cast<std::size_t>(kOdaMaxCharset))
                    throw OdaError("程式用字超過 " + std::to_string(kOdaMaxCharset) + " 種，無法存檔!!");
                charset.push_back(std::move(c));
            }
            chars.push_back(it->second);
        }
    }
    const auto filler = [&] {
        const auto i = static_cast<std::size_t>(random() * static_cast<double>(charset.size()));
        return static_cast<std::uint16_t>(std::min(i, charset.size() - 1));
    };

    // Header.
    std::string line = title.empty() ? std::string(kOdaDefaultTitle) : common::left_chars(title, kOdaMaxTitleChars);
    line += kEndMark;
    for (std::size_t n = common::char_count(line); n < static_cast<std::size_t>(kKeyPos - 1); ++n)
        line += charset[filler()];
    const int key = std::min(9, static_cast<int>(random() * 10));
    line += std::to_string(key);
    line += charset[filler()];
    line += charset[filler()];
    std::string text = quoted(line);

    // Data stream.
    std::vector<std::uint16_t> stream;
    int k = 0;
    const auto put = [&](std::uint16_t c) {
        for (int n = filler_table[key][k % 13]; n > 0; --n) stream.push_back(filler());
        stream.push_back(c);
        ++k;
    };
    for (const std::vector<std::uint16_t>& chars : coded) {
        for (std::uint16_t c : chars) put(c);
        put(0);
    }
    put(1);
    for (int n = 0; n < kTrailFillers; ++n) stream.push_back(filler());

    const std::size_t data_lines = stream.size() / kOdaLineChars + 1;
    if (data_lines + 1 > static_cast<std::size_t>(kOdaMaxFileLines))
        throw OdaError("程式檔超過 " + std::to_string(kOdaMaxFileLines) + " 行，無法存檔!!");
    for (std::size_t l = 0; l < data_lines; ++l) {
        line.clear();
        for (std::size_t i = l * kOdaLineChars; i < std::min(stream.size(), (l + 1) * kOdaLineChars); ++i)
            line += charset[stream[i]];
        text += quoted(line);
    }
    return text;
}

std::string encode_oda(const Program& program, std::string_view title, const Random& random) {
    return encode_oda_items(program_items(program), title, random);
}

OdaProgram decode_oda(std::string_view text) {
    const std::vector<std::string> raw = common::split_lines(text);
    if (raw.empty()) throw OdaError("程式檔是空的");
    const std::vector<std::string> header = common::split_chars(unquoted(raw[0]));
    if (header.size() < static_cast<std::size_t>(kKeyPos) || header[kKeyPos - 1].size() != 1 ||
        header[kKeyPos - 1][0] < '0' || header[kKeyPos - 1][0] > '9')
        throw OdaError("程式檔第1行沒有檔案代碼");
    const int key = header[kKeyPos - 1][0] - '0';

    OdaProgram out;
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(kKeyPos); ++i) {
        if (header[i] == kEndMark) break;
        out.title += header[i];
    }
    if (common::char_count(out.title) > static_cast<std::size_t>(kOdaMaxTitleChars)) out.title.clear();

    // Gather every item first.
    std::vector<std::string> items;
    std::string item;
    std::size_t li = 1;
    std::vector<std::string> line =
        li < raw.size() ? common::split_chars(unquoted(raw[li])) : std::vector<std::string>{};
    std::size_t p = 0;
    for (int k = 0;; ++k) {
        p += static_cast<std::size_t>(filler_table[key][k % 13]) + 1;
        while (p > static_cast<std::size_t>(kOdaLineChars) && li < raw.size()) {
            ++li;
            line = li < raw.size() ? common::split_chars(unquoted(raw[li])) : std::vector<std::string>{};
            p -= kOdaLineChars;
        }
        // A file that ends before its end mark was cut short: never a shorter program.
        if (li >= raw.size() || p > line.size()) throw OdaError("程式檔已損壞：檔案在結束標記前中斷");
        const std::string& c = line[p - 1];
        if (c == kEndMark) {
            std::size_t rest = line.size() - p;
            for (std::size_t j = li + 1; j < raw.size(); ++j) rest += common::split_chars(unquoted(raw[j])).size();
            if (rest < static_cast<std::size_t>(kTrailFillers)) throw OdaError("程式檔已損壞：結束標記後的資料不完整");
            break;
        }
        if (c == kItemMark) {
            if (items.size() >= static_cast<std::size_t>(kOdaMaxItems))
                throw OdaError("程式檔超過 " + std::to_string(kOdaMaxItems) + " 項資料");
            items.push_back(std::move(item));
            item.clear();
        } else {
            item += c;
        }
    }

    if (items.empty() || !is_whole_number(items[0])) throw OdaError("程式檔的格式代碼錯誤");

    std::vector<std::string> lines;
    std::size_t at = 1;
    while (at < items.size()) {
        if (!is_whole_number(items[at]))
            throw OdaError("程式檔第 " + std::to_string(lines.size() + 1) + " 行的指令數錯誤");
        int count = static_cast<int>(common::val(items[at++]));
        if (count < 0) {
            if (out.hidden) throw OdaError("程式檔的隱藏標記重複");
            out.hidden = true;
            count = -count;
        }
        if (count > kMaxLineTokens)
            throw OdaError("程式檔第 " + std::to_string(lines.size() + 1) + " 行超過 " +
                           std::to_string(kMaxLineTokens) + " 個指令");
        if (items.size() - at < static_cast<std::size_t>(count)) throw OdaError("程式檔的資料不完整");
        if (lines.size() >= static_cast<std::size_t>(kMaxLines))
            throw OdaError("程式檔超過 " + std::to_string(kMaxLines) + " 行");
        std::vector<std::string> toks(items.begin() + at, items.begin() + at + count);
        at += count;
        for (std::string& t : toks) {
            if (t == "024") t = "024U◎0";
            if (out.hidden) {
                const int code = token_code(t);
                if (code < 0) throw OdaError("程式檔的隱藏指令錯誤");
                t = code_text(((code - hidden_code_offset(count)) % 1000 + 1000) % 1000) +
                    script::read_field(t, script::field::params);
            }
            if (t.find('|') != std::string::npos) throw OdaError("程式檔的指令中有 [|] 字元");
        }
        lines.push_back(join_line_tokens(toks));
    }
    if (lines.empty()) throw OdaError("程式檔沒有程式行");
    out.program = Program(std::move(lines));
    return out;
}

std::string complete_oda_path(const std::string& path) {
    return path.find('.') == std::string::npos ? path + ".oda" : path;
}

OdaProgram read_oda_file(const std::string& path) {
    std::string text;
    try {
        text = common::read_text_file(path);
    } catch (const common::FileError&) {
        throw OdaError("無法讀取程式檔 " + path);
    } catch (const common::EncodingError&) {
        throw OdaError("程式檔 " + path + " 含有無法辨識的字元");
    }
    return decode_oda(text);
}

void write_oda_file(const std::string& path, const Program& program, std::string_view title, const Random& random) {
    const std::string text = encode_oda(program, title, random);
    try {
        common::write_text_file(path, text);
    } catch (const common::EncodingError& e) {
        throw e.with_source(path);  // the window names the file and the character
    } catch (const common::FileError& e) {
        throw OdaError("無法寫入程式檔 " + path + "!!\n" +
                       e.reason());  // with the reason: a full disk, a read-only folder
    }
}

}  // namespace strategy
