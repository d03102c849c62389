#pragma once
// The statement builders of the palette: a palette button, an editor key or
// the re-edit command names a token code; the builder of its range asks for
// the code's parameters through the code's modal dialog, checks them, makes
// the token text (what the line stores) and its display text (what the
// program area shows) and inserts the token after the editor's cursor.
//
//   build_token_lo   codes 000..099: operators, keywords, literals, data
//                    items and indicator values (build_lo_token, below)
//   build_token_mid  codes 100..199 (variables, blocks, series functions)
//   build_token_hi   codes 200 and up (statements with their own dialogs)
//
// The parameter dialogs belong to the statement and indicator dialog
// windows; a builder shows them by name through the dialog variables
// (common::dialog_vars()). A dialog that is not registered counts as
// cancelled. Every refusal is a message box with OK only and the title
// "錯誤"; after a cancel or a refusal nothing is inserted and the line stays
// as it was.

#include <functional>
#include <optional>
#include <string>

#include "strategy/editor/strategy_program_editor.h"
#include "strategy/editor/program_state.h"

namespace strategy {

// The answer of one builder.
struct BuilderResult {
    std::string token = {};    // the token as stored: code first, then its fields
    std::string display = {};  // the token as the program area shows it
    int cancel = 0;            // -1: nothing is inserted
};

// The dialogs the builders of codes 000..099 show.
inline constexpr const char* kInputDialog = "F_inputA1";        // one line of text
inline constexpr const char* kVarDialog = "F_inputA2";          // one variable
inline constexpr const char* kPrintDialog = "F_inputA3";        // value and text of Print
inline constexpr const char* kDataItemDialog = "F_inputA4";     // bar offset and period
inline constexpr const char* kInstitutionDialog = "F_inputA6";  // investor group and days
inline constexpr const char* kIndicatorDialog = "F_inputA7";    // bar offset, period, parameters
inline constexpr const char* kRoundDialog = "F_inputA9";        // variable and decimals
inline constexpr const char* kShowDialog = "F_inputB27";        // marker, side and colour
inline constexpr const char* kVarsDialog = "F_inputA5";         // several variables
inline constexpr const char* kSarDialog = "F_inputA8";          // bar offset, period, SAR factors

// What a builder reads of the program: its custom-variable names and the
// captions of the variable buttons.
struct BuildContext {
    const Program& program;
    const VarNames& names;
};

// The token of a code 000..099 from its dialog's answers (messages shown,
// nothing inserted). A code without a builder here gives a cancelled result.
BuilderResult build_lo_token(int code, const BuildContext& cx);

// The token of a code 200 and up: the variable buttons 300..309 and
// 312..325 give the code alone with their caption ("S1$", the numeric
// variable's name). A code without a statement gives a cancelled result.
BuilderResult build_hi_token(int code, const BuildContext& cx);

// The dialogs of the array statements.
inline constexpr const char* kArrayCellDialog = "F_inputA14";        // 191 陣列值
inline constexpr const char* kArraySortDialog = "F_inputA15";        // 192 陣列排序
inline constexpr const char* kArrayArithmeticDialog = "F_inputA16";  // 193 陣列運算
inline constexpr const char* kArraySumDialog = "F_inputA17";         // 194 陣列區間加總
inline constexpr const char* kArrayShiftDialog = "F_inputA18";       // 195 陣列平移
inline constexpr const char* kArrayLevelDialog = "F_inputA19";       // 196 陣列位階
inline constexpr const char* kArrayFillDialog = "F_inputA20";        // 197 陣列填值
inline constexpr const char* kArrayCrossDialog = "F_inputA21";       // 198 陣列交叉
inline constexpr const char* kArrayDivergenceDialog = "F_inputA22";  // 199 陣列背離
inline constexpr const char* kArrayHighsLowsDialog = "F_inputA23";   // 200 陣列高低點
inline constexpr const char* kArrayCellFillDialog = "F_input52";     // 241 陣列單格填值
inline constexpr const char* kArrayStatisticDialog = "F_input62";    // 261, 263, 264

// The dialogs of the statements 201..234.
inline constexpr const char* kSupportLineDialog = "F_inputA24";     // 201 支撐壓力線
inline constexpr const char* kConsolidationDialog = "F_inputA25";   // 202 盤整區塊
inline constexpr const char* kRevenueDialog = "F_inputA26";         // 204 月營收
inline constexpr const char* kMoneyFlowDialog = "F_inputA28";       // 209 MFI
inline constexpr const char* kStraightLineDialog = "F_inputA34";    // 210 直線
inline constexpr const char* kRectangleDialog = "F_inputA35";       // 211 矩形
inline constexpr const char* kStepLineDialog = "F_inputA36";        // 212 階梯線
inline constexpr const char* kCircleDialog = "F_inputA37";          // 213 圓形
inline constexpr const char* kEllipseDialog = "F_inputA38";         // 214 橢圓形
inline constexpr const char* kTextDialog = "F_inputA39";            // 215 顯示文字
inline constexpr const char* kColumnDialog = "F_inputA42";          // 219 柱狀
inline constexpr const char* kInfoDialog = "F_inputA43";            // 220 顯示資訊
inline constexpr const char* kCustomIndicatorDialog = "F_input44";  // 221 自訂技術指標
inline constexpr const char* kSystemIndicatorDialog = "F_input45";  // 222 設定系統指標
inline constexpr const char* kLeftRightDialog = "F_input46";        // 225 Left, 226 Right
inline constexpr const char* kMidDialog = "F_input47";              // 227 Mid
inline constexpr const char* kInstrDialog = "F_input48";            // 228 Instr
inline constexpr const char* kHotKeyDialog = "F_input49";           // 233 輸出熱鍵
inline constexpr const char* kOneValueDialog = "F_input50";         // 230..232, 234

inline constexpr const char* kCounterDialog = "F_input51";       // 238 單K計數器, 240 K線序號
inline constexpr const char* kPositionDialog = "F_input54";      // 242 目前部位
inline constexpr const char* kCandleColourDialog = "F_input55";  // 243 K線顏色
inline constexpr const char* kBackgroundDialog = "F_input56";    // 244 背景顏色
inline constexpr const char* kSystemParamDialog = "F_input57";   // 254 系統參數
inline constexpr const char* kHistoryQuoteDialog = "F_input58";  // 256 歷史K線行情
inline constexpr const char* kWriteFileDialog = "F_inputA31";    // 245 輸出文字檔
inline constexpr const char* kTradeSignalDialog = "F_inputA41";  // 250 操作訊號

// The dialogs of the statements 258..280 and 327.
inline constexpr const char* kDebugDialog = "F_input59";            // 258 Debug
inline constexpr const char* kCommandFileDialog = "F_input60";      // 259 輸出命令檔
inline constexpr const char* kHistoryVariableDialog = "F_input61";  // 260 歷史變數
inline constexpr const char* kRowInfoDialog = "F_input63";          // 265 顯示橫排資訊
inline constexpr const char* kTriggerDialog = "F_input64";          // 266 條件觸發
inline constexpr const char* kSmsDialog = "F_input65";              // 267 發送簡訊
inline constexpr const char* kOrderDialog = "F_input66";            // 268 下單
inline constexpr const char* kDailyQuoteDialog = "F_input67";       // 269 日行情
inline constexpr const char* kCustomVariableDialog = "F_input68";   // 270 自訂變數
inline constexpr const char* kLinkedInfoDialog = "F_input69";       // 272 引入資訊
inline constexpr const char* kIndicatorLineDialog = "F_input71";    // 273 技術線
inline constexpr const char* kMessageDialog = "F_input72";          // 277 顯示訊息
inline constexpr const char* kWaveDialog = "F_inputA44";            // 280 前?波高低點
inline constexpr const char* kTangleDialog = "F_inputA45";          // 327 均線糾結%

// Whether the code is a statement 258..280 or 327, and its token from its
// dialog's answers (messages shown, nothing inserted); 261, 263 and 264 are
// array statements.
bool is_output_code(int code);
BuilderResult build_output_token(int code, const BuildContext& cx);

// The token of a statement 235..257 (241 is an array statement) from its
// dialog's answers (messages shown, nothing inserted); cancelled for the
// other codes.
BuilderResult build_bar_signal_token(int code, const BuildContext& cx);

// The token of a statement 201..234 from its dialog's answers (messages
// shown, nothing inserted); cancelled for the other codes.
BuilderResult build_statement_token(int code, const BuildContext& cx);

// Whether the code is an array statement (191..200, 241, 261, 263, 264).
bool is_array_code(int code);
// The token of an array statement from its dialog's answers; cancelled when
// the dialog was.
BuilderResult build_array_token(int code, const BuildContext& cx);

// The dialogs of the codes 100..190.
inline constexpr const char* kForDialog = "F_inputA29";          // 118 For
inline constexpr const char* kSoundDialog = "F_input70";         // 125 播放聲音
inline constexpr const char* kTimeDialog = "F_inputA30";         // 138 目前時間
inline constexpr const char* kReadFileDialog = "F_inputA32";     // 128 讀出檔案
inline constexpr const char* kFindDataDialog = "F_inputA33";     // 139 尋找資料
inline constexpr const char* kStepDialog = "F_inputA11";         // 156 成交集中指數
inline constexpr const char* kDistanceDialog = "F_inputA12";     // 164 K線距離
inline constexpr const char* kRangeSortDialog = "F_inputA13";    // 187 區間條件排序
inline constexpr const char* kLoadArrayDialog = "F_input53";     // 190 載入陣列
inline constexpr const char* kStockListDialog = "F_save_stock";  // 112 自選股

// The token of a code 100..149: the variable and array buttons, the block
// keywords, comments, sounds, files, the math and time functions (messages
// shown, nothing inserted). Cancelled for the scan-list codes 112 and 113,
// which make no token (TokenBuilders acts on them).
BuilderResult build_block_token(int code, const BuildContext& cx);

// The token of a code 150..190: the series, divergence, bar-flag, pattern
// and constant functions, the range sort condition and the array load
// (messages shown, nothing inserted; the load refuses MACD lengths that its
// run could not seed, with the palette's "參數不可大於N!!").
BuilderResult build_series_token(int code, const BuildContext& cx);

// The token of a code 100..199.
BuilderResult build_mid_token(int code, const BuildContext& cx);

// The scan-list codes: 自選股 picks a stock-list file as the scan's list,
// 清除 empties the list so that the whole universe is scanned.
inline constexpr int kPickScanListCode = 112;
inline constexpr int kClearScanListCode = 113;

// The scan universe's name that code 326 (暫存區) puts in T_include.
inline constexpr const char* kScratchListName = "股票暫存區";
inline constexpr int kScratchListCode = 326;

class TokenBuilders {
public:
    TokenBuilders(ProgramState& state, ProgramEditor& editor) : s_(state), editor_(editor) {}

    int building_flag = 0;  // -1 while a builder runs

    // The scan's stock list (T_include) takes the named list ("" for none:
    // the whole universe) and is loaded; code 326 asks for kScratchListName,
    // 112 for the picked file's name, 113 for "". Unset: nothing happens.
    std::function<void(const std::string& include_name)> load_include_list;

    // Sends the code to the builder of its range.
    void build(int code);
    void build_token_lo(int code);
    // Codes 100..199; 112 and 113 insert nothing and set the scan's list
    // (a file picked in kStockListDialog, or none).
    void build_token_mid(int code);
    // Codes 200 and up; 326 inserts nothing and loads the scratch list as
    // the scan's universe.
    void build_token_hi(int code);

private:
    ProgramState& s_;
    ProgramEditor& editor_;

    // The file picked as the scan's list, by its name; nothing when cancelled.
    static std::optional<std::string> pick_scan_list();
    // A line of kMaxLineTokens tokens is refused before any dialog (message shown).
    bool line_is_full() const;
    // The insertion step: the result's token after the cursor, unless cancelled.
    void finish(const BuilderResult& r);
};

}  // namespace strategy
