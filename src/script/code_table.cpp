#include "script/code_table.h"

#include <array>

#include "common/strings.h"

namespace script {

namespace {

// Field layouts.
constexpr FieldSpec kGoto[]{field::goto_target, field::goto_shown};
constexpr FieldSpec kShow[]{field::show_side, field::show_marker, field::show_mark, field::show_colour, field::params};
constexpr FieldSpec kNumber[]{field::number};
constexpr FieldSpec kRound[]{field::variable, field::decimals, field::round_name, field::round_name_shown};
constexpr FieldSpec kVariableAndParams[]{field::variable, field::slash_params};
constexpr FieldSpec kVariableList[]{field::variable_list};
constexpr FieldSpec kTerm[]{field::bars_ago, field::period, field::term_params};
constexpr FieldSpec kRadarShow[]{field::show_side, field::show_marker, field::radar_show_colour, field::params};
constexpr FieldSpec kRadarAverage[]{field::bars_ago, field::period, field::term_params, field::average_length};
constexpr FieldSpec kRadarTangle[]{field::bars_ago,     field::period,       field::term_params,
                                   field::ema_flag,     field::tangle_first, field::tangle_second,
                                   field::tangle_third, field::tangle_fourth};
constexpr FieldSpec kParams[]{field::params};
constexpr FieldSpec kMarkedText[]{field::marked_text, field::literal_text};
constexpr FieldSpec kCustomName[]{field::custom_name};
constexpr FieldSpec kSubName[]{field::sub_name};
constexpr FieldSpec kArrayCell[]{field::array, field::cell};
constexpr FieldSpec kArraySort[]{field::sort_first, field::sort_last, field::sort_array, field::sort_order,
                                 field::sort_places};
constexpr FieldSpec kArrayArith[]{field::array,        field::range_first,    field::range_last,   field::arith_op,
                                  field::operand_kind, field::operand_number, field::operand_array};
constexpr FieldSpec kArrayRange[]{field::array, field::range_first, field::range_last};
constexpr FieldSpec kArrayShift[]{field::array, field::shift_direction, field::shift_distance, field::shift_fill};
constexpr FieldSpec kArrayRangeValue[]{field::array, field::range_first, field::range_last, field::array_value};
constexpr FieldSpec kArrayCross[]{field::array,      field::second_array, field::cross_up,
                                  field::cross_down, field::cross_above,  field::cross_below};
constexpr FieldSpec kArrayDivergence[]{field::array,           field::second_array, field::divergence_first,
                                       field::divergence_last, field::top_code,     field::bottom_code,
                                       field::neither_code,    field::swing_width};
constexpr FieldSpec kRadarArrayDivergence[]{field::array,    field::second_array, field::gap_near,    field::gap_far,
                                            field::top_code, field::bottom_code,  field::neither_code};
constexpr FieldSpec kArrayTurns[]{field::array, field::second_array, field::turn_first, field::turn_last,
                                  field::turn_width};
constexpr FieldSpec kBlocks[]{field::bars_ago, field::period, field::block_distance, field::block_width};
constexpr FieldSpec kLoadArray[]{field::bars_ago,      field::period,       field::load_source, field::first_output,
                                 field::second_output, field::third_output, field::outputs,     field::history_source};
constexpr FieldSpec kSetCell[]{field::array, field::cell, field::array_value};
constexpr FieldSpec kVariableOrName[]{field::variable, field::custom_name};
constexpr FieldSpec kInstitutionNet[]{field::investor, field::investor_days, field::investor_days_shown};
constexpr FieldSpec kEmaCross[]{field::bars_ago, field::period,        field::term_params,
                                field::length,   field::second_length, field::ema_cross_flag};
constexpr FieldSpec kSar[]{field::bars_ago, field::period,   field::term_params,
                           field::length,   field::sar_step, field::sar_max};
constexpr FieldSpec kShortText[]{field::params, field::short_text};
constexpr FieldSpec kProgram[]{field::params, field::short_text, field::file_params};
constexpr FieldSpec kTextParams[]{field::params, field::text_params};
constexpr FieldSpec kReadFile[]{field::params, field::text_params, field::file_params};
constexpr FieldSpec kFileParams[]{field::params, field::file_params};
constexpr FieldSpec kClock[]{field::params, field::clock_option, field::clock_caption};
constexpr FieldSpec kLength[]{field::bars_ago, field::period, field::term_params, field::length};
constexpr FieldSpec kTwoLengths[]{field::bars_ago, field::period, field::term_params, field::length,
                                  field::second_length};
constexpr FieldSpec kThreeLengths[]{field::bars_ago, field::period,        field::term_params,
                                    field::length,   field::second_length, field::third_length};
constexpr FieldSpec kFourLengths[]{field::bars_ago,      field::period,       field::term_params,  field::length,
                                   field::second_length, field::third_length, field::fourth_length};
constexpr FieldSpec kConcentration[]{field::bars_ago, field::period, field::term_params, field::concentration_depth};
constexpr FieldSpec kBarDistance[]{field::bars_ago, field::period, field::term_params, field::first_bar_variable,
                                   field::second_bar_variable};
constexpr FieldSpec kRankedRange[]{field::bars_ago,          field::period,     field::term_params,
                                   field::rank_first,        field::rank_last,  field::rank_compare,
                                   field::rank_bound,        field::rank_join,  field::second_rank_compare,
                                   field::second_rank_bound, field::rank_order, field::rank_count};
constexpr FieldSpec kSupportLines[]{field::bars_ago,    field::period,    field::term_params,
                                    field::short_lines, field::mid_lines, field::long_lines};
constexpr FieldSpec kFundamentalName[]{field::bars_ago, field::period, field::term_params, field::fundamental_name};
constexpr FieldSpec kEmaLength[]{field::bars_ago, field::period, field::term_params, field::length, field::ema_flag};
constexpr FieldSpec kMoneyFlow[]{field::bars_ago, field::period, field::term_params, field::mfi_kind,
                                 field::mfi_length};
constexpr FieldSpec kDrawingTerm[]{field::bars_ago, field::period, field::term_params, field::text_params};
constexpr FieldSpec kLongParams[]{field::params, field::long_params};
constexpr FieldSpec kShortParams[]{field::params, field::short_params};
constexpr FieldSpec kNamedOffset[]{field::bars_ago, field::period, field::bars_ago_name};
constexpr FieldSpec kPaneTitle[]{field::params, field::indicator_slot, field::indicator_title};
constexpr FieldSpec kTextVariable[]{field::params, field::variable};
constexpr FieldSpec kArgument[]{field::params, field::argument};
constexpr FieldSpec kColour[]{field::params, field::colour};
constexpr FieldSpec kSystemParameter[]{field::params, field::system_parameter};
constexpr FieldSpec kPosition[]{field::params, field::text_params, field::long_params};
constexpr FieldSpec kHistoryQuote[]{field::params, field::short_params, field::history_period};
constexpr FieldSpec kHistoryVariable[]{field::params, field::history_ref};
constexpr FieldSpec kIndicatorLine[]{field::bars_ago, field::indicator_line, field::bars_ago_name};
constexpr FieldSpec kWave[]{field::params, field::short_params, field::text_params};
constexpr FieldSpec kSound[]{field::params, field::short_text};
constexpr std::span<const FieldSpec> kNone{};

constexpr auto N = RadarPeriod::none, P = RadarPeriod::own, D = RadarPeriod::day_only;
constexpr bool y = true, n = false;

// Columns: codes, name, strategy class, radar class, operator level, strategy
// value, strategy text function, radar term, radar period, strategy button,
// fields.
// clang-format off
constexpr CodeRow kRows[] = {
    {0,   0,   "plus",            arith,     arith,     5,  n, n, n, N, y, kNone},
    {1,   1,   "minus",           arith,     arith,     5,  n, n, n, N, y, kNone},
    {2,   2,   "times",           arith,     arith,     2,  n, n, n, N, y, kNone},
    {3,   3,   "divide",          arith,     arith,     2,  n, n, n, N, y, kNone},
    {4,   4,   "int_divide",      arith,     arith,     3,  n, n, n, N, y, kNone},
    {5,   5,   "mod",             arith,     arith,     4,  n, n, n, N, y, kNone},
    {6,   6,   "open_paren",      open_br,   open_br,   0,  n, n, n, N, y, kNone},
    {7,   7,   "close_paren",     close_br,  close_br,  0,  n, n, n, N, y, kNone},
    {8,   8,   "eq",              compare,   compare,   6,  n, n, n, N, y, kNone},
    {9,   9,   "gt",              compare,   compare,   6,  n, n, n, N, y, kNone},
    {10,  10,  "ge",              compare,   compare,   6,  n, n, n, N, y, kNone},
    {11,  11,  "lt",              compare,   compare,   6,  n, n, n, N, y, kNone},
    {12,  12,  "le",              compare,   compare,   6,  n, n, n, N, y, kNone},
    {13,  13,  "ne",              compare,   compare,   6,  n, n, n, N, y, kNone},
    {14,  14,  "and",             compare,   compare,   8,  n, n, n, N, y, kNone},
    {15,  15,  "or",              compare,   compare,   9,  n, n, n, N, y, kNone},
    {16,  16,  "not",             negate,    negate,    7,  n, n, n, N, y, kNone},
    {17,  17,  "if",              cond_head, cond_head, 0,  n, n, n, N, y, kNone},
    {18,  18,  "elseif",          cond_head, cond_head, 0,  n, n, n, N, y, kNone},
    {19,  19,  "else",            block,     block,     0,  n, n, n, N, y, kNone},
    {20,  20,  "end_if",          block,     block,     0,  n, n, n, N, y, kNone},
    {21,  21,  "then",            cond_end,  cond_end,  0,  n, n, n, N, y, kNone},
    {22,  22,  "goto",            statement, statement, 0,  n, n, n, N, y, kGoto},
    {23,  23,  "exit",            statement, statement, 0,  n, n, n, N, y, kNone},
    {24,  24,  "show",            statement, statement, 0,  n, n, n, N, y, kShow},
    {25,  25,  "number",          value,     value,     0,  y, n, y, N, y, kNumber},
    {26,  26,  "yes",             value,     value,     0,  y, n, y, N, y, kNone},
    {27,  27,  "no",              value,     value,     0,  y, n, y, N, y, kNone},
    {28,  28,  "int",             value,     value,     0,  y, n, y, N, y, kVariableOrName},
    {29,  29,  "round",           value,     value,     0,  y, n, y, N, y, kRound},
    {30,  30,  "print",           statement, statement, 0,  n, n, n, N, y, kVariableAndParams},
    {31,  37,  "data item",       value,     value,     0,  y, n, y, P, y, kTerm},
    {38,  38,  "data item",       value,     value,     0,  y, n, y, P, n, kTerm},
    {39,  45,  "daily data item", value,     value,     0,  y, n, y, D, n, kTerm},
    {46,  48,  "data item",       value,     value,     0,  y, n, y, P, n, kTerm},
    {49,  50,  "daily data item", value,     value,     0,  y, n, y, D, n, kTerm},
    {51,  53,  "data item",       value,     value,     0,  y, n, y, P, n, kTerm},
    {54,  54,  "daily data item", value,     value,     0,  y, n, y, D, n, kInstitutionNet},
    {55,  58,  "daily data item", value,     value,     0,  y, n, y, D, n, kTerm},
    {59,  59,  "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {60,  60,  "indicator",       value,     value,     0,  y, n, y, P, y, kEmaLength},
    {61,  61,  "indicator",       value,     value,     0,  y, n, y, P, y, kEmaCross},
    {62,  62,  "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {63,  64,  "daily indicator", value,     value,     0,  y, n, y, D, n, kLength},
    {65,  65,  "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {66,  68,  "daily indicator", value,     value,     0,  y, n, y, D, n, kLength},
    {69,  71,  "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {72,  74,  "indicator",       value,     value,     0,  y, n, y, P, y, kThreeLengths},
    {75,  75,  "indicator",       value,     value,     0,  y, n, y, P, y, kFourLengths},
    {76,  78,  "indicator",       value,     value,     0,  y, n, y, P, y, kTwoLengths},
    {79,  79,  "indicator",       value,     value,     0,  y, n, y, P, y, kThreeLengths},
    {80,  86,  "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {87,  88,  "indicator",       value,     value,     0,  y, n, y, P, y, kTwoLengths},
    {89,  89,  "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {90,  90,  "indicator",       value,     value,     0,  y, n, y, P, y, kTwoLengths},
    {91,  92,  "daily indicator", value,     value,     0,  y, n, y, D, n, kTerm},
    {93,  94,  "indicator",       value,     value,     0,  y, n, y, P, y, kSar},
    {95,  95,  "indicator",       value,     value,     0,  y, n, y, P, y, kTwoLengths},
    {96,  96,  "max",             value,     value,     0,  y, n, y, N, y, kVariableList},
    {97,  97,  "min",             value,     value,     0,  y, n, y, N, y, kVariableList},
    {98,  98,  "abs",             value,     value,     0,  y, n, y, N, y, kVariableOrName},
    {99,  99,  "unknown",         line_end,  line_end,  0,  n, n, n, N, n, kNone},
    {100, 111, "variable",        variable,  variable,  0,  n, n, n, N, y, kNone},
    // The scan-list buttons 自選股 and 清除, and 暫存區 (326), make no token.
    {112, 113, "unknown",         line_end,  line_end,  0,  n, n, n, N, y, kNone},
    {114, 114, "comment",         statement, line_end,  0,  n, n, n, N, y, kShortText},
    {115, 115, "sub",             statement, line_end,  0,  n, n, n, N, y, kSubName},
    {116, 116, "end_sub",         statement, line_end,  0,  n, n, n, N, y, kNone},
    {117, 117, "gosub",           statement, line_end,  0,  n, n, n, N, y, kSubName},
    {118, 118, "for",             statement, line_end,  0,  n, n, n, N, y, kVariableAndParams},
    {119, 119, "next",            statement, line_end,  0,  n, n, n, N, y, kNone},
    {120, 120, "power",           arith,     arith,     1,  n, n, n, N, y, kNone},
    {121, 121, "xor",             compare,   compare,   10, n, n, n, N, y, kNone},
    {122, 122, "exit_for",        statement, line_end,  0,  n, n, n, N, y, kNone},
    {123, 123, "exit_sub",        statement, line_end,  0,  n, n, n, N, y, kNone},
    {124, 124, "input_box",       value,     line_end,  0,  y, n, n, N, y, kShortText},
    {125, 125, "outside action",  statement, line_end,  0,  n, n, n, N, y, kSound},
    {126, 126, "outside action",  statement, line_end,  0,  n, n, n, N, y, kProgram},
    {127, 127, "outside action",  statement, line_end,  0,  n, n, n, N, y, kTextParams},
    {128, 128, "function",        value,     line_end,  0,  y, n, n, N, y, kReadFile},
    {129, 129, "delete_file",     statement, line_end,  0,  n, n, n, N, y, kFileParams},
    {130, 131, "variable term",   value,     value,     0,  y, n, y, N, y, kVariableOrName},
    {132, 137, "function",        value,     line_end,  0,  y, n, n, N, y, kVariableOrName},
    {138, 138, "function",        value,     line_end,  0,  y, n, n, N, y, kClock},
    {139, 139, "function",        value,     line_end,  0,  y, n, n, N, y, kTextParams},
    {140, 149, "array",           array,     array,     0,  n, n, n, N, y, kNone},
    {150, 154, "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {155, 155, "indicator",       value,     value,     0,  y, n, y, P, y, kTerm},
    {156, 156, "concentration",   value,     value,     0,  y, n, y, D, n, kConcentration},
    {157, 157, "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {158, 158, "daily indicator", value,     value,     0,  y, n, y, D, n, kLength},
    {159, 161, "indicator",       value,     value,     0,  y, n, y, P, n, kTerm},
    {162, 163, "bar value",       value,     value,     0,  y, n, y, N, n, kTerm},
    {164, 164, "indicator",       value,     value,     0,  y, n, y, P, n, kBarDistance},
    {165, 165, "bar value",       value,     value,     0,  y, n, y, N, y, kTerm},
    {166, 168, "bar value",       value,     value,     0,  y, n, y, N, n, kTerm},
    {169, 169, "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {170, 171, "daily indicator", value,     value,     0,  y, n, y, D, y, kTerm},
    {172, 173, "indicator",       value,     value,     0,  y, n, y, P, y, kThreeLengths},
    {174, 174, "daily indicator", value,     value,     0,  y, n, y, D, n, kTerm},
    {175, 176, "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {177, 177, "bar value",       value,     value,     0,  y, n, y, N, y, kTerm},
    {178, 178, "indicator",       value,     value,     0,  y, n, y, P, y, kTerm},
    {179, 179, "daily indicator", value,     value,     0,  y, n, y, D, n, kTerm},
    {180, 181, "indicator",       value,     value,     0,  y, n, y, P, y, kTerm},
    {182, 183, "daily indicator", value,     value,     0,  y, n, y, D, n, kLength},
    {184, 184, "indicator",       value,     value,     0,  y, n, y, P, n, kTerm},
    {185, 185, "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    {186, 186, "daily indicator", value,     value,     0,  y, n, y, D, n, kTerm},
    {187, 187, "indicator",       value,     value,     0,  y, n, y, P, n, kRankedRange},
    {188, 188, "indicator",       value,     value,     0,  y, n, y, P, y, kLength},
    // The radar's line check refuses 189 that its evaluator would value.
    {189, 189, "indicator",       value,     line_end,  0,  y, n, y, N, y, kTerm},
    {190, 190, "load_array",      statement, statement, 0,  y, n, y, P, y, kLoadArray},
    {191, 191, "array_cell",      value,     value,     0,  y, n, y, N, y, kArrayCell},
    {192, 192, "array_sort",      value,     value,     0,  y, n, y, N, y, kArraySort},
    {193, 193, "array_arith",     value,     value,     0,  y, n, y, N, y, kArrayArith},
    {194, 194, "array_sum",       value,     value,     0,  y, n, y, N, y, kArrayRange},
    {195, 195, "array_shift",     value,     value,     0,  y, n, y, N, y, kArrayShift},
    {196, 196, "array_rank",      value,     value,     0,  y, n, y, N, y, kArrayRange},
    {197, 197, "array_fill",      value,     value,     0,  y, n, y, N, y, kArrayRangeValue},
    {198, 198, "array_cross",     value,     value,     0,  y, n, y, N, y, kArrayCross},
    // The radar reads other fields (fields_of).
    {199, 199, "array_divergence", value,    value,     0,  y, n, y, N, y, kArrayDivergence},
    {200, 200, "array_turns",     value,     value,     0,  y, n, y, N, y, kArrayTurns},
    {201, 201, "support_lines",   value,     value,     0,  y, n, y, P, n, kSupportLines},
    {202, 202, "blocks",          value,     value,     0,  y, n, y, P, y, kBlocks},
    {203, 203, "fundamental",     value,     value,     0,  y, n, y, N, n, kTerm},
    {204, 204, "fundamental",     value,     value,     0,  y, n, y, N, n, kFundamentalName},
    {205, 205, "indicator",       value,     value,     0,  y, n, y, P, n, kTerm},
    {206, 206, "daily indicator", value,     value,     0,  y, n, y, D, n, kTerm},
    {207, 208, "indicator",       value,     value,     0,  y, n, y, P, y, kEmaLength},
    {209, 209, "indicator",       value,     value,     0,  y, n, y, P, y, kMoneyFlow},
    // A drawing statement of the strategy; the radar values it as a term.
    {210, 210, "straight_line",   statement, value,     0,  n, n, y, P, y, kDrawingTerm},
    {211, 211, "drawing",         statement, line_end,  0,  n, n, n, N, n, kTextParams},
    {212, 212, "drawing",         statement, line_end,  0,  n, n, n, N, y, kTextParams},
    {213, 214, "drawing",         statement, line_end,  0,  n, n, n, N, n, kTextParams},
    {215, 215, "drawing",         statement, line_end,  0,  n, n, n, N, y, kLongParams},
    {216, 216, "function",        value,     line_end,  0,  y, n, n, N, y, kFileParams},
    {217, 218, "function",        value,     line_end,  0,  y, n, n, N, y, kNamedOffset},
    {219, 219, "drawing",         statement, line_end,  0,  n, n, n, N, y, kTextParams},
    {220, 220, "drawing",         statement, line_end,  0,  n, n, n, N, n, kLongParams},
    {221, 221, "drawing",         statement, line_end,  0,  n, n, n, N, y, kPaneTitle},
    {222, 222, "drawing",         statement, line_end,  0,  n, n, n, N, n, kLongParams},
    {223, 223, "text_literal",    variable,  line_end,  0,  n, n, n, N, y, kMarkedText},
    {224, 224, "len",             value,     line_end,  0,  y, n, n, N, y, kTextVariable},
    {225, 227, "text function",   value,     line_end,  0,  n, y, n, N, y, kLongParams},
    {228, 228, "instr",           value,     line_end,  0,  y, n, n, N, y, kLongParams},
    {229, 229, "text function",   value,     line_end,  0,  n, y, n, N, y, kTextVariable},
    {230, 231, "text function",   value,     line_end,  0,  n, y, n, N, y, kArgument},
    {232, 232, "cnum",            value,     line_end,  0,  y, n, n, N, y, kArgument},
    {233, 233, "key and delay",   statement, line_end,  0,  n, n, n, N, n, kLongParams},
    {234, 234, "key and delay",   statement, line_end,  0,  n, n, n, N, n, kArgument},
    {235, 237, "bar value",       value,     line_end,  0,  y, n, n, N, y, kNamedOffset},
    {238, 238, "bar_counter",     variable,  line_end,  0,  y, n, n, N, n, kLongParams},
    {239, 239, "bar value",       value,     line_end,  0,  y, n, n, N, n, kParams},
    {240, 240, "bar value",       value,     line_end,  0,  y, n, n, N, y, kLongParams},
    {241, 241, "set_array_cell",  statement, line_end,  0,  n, n, n, N, y, kSetCell},
    {242, 242, "position",        value,     line_end,  0,  y, n, n, N, y, kPosition},
    {243, 243, "colour",          statement, line_end,  0,  n, n, n, N, n, kLongParams},
    {244, 244, "colour",          statement, line_end,  0,  n, n, n, N, n, kColour},
    {245, 245, "colour",          statement, line_end,  0,  n, n, n, N, y, kTextParams},
    {246, 246, "cross state",     value,     line_end,  0,  y, n, n, N, y, kTwoLengths},
    {247, 247, "cross state",     value,     line_end,  0,  y, n, n, N, y, kLength},
    {248, 248, "cross state",     value,     line_end,  0,  y, n, n, N, y, kThreeLengths},
    {249, 249, "cross state",     value,     line_end,  0,  y, n, n, N, y, kTwoLengths},
    {250, 250, "trade_signal",    statement, line_end,  0,  n, n, n, N, y, kShortParams},
    {251, 251, "indicator",       value,     line_end,  0,  y, n, n, N, y, kEmaLength},
    {252, 252, "kd_j",            value,     value,     0,  y, n, y, P, y, kLength},
    {253, 253, "function",        value,     line_end,  0,  y, n, n, N, y, kThreeLengths},
    {254, 254, "function",        value,     line_end,  0,  y, n, n, N, n, kSystemParameter},
    {255, 255, "function",        value,     line_end,  0,  y, n, n, N, n, kParams},
    {256, 256, "function",        value,     line_end,  0,  y, n, n, N, y, kHistoryQuote},
    {257, 257, "function",        value,     line_end,  0,  y, n, n, N, n, kNamedOffset},
    {258, 259, "output",          statement, line_end,  0,  n, n, n, N, y, kTextParams},
    {260, 260, "history_variable", value,    line_end,  0,  y, n, n, N, y, kHistoryVariable},
    {261, 261, "array_mean",      value,     line_end,  0,  y, n, n, N, y, kArrayRangeValue},
    {262, 262, "dmi_adxr",        value,     line_end,  0,  y, n, n, N, y, kLength},
    {263, 263, "array_ema",       value,     line_end,  0,  y, n, n, N, y, kArrayRangeValue},
    {264, 264, "array_std_dev",   value,     line_end,  0,  y, n, n, N, y, kArrayRangeValue},
    {265, 265, "row_info",        statement, line_end,  0,  n, n, n, N, n, kTextParams},
    {266, 266, "trigger",         value,     line_end,  0,  y, n, n, N, n, kTextParams},
    {267, 268, "message and order", statement, line_end, 0, n, n, n, N, n, kLongParams},
    {269, 269, "function",        value,     line_end,  0,  y, n, n, N, n, kShortParams},
    {270, 270, "custom_variable", variable,  line_end,  0,  n, n, n, N, y, kCustomName},
    {271, 271, "function",        value,     line_end,  0,  y, n, n, N, n, kParams},
    {272, 272, "function",        value,     line_end,  0,  y, n, n, N, n, kTextParams},
    {273, 273, "function",        value,     line_end,  0,  y, n, n, N, n, kIndicatorLine},
    {274, 274, "stock_code",      value,     line_end,  0,  n, n, n, N, y, kNone},
    {275, 275, "stock_name",      value,     line_end,  0,  n, n, n, N, y, kNone},
    {276, 276, "market",          value,     line_end,  0,  n, n, n, N, y, kNone},
    {277, 277, "row_message",     statement, line_end,  0,  n, n, n, N, n, kTextParams},
    {278, 279, "function",        value,     line_end,  0,  y, n, n, N, y, kParams},
    {280, 280, "function",        value,     line_end,  0,  y, n, n, N, y, kWave},
    {281, 299, "unknown",         line_end,  line_end,  0,  n, n, n, N, n, kNone},
    {300, 309, "text_variable",   variable,  line_end,  0,  n, n, n, N, y, kNone},
    {310, 311, "unknown",         line_end,  line_end,  0,  n, n, n, N, n, kNone},
    {312, 325, "variable",        variable,  line_end,  0,  n, n, n, N, y, kNone},
    {326, 326, "unknown",         line_end,  line_end,  0,  n, n, n, N, y, kNone},
    {327, 327, "indicator",       value,     value,     0,  y, n, y, P, y, kFourLengths},
};
// clang-format on

// Exceptions to the period letters. 054 carries none (its investor's name
// stands at character 4) but a run counts it as a use of period "A", and the
// shift passes its name over (character 5 is no single-byte letter). Neither
// use takes these codes, though their layouts hold a period field; their
// values read no bar series, so a run in any period gives what the day
// period gives and nothing is lost by not building that period:
//   162 the screening date; 163, 165-168 the side results of the last range or
//   rank scan; 177 the last crossing's direction; 189 Rnd; 203 the capital;
//   204 the monthly revenue, whose character 4 counts reports back; 210 a
//   drawing statement, whose "/" list starts at character 4 (the radar reads
//   it as a term of its own periods, radar_period).
// 201 (support lines) has no strategy value (it is 0): the shift leaves its
// letter alone, while a run still builds the period it names.
constexpr int kNoPeriodUse[] = {162, 163, 165, 166, 167, 168, 177, 189, 203, 204, 210};
constexpr int kLoadedNotShifted = 201;
constexpr int kInvestorNet = 54;
constexpr int kRangeTerms[] = {150, 151, 152, 153, 154, 157, 158, 169, 182, 183, 188};

bool listed(std::span<const int> codes, int c) {
    for (int x : codes)
        if (x == c) return true;
    return false;
}

constexpr CodeRow kUnknown{-1, -1, "unknown", line_end, line_end, 0, n, n, n, N, n, kNone};

constexpr bool rows_cover_all_codes() {
    int next = 0;
    for (const CodeRow& r : kRows) {
        if (r.first != next || r.last < r.first) return false;
        next = r.last + 1;
    }
    return next == code::last_code + 1;
}
static_assert(rows_cover_all_codes(), "the rows must cover 0..327 in order, without gaps");

// Row index by code.
constexpr auto kIndex = [] {
    std::array<std::uint8_t, code::last_code + 1> index{};
    for (std::size_t r = 0; r < std::size(kRows); ++r)
        for (int c = kRows[r].first; c <= kRows[r].last; ++c)
            index[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(r);
    return index;
}();
static_assert(std::size(kRows) < 256);

}  // namespace

const CodeRow& code_row(int c) {
    if (c < 0 || c > code::last_code) return kUnknown;
    return kRows[kIndex[static_cast<std::size_t>(c)]];
}

std::span<const CodeRow> code_rows() { return kRows; }

std::span<const FieldSpec> fields_of(int c, Language lang) {
    if (lang == Language::radar) {
        switch (c) {
        case code::show: return kRadarShow;
        case 60:
        case 207:
        case 208: return kRadarAverage;
        case 61: return kTwoLengths;  // the EMA mark "E" ends the token
        case code::array_divergence: return kRadarArrayDivergence;
        case 210: return kLength;  // the radar values the DX of its length
        case 327: return kRadarTangle;
        default: break;
        }
    }
    return code_row(c).fields;
}

bool carries_period(int c) {
    for (const FieldSpec& f : code_row(c).fields)
        if (std::string_view(f.name) == field::period.name || std::string_view(f.name) == field::history_period.name)
            return true;
    return false;
}

bool loads_period(int c) { return c == kInvestorNet || (carries_period(c) && !listed(kNoPeriodUse, c)); }

bool shifts_period(int c) { return c != kLoadedNotShifted && loads_period(c); }

bool is_range_term(int c) { return listed(kRangeTerms, c); }

int token_code(std::string_view token) {
    if (token.size() < 3) return -1;
    int c = 0;
    for (int i = 0; i < 3; ++i) {
        if (token[i] < '0' || token[i] > '9') return -1;
        c = c * 10 + (token[i] - '0');
    }
    return c;
}

std::string read_field(std::string_view token, const FieldSpec& f) {
    return common::mid_chars(token, f.pos, f.width == kRest ? common::kToEnd : f.width);
}

bool Token::has(const FieldSpec& f, Language lang) const {
    for (const FieldSpec& g : fields_of(code_, lang))
        if (g.pos == f.pos && g.width == f.width && std::string_view(g.name) == f.name) return true;
    return false;
}

}  // namespace script
