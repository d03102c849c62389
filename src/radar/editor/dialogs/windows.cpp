#include "radar/editor/dialogs/bar_dialogs.h"
#include "radar/editor/dialogs/command_chooser.h"
#include "radar/editor/dialogs/flow_dialogs.h"
#include "radar/editor/dialogs/price_dialogs.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "radar/editor/dialogs/range_sort_dialog.h"
#include "radar/editor/dialogs/value_dialogs.h"
#include "radar/editor/dialogs/f_array_input.h"
#include "radar/editor/dialogs/f_input14.h"
#include "radar/editor/dialogs/f_input15.h"
#include "radar/editor/dialogs/f_input16.h"
#include "radar/editor/dialogs/f_input17.h"
#include "radar/editor/dialogs/f_input18.h"
#include "radar/editor/dialogs/f_input19.h"
#include "radar/editor/dialogs/f_input20.h"
#include "radar/editor/dialogs/f_input21.h"
#include "radar/editor/dialogs/f_input22.h"
#include "radar/editor/dialogs/f_input23.h"
#include "radar/editor/dialogs/f_save_pattern3.h"
#include "radar/editor/dialogs/f_save_pattern4.h"
#include "radar/editor/dialogs/f_save_pattern5.h"
#include "script/editor/signal_mark_dialogs.h"
#include "script/editor/dialog_entry.h"
#include "radar/editor/dialogs/f_input73.h"

namespace radar::dialogs {

namespace {

template <class F>
void add(const char* name) {
    ui::register_form<F>(name);
}

// Every dialog the radar's palette opens, by name: the heading the user sees
// (or the statement it belongs to, numbered as its token) and what it asks.
// The Show statement's mark dialog is the radar's variant of the shared one.
// Registration runs down this table.
const DialogEntry kRadarDialogs[] = {
    {"F_input1", "輸入", "a typed value", &add<F_input1>},
    {"F_input2", "變數名稱", "one variable by name", &add<F_input2>},
    {"F_input3", "輸入", "a text and one variable by name, or 股票代號", &add<F_input3>},
    {"F_input4", "輸入", "where a data item is taken: bars ago and the period", &add<F_input4>},
    {"F_input5", "輸入", "any number of variables: ticked boxes", &add<F_input5>},
    {"F_input6", "天數", "外資 or 投信 and a number of days or a variable", &add<F_input6>},
    {"F_input7", "輸入", "an indicator's bars ago, period and up to four parameters", &add<F_input7>},
    {"F_input8", "輸入", "the parabolic SAR's bars ago, period, 參考日數, 調整係數 and 最大值", &add<F_input8>},
    {"F_input9", "小數", "one variable by name and 0-4 decimals", &add<F_input9>},
    {"F_input10", "輸入", "the command a letter key of the radar's program editor inserts", &add<F_input10>},
    {"F_input11", "價位", "a price level, 上10檔 .. 平盤 .. 下10檔", &add<F_input11>},
    {"F_input12", "K線距離", "日/週/月 and the two variables whose dates are measured", &add<F_input12>},
    {"F_input13", "區間條件排序", "ranking stocks by a condition over a range of bars", &add<F_input13>},
    {"F_input24", "支撐壓力線", "日線 or 週線 and which support/resistance lines (短線, 中線, 長線)", &add<F_input24>},
    {"F_input25", "盤整區塊", "the greatest distance and least width of a consolidation block", &add<F_input25>},
    {"F_input26", "月營收", "how many months back and which revenue series", &add<F_input26>},
    {"F_input28", "MFI指標", "bars back, period, the money-flow variant and the bar count", &add<F_input28>},
    {"F_array_input", "載入資料陣列選項", "which series of which bar period is loaded into an array (190)",
     &add<F_array_input>},
    {"F_input73", "均線糾結%", "the date, bar period and up to four moving-average lengths", &add<F_input73>},
    {"F_input14", "陣列值", "an array and the cell read (191)", &add<F_input14>},
    {"F_input15", "陣列排序", "an array, a range, descending or ascending, and where the positions go (192)",
     &add<F_input15>},
    {"F_input16", "陣列運算",
     "an array, a range, an operator and its operand, a number, variable or second array (193)", &add<F_input16>},
    {"F_input17", "陣列區間加總", "an array and the range of cells summed (194)", &add<F_input17>},
    {"F_input18", "陣列平移", "an array, left or right, the distance and the value for the vacated cells (195)",
     &add<F_input18>},
    {"F_input19", "陣列位階", "an array and the cells compared (196)", &add<F_input19>},
    {"F_input20", "陣列填值", "an array, the value and the range of cells it goes into (197)", &add<F_input20>},
    {"F_input21", "陣列交叉", "arrays A and B and the value of each kind of cross (198)", &add<F_input21>},
    {"F_input22", "陣列背離", "arrays A and B, the least and greatest gap and the value of each divergence (199)",
     &add<F_input22>},
    {"F_input23", "陣列高低點", "an array, the cells searched, the level and where the places go (200)",
     &add<F_input23>},
    {"F_save_pattern3", "檔案管理", "the screening program file (.rda) to open or save", &add<F_save_pattern3>},
    {"F_save_pattern4", "儲存檔案", "the text file (.txt) to write", &add<F_save_pattern4>},
    {"F_save_pattern5", "開啟檔案", "the text file (.txt) to read", &add<F_save_pattern5>},
    {"F_input27", "訊號標記", "the Show statement's signal mark: side, colour and a typed symbol",
     &add<script::editor::F_input27>},
};

}  // namespace

std::span<const DialogEntry> radar_dialogs() { return kRadarDialogs; }

// Registering again replaces any window registered under these names.
void register_radar_dialogs() {
    for (const DialogEntry& d : kRadarDialogs) d.add(d.name);
}

}  // namespace radar::dialogs
