// The files the program writes, written from any text and read back: the
// input is cut at each 0xFF byte into texts (the entries of a stock list,
// the rows of a radar result file, the lines of a radar and of a strategy
// program, the first text also the strategy program's title). Every save
// either is refused, and the file it would replace is unchanged, or reads
// back as the writer's form of the texts: a record text with each double
// quote an apostrophe, a plain record (radar files) with each control
// character a blank as well, the characters as code page 950 holds them.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp950.h"
#include "common/errors.h"
#include "common/records.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "radar/editor/radar_program_editor.h"
#include "radar/editor/rda_file.h"
#include "radar/editor/result_files.h"
#include "script/token_text.h"
#include "strategy/program/oda_file.h"

namespace {

constexpr std::size_t kMaxTexts = 64;
const std::string kOldFile = "\"old\"\r\n";

std::vector<std::string> texts_of(std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= bytes.size() && out.size() < kMaxTexts) {
        const std::size_t end = std::min(bytes.find('\xff', start), bytes.size());
        out.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The text as it comes back from a code page 950 file; nothing when the
// encoding cannot hold it.
std::optional<std::string> through_cp950(const std::string& text) {
    try {
        return common::cp950_to_utf8(common::utf8_to_cp950(text));
    } catch (const common::EncodingError&) {
        return std::nullopt;
    }
}

// The texts each mapped by `form` and then through code page 950; nothing
// when one cannot be written.
template <class Form>
std::optional<std::vector<std::string>> read_back_form(const std::vector<std::string>& texts, Form form) {
    std::vector<std::string> out;
    for (const std::string& t : texts) {
        const auto back = through_cp950(form(t));
        if (!back) return std::nullopt;
        out.push_back(*back);
    }
    return out;
}

std::string as_text(std::string_view t) {
    std::string out(t);
    std::replace(out.begin(), out.end(), '"', '\'');
    return out;
}

// A fresh file holding kOldFile for a save to replace.
std::string old_file(const char* name) { return fuzz::as_file(kOldFile, name); }

void check_unchanged(const std::string& path) { FUZZ_CHECK(common::read_file_bytes(path) == kOldFile); }

// In memory: every text, number and plain text reads back field for field.
void check_records(const std::vector<std::string>& texts) {
    common::RecordWriter w;
    for (const std::string& t : texts) w.text(t).plain_text(t).number(static_cast<double>(t.size())).end_line();
    common::RecordReader r(w.str());
    for (const std::string& t : texts) {
        FUZZ_CHECK(r.read_text() == as_text(t));
        const std::string plain = r.read_text();
        FUZZ_CHECK(plain == common::written_plain_text(t) && common::is_plain_record_text(plain));
        FUZZ_CHECK(r.read_number() == static_cast<double>(t.size()));
    }
    FUZZ_CHECK(r.at_end());
}

// A file of one quoted text a line: written by `write`, read by `read`, each
// text coming back in the writer's `form`.
template <class Write, class Read, class Form>
void check_line_file(const char* name, const std::vector<std::string>& texts, Write write, Read read, Form form) {
    const std::string path = old_file(name);
    const auto expected = read_back_form(texts, form);
    try {
        write(path, texts);
    } catch (const common::EncodingError&) {
        FUZZ_CHECK(!expected);
        check_unchanged(path);
        return;
    }
    FUZZ_CHECK(expected && read(path) == *expected);
}

// The texts as program lines, held to the sizes the editors allow.
std::vector<std::string> program_lines(const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    for (const std::string& t : texts) {
        if (lines.size() >= static_cast<std::size_t>(radar::kMaxLines)) break;
        std::vector<std::string> tokens = script::split_line_tokens(t);
        if (tokens.size() > static_cast<std::size_t>(radar::kMaxLineTokens)) tokens.resize(radar::kMaxLineTokens);
        lines.push_back(script::join_line_tokens(tokens));
    }
    return lines;
}

// A program line as it reads back: each token in the writer's form, a bare
// "024" read as the Show it stands for.
template <class Form>
std::optional<std::string> line_read_back(const std::string& line, Form form) {
    std::vector<std::string> tokens;
    for (const std::string& t : script::split_line_tokens(line)) {
        const auto back = through_cp950(form(t));
        if (!back) return std::nullopt;
        tokens.push_back(*back == "024" ? "024U◎0" : *back);
    }
    return script::join_line_tokens(tokens);
}

void check_rda(const std::vector<std::string>& lines) {
    const std::string path = old_file("w.rda");
    std::optional<std::vector<std::string>> expected = std::vector<std::string>{};
    for (const std::string& l : lines) {
        const auto back = line_read_back(l, common::written_plain_text);
        if (!back) {
            expected.reset();
            break;
        }
        expected->push_back(*back);
    }
    if (expected && expected->empty()) expected->emplace_back();  // a file without lines opens as one empty line
    try {
        radar::write_rda_file(path, lines);
    } catch (const common::EncodingError&) {
        FUZZ_CHECK(!expected);
        check_unchanged(path);
        return;
    }
    radar::RdaProgram back;
    try {
        back = radar::read_rda_file(path);
    } catch (const std::exception&) {
        FUZZ_CHECK(!"a saved program opens again");
    }
    FUZZ_CHECK(expected && back.lines == *expected && !back.hidden);
}

void check_oda(const std::vector<std::string>& lines, const std::string& title) {
    const std::string path = old_file("w.oda");
    const strategy::Program program(lines.empty() ? std::vector<std::string>{""} : lines);
    try {
        strategy::write_oda_file(path, program, title, strategy::seeded_random(1));
    } catch (const strategy::OdaError&) {
        check_unchanged(path);
        return;
    } catch (const common::EncodingError&) {
        check_unchanged(path);
        return;
    }
    strategy::OdaProgram back;
    try {
        back = strategy::read_oda_file(path);
    } catch (const strategy::OdaError&) {
        FUZZ_CHECK(!"a saved strategy program opens again");
    }
    std::vector<std::string> expected;
    for (const std::string& l : program.lines())
        expected.push_back(*line_read_back(l, [](std::string_view t) { return std::string(t); }));
    FUZZ_CHECK(back.program.lines() == expected && !back.hidden);
    const std::string shown =
        title.empty() ? strategy::kOdaDefaultTitle : common::left_chars(title, strategy::kOdaMaxTitleChars);
    FUZZ_CHECK(back.title == *through_cp950(shown));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> texts = texts_of(fuzz::bytes_of(data, size));
    check_records(texts);
    check_line_file("w.sel", texts, common::write_stock_list, common::read_stock_list, as_text);
    check_line_file("w.txt", texts, radar::write_records, radar::read_records, common::written_plain_text);
    const std::vector<std::string> lines = program_lines(texts);
    check_rda(lines);
    check_oda(lines, texts.front());
    return 0;
}
