#include "strategy/editor/dialogs/windows.h"

#include "strategy/editor/dialogs/f_input52.h"
#include "strategy/editor/dialogs/f_input62.h"
#include "strategy/editor/dialogs/f_inputa14.h"
#include "strategy/editor/dialogs/f_inputa15.h"
#include "strategy/editor/dialogs/f_inputa16.h"
#include "strategy/editor/dialogs/f_inputa17.h"
#include "strategy/editor/dialogs/f_inputa18.h"
#include "strategy/editor/dialogs/f_inputa19.h"
#include "strategy/editor/dialogs/f_inputa20.h"
#include "strategy/editor/dialogs/f_inputa21.h"
#include "strategy/editor/dialogs/f_inputa22.h"
#include "strategy/editor/dialogs/f_inputa23.h"
#include "strategy/editor/dialogs/f_inputa1.h"
#include "strategy/editor/dialogs/f_inputa10.h"
#include "strategy/editor/dialogs/f_inputa2.h"
#include "strategy/editor/dialogs/f_inputa3.h"
#include "strategy/editor/dialogs/f_inputa4.h"
#include "strategy/editor/dialogs/f_inputa5.h"
#include "strategy/editor/dialogs/f_inputa7.h"
#include "strategy/editor/dialogs/f_inputa9.h"
#include "strategy/editor/dialogs/f_inputa29.h"
#include "strategy/editor/dialogs/f_inputa30.h"
#include "strategy/editor/dialogs/f_inputa31.h"
#include "strategy/editor/dialogs/f_inputa32.h"
#include "strategy/editor/dialogs/f_inputa33.h"
#include "strategy/editor/dialogs/f_inputa40.h"
#include "strategy/editor/dialogs/f_save_patterna3.h"
#include "strategy/editor/dialogs/f_save_patterna5.h"
#include "strategy/editor/dialogs/f_ans6.h"
#include "strategy/editor/dialogs/f_input53.h"
#include "strategy/editor/dialogs/f_inputa6.h"
#include "strategy/editor/dialogs/f_inputa8.h"
#include "strategy/editor/dialogs/f_inputa11.h"
#include "strategy/editor/dialogs/f_inputa12.h"
#include "strategy/editor/dialogs/f_inputa13.h"
#include "strategy/editor/dialogs/f_input46.h"
#include "strategy/editor/dialogs/f_input47.h"
#include "strategy/editor/dialogs/f_input48.h"
#include "strategy/editor/dialogs/f_input49.h"
#include "strategy/editor/dialogs/f_input50.h"
#include "strategy/editor/dialogs/f_inputa24.h"
#include "strategy/editor/dialogs/f_inputa25.h"
#include "strategy/editor/dialogs/f_inputa26.h"
#include "strategy/editor/dialogs/f_inputa28.h"
#include "strategy/editor/dialogs/f_input44.h"
#include "strategy/editor/dialogs/f_input45.h"
#include "strategy/editor/dialogs/f_input51.h"
#include "strategy/editor/dialogs/f_input54.h"
#include "strategy/editor/dialogs/f_input57.h"
#include "strategy/editor/dialogs/f_input58.h"
#include "strategy/editor/dialogs/f_input61.h"
#include "strategy/editor/dialogs/f_input64.h"
#include "strategy/editor/dialogs/f_input66.h"
#include "strategy/editor/dialogs/f_input67.h"
#include "strategy/editor/dialogs/f_input68.h"
#include "strategy/editor/dialogs/f_input71.h"
#include "strategy/editor/dialogs/f_inputa41.h"
#include "strategy/editor/dialogs/f_inputa44.h"
#include "strategy/editor/dialogs/signal_mark_dialogs.h"
#include "strategy/editor/dialogs/line_dialogs.h"
#include "strategy/editor/dialogs/circle_dialogs.h"
#include "strategy/editor/dialogs/colour_dialogs.h"
#include "strategy/editor/dialogs/text_dialogs.h"
#include "strategy/editor/dialogs/f_inputa42.h"
#include "strategy/editor/dialogs/info_dialogs.h"
#include "strategy/editor/dialogs/f_input59.h"
#include "strategy/editor/dialogs/f_input60.h"
#include "strategy/editor/dialogs/f_input65.h"
#include "strategy/editor/dialogs/f_input69.h"
#include "strategy/editor/dialogs/f_input70.h"
#include "strategy/editor/dialogs/f_inputa45.h"

namespace strategy::dialogs {

namespace {

template <class F>
void add(const char* name) {
    ui::register_form<F>(name);
}

// Every dialog of this folder by name: the title the user sees above its
// fields (or the statement it belongs to, numbered as its token) and what it
// asks. Registration runs down this table.
const DialogEntry kParameterDialogs[] = {
    {"F_inputA1", "輸入", "one line of text or a number: Goto's line, a number, a text literal", &add<F_inputA1>},
    {"F_inputA2", "輸入", "one variable, from the offered names and the program's custom names", &add<F_inputA2>},
    {"F_inputA3", "Print", "Print's value (股票代號 or a variable) and the text printed with it", &add<F_inputA3>},
    {"F_inputA4", "輸入", "the K-line a data item is taken from: the current one, 前1..前9, Va..Vz or a custom name",
     &add<F_inputA4>},
    {"F_inputA5", "輸入", "several variables at once (Max, Min): ticked boxes", &add<F_inputA5>},
    {"F_inputA7", "輸入", "an indicator function's bar position, period and parameters", &add<F_inputA7>},
    {"F_inputA9", "Round函數設定", "Round's variable and its number of decimals", &add<F_inputA9>},
    {"F_inputA10", "輸入", "the statement a letter key of the program editor inserts", &add<F_inputA10>},
    {"F_inputA14", "陣列值", "an array and the cell read (191)", &add<F_inputA14>},
    {"F_input52", "陣列單格填值", "an array, a cell and the value written into it (241)", &add<F_input52>},
    {"F_inputA20", "陣列填值", "an array, a range of cells and the value they get (197)", &add<F_inputA20>},
    {"F_input62", "陣列均值 / 陣列EMA / 陣列標準差", "an array and the range of cells of a statistic (261, 263, 264)",
     &add<F_input62>},
    {"F_inputA15", "陣列排序", "an array, a range, descending or ascending, and where the former positions go (192)",
     &add<F_inputA15>},
    {"F_inputA16", "陣列運算", "an array, a range, an operator and its operand, a number or a second array (193)",
     &add<F_inputA16>},
    {"F_inputA17", "陣列區間加總", "an array and the range of cells summed (194)", &add<F_inputA17>},
    {"F_inputA18", "陣列平移", "an array, left or right, the distance and the value for the vacated cells (195)",
     &add<F_inputA18>},
    {"F_inputA19", "陣列位階", "an array and the cells compared (196)", &add<F_inputA19>},
    {"F_inputA23", "陣列高低點", "an array, the cells searched, the level and where the places go (200)",
     &add<F_inputA23>},
    {"F_inputA21", "陣列交叉", "arrays A and B and the value of each kind of cross (198)", &add<F_inputA21>},
    {"F_inputA22", "陣列背離", "arrays A and B, the level, the cells and the value of each divergence (199)",
     &add<F_inputA22>},
    {"F_save_patternA3", "檔案管理", "the strategy program (.oda) to open", &add<F_save_patternA3>},
    {"F_save_patternA5", "檔案管理", "the .oda file and the title a strategy program is saved under",
     &add<F_save_patternA5>},
    {"F_inputA40", "複製列", "the range of program lines the editor copies or cuts", &add<F_inputA40>},
    {"F_inputA29", "初始值", "the For loop's variable, start, end and step", &add<F_inputA29>},
    {"F_inputA30", "目前時間選項", "which part of the current date and time a value takes (year, month, minute, ...)",
     &add<F_inputA30>},
    {"F_inputA31", "寫入檔案 / 輸出文字檔", "a text file and the line of data written to it", &add<F_inputA31>},
    {"F_inputA32", "讀出檔案", "a text file and which record is read into which variables", &add<F_inputA32>},
    {"F_inputA33", "尋找資料", "a text file and the data searched for in it", &add<F_inputA33>},
    {"F_input53", "載入資料陣列選項", "which series of which K-line type is loaded into an array", &add<F_input53>},
    {"F_inputA6", "法人區間買賣", "外資 or 投信 and the number of days of their buying and selling", &add<F_inputA6>},
    {"F_inputA8", "SAR回補價 / SAR賣出價", "the K-line, period and parameters of the parabolic SAR price",
     &add<F_inputA8>},
    {"F_inputA11", "成交集中指數", "the price level of the trade-concentration index", &add<F_inputA11>},
    {"F_inputA12", "K線距離", "日/週/月 and the two dates whose distance in K-lines is taken", &add<F_inputA12>},
    {"F_inputA13", "區間條件排序", "ranking stocks by a condition over a range of K-lines", &add<F_inputA13>},
    {"F_ans6", "即時篩選結果", "no question: the floating list of the real-time scan's hits", &add<F_ans6>},
    {"F_input46", "Left / Right", "a string variable and how many characters are taken from its left or right",
     &add<F_input46>},
    {"F_input47", "Mid", "a string variable, the first character and how many are taken", &add<F_input47>},
    {"F_input48", "Instr", "a string variable, where to start and the text searched for", &add<F_input48>},
    {"F_input49", "輸出熱鍵", "the hot key sent: the modifiers and the key", &add<F_input49>},
    {"F_input50", "輸入", "one value of Space, Cstr, Cnum or the time delay", &add<F_input50>},
    {"F_inputA24", "支撐壓力線", "日線 or 週線 and which support/resistance lines (短線, 中線, 長線)",
     &add<F_inputA24>},
    {"F_inputA25", "盤整區塊", "the period, greatest distance and least width of a consolidation block",
     &add<F_inputA25>},
    {"F_inputA26", "月營收", "the month and which monthly revenue figure", &add<F_inputA26>},
    {"F_inputA28", "MFI指標", "the money-flow variant, bar position, period and length", &add<F_inputA28>},
    {"F_input44", "自訂技術指標", "the indicator row and the name of a custom indicator", &add<F_input44>},
    {"F_input45", "設定系統指標", "the indicator row, the system indicator and its parameters", &add<F_input45>},
    {"F_input51", "單K計數器 / K線序號", "a K-line by date and time, or the current one, and where a counter is stored",
     &add<F_input51>},
    {"F_input54", "目前部位", "one item of the strategy's current position", &add<F_input54>},
    {"F_input57", "系統參數", "the number of a system parameter, 1..6", &add<F_input57>},
    {"F_input58", "歷史K線行情", "the target K-line, K-line type and time and which quote item", &add<F_input58>},
    {"F_input61", "歷史變數", "how many K-lines back and which variable", &add<F_input61>},
    {"F_input64", "條件觸發", "one of four trigger conditions and its fields", &add<F_input64>},
    {"F_input66", "下單設定", "the order: product, price, quantity and the other order settings", &add<F_input66>},
    {"F_input67", "日行情", "the target day and which daily quote item", &add<F_input67>},
    {"F_input68", "自訂變數", "the name of a custom variable", &add<F_input68>},
    {"F_input71", "技術線", "the K-line position and which technical line", &add<F_input71>},
    {"F_inputA41", "操作訊號", "the trading signal: its kind, quantity and price", &add<F_inputA41>},
    {"F_inputA44", "前?波高低點", "the K-line type, how many waves back and high or low", &add<F_inputA44>},
    {"F_inputB27", "訊號標記",
     "the strategy platform's signal mark: its side of the bar, colour and symbol from a list", &add<F_inputB27>},
    {"F_input27", "訊號標記", "the screening radar's signal mark: side, colour and a typed symbol", &add<F_input27>},
    {"F_inputA27", "訊號標記", "a signal mark's symbol only (opened by no window)", &add<F_inputA27>},
    {"F_inputA34", "直線設定",
     "a straight line: its two points, whether it runs on past them, width, style, colour and pane (210)",
     &add<F_inputA34>},
    {"F_inputA35", "矩形設定", "a rectangle: two corners, fill, width, style, colour and pane (211)", &add<F_inputA35>},
    {"F_inputA36", "階梯線設定", "a step line: Y at this and the previous bar, width, style, colour and pane (212)",
     &add<F_inputA36>},
    {"F_inputA37", "圓 / 圓弧 / 扇形",
     "a circle, arc or sector: centre, radius, shape, angles, width, style, colour and pane (213)", &add<F_inputA37>},
    {"F_inputA38", "橢圓 / 橢圓弧",
     "an ellipse or elliptic arc: centre, radius, axis ratio, angles, width, style, colour and pane (214)",
     &add<F_inputA38>},
    {"F_input55", "K線顏色設定", "the colours of the K-line bars (243)", &add<F_input55>},
    {"F_input56", "背景顏色設定", "the background colour (244)", &add<F_input56>},
    {"F_inputA39", "顯示文字", "a text drawn on the chart: X and Y, font, the text and its colour (215)",
     &add<F_inputA39>},
    {"F_inputA43", "顯示資訊", "an information row: its values, colour and pane (220)", &add<F_inputA43>},
    {"F_inputA42", "柱狀線設定", "a bar between two Y values: solid or hollow, colour, pane and value display (219)",
     &add<F_inputA42>},
    {"F_input63", "顯示橫排資訊", "a row of information: texts and variables, pane and colour (265)", &add<F_input63>},
    {"F_input72", "輸入", "the message shown: texts and variables (277)", &add<F_input72>},
    {"F_input59", "Debug", "a prompt and the value shown while debugging", &add<F_input59>},
    {"F_input60", "輸出命令檔", "the line format of a command file, its path and how often it is written",
     &add<F_input60>},
    {"F_input65", "發送簡訊", "the mobile number and the text message sent", &add<F_input65>},
    {"F_input69", "引入資訊", "a value another program offers through a data link", &add<F_input69>},
    {"F_input70", "聲音播放設定", "the sound file a statement plays", &add<F_input70>},
    {"F_inputA45", "均線糾結%", "the bar position, period and up to four moving-average lengths", &add<F_inputA45>},
};

}  // namespace

std::span<const DialogEntry> parameter_dialogs() { return kParameterDialogs; }

void register_parameter_dialogs() {
    for (const DialogEntry& d : kParameterDialogs) d.add(d.name);
}

}  // namespace strategy::dialogs
