#pragma once
// The cells of the exchanges' public pages read into values: numbers in
// every form the pages write them, the change's sign cell, signed changes
// with their ex-rights texts, dates in every form the pages use, names with
// their padding, header names, and the signs that an answer is the sites'
// refusal page rather than data. Each reader is a pure function of its text;
// none throws. No Qt.

#include <optional>
#include <string>
#include <string_view>

#include "common/dates.h"
#include "common/json.h"
#include "data/exchange/day_records.h"

namespace data::exchange {

// --- numbers ---
// How a number cell reads.
enum class CellKind {
    value,  // a number
    blank,  // no figure: "", "--", "---" (blanks around), "-", "X", "N/A", "NA"
    bad,    // text that is neither (a changed page, "除息" in a number column)
};
struct NumberCell {
    CellKind kind = CellKind::blank;
    double value = 0;
};
// Blanks, tabs, CR/LF and U+3000 around the text are ignored; an optional
// "+" or "-", digits with thousands commas between them, an optional decimal
// part ("1,472,016,568", "-180.0000", "+2.00", "17,939.79", ".5" is bad).
NumberCell read_number_cell(std::string_view text);
// The figure of a cell: the number, or nullopt for a blank or bad cell.
Figure page_figure(std::string_view text);
// The same for a JSON cell: a string as above, a bare number as is
// (BWIBBU's 110, MI_QFIIS's 71.73), anything else nullopt.
Figure page_figure(const common::JsonValue& cell);
// The text of a JSON cell: a string's contents, a number as written, ""
// for null, true/false as written, "" for an array or object.
std::string cell_text(const common::JsonValue& cell);

// --- the sign of a change ---
// MI_INDEX's 漲跌(+/-) cell, with or without its HTML (`<p style= color:red>+</p>`,
// `<p style ='color:green'>-</p>`, `<p>X</p>`, `<p> </p>`), and the CSV form's
// bare "+", "-", "X", "".
enum class PageSign { up, down, flat, no_compare, unknown };
PageSign read_sign_cell(std::string_view text);

// --- signed changes ---
// A change written as one signed cell: TPEx "+37.00", "-2.50 ", "0.00",
// " ---" (no trade: no value), "除息 " / "除權" / "除權息" (ex-rights day:
// no comparison, ex_mark); STOCK_DAY "+2.00", " 0.00", "X0.00" (no
// comparison); STOCK_DAY_ALL "-180.0000".
struct PageChange {
    Figure value;
    bool no_compare = false;
    bool ex_mark = false;
};
PageChange read_change_cell(std::string_view text);

// --- dates ---
// A date in any form of the pages: ROC "112/01/30", " 94/01/03", "113年03月04日",
// ROC compact "1150717" (seven digits) or "940103" (six), with a trailing
// "＊" or "*" (TPEx); Western "2026-01-01", "2023/01/30", "20230130",
// "2024年03月04日". A year of one to three digits is ROC, four digits AD.
// nullopt for text that is no valid date.
std::optional<common::Date> read_page_date(std::string_view text);
// "2023/01/30": how messages show a date.
std::string shown_date(const common::Date& d);

// --- names ---
// The text without the blanks, tabs, CR/LF, U+3000 and no-break spaces
// around it ("台積電          ", "\t台泥", "元太　").
std::string clean_name(std::string_view text);
// A header name as the readers match it: every blank, tab, line break,
// U+3000 and <br> inside removed ("次日 漲停價", "次日<br>漲停價" -> "次日漲停價").
std::string header_key(std::string_view field);

// --- refusals of the client ---
// True when the body is the sites' security page ("因為安全性考量，您所執行的
// 頁面無法呈現。" / "FOR SECURITY REASONS, THIS PAGE CAN NOT BE ACCESSED."),
// whatever the page around it. The request queue may use it on any answer.
bool looks_like_block_page(std::string_view body);
// True when the body, after a byte order mark and white space, opens with
// "<": a web page where JSON was asked (the JSON readers take it as a
// refusal of the client or a moved page, never as data).
bool looks_like_html(std::string_view body);

}  // namespace data::exchange
