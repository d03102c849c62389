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

void register_parameter_dialogs() {
    ui::register_form<F_inputA1>("F_inputA1");
    ui::register_form<F_inputA2>("F_inputA2");
    ui::register_form<F_inputA3>("F_inputA3");
    ui::register_form<F_inputA4>("F_inputA4");
    ui::register_form<F_inputA5>("F_inputA5");
    ui::register_form<F_inputA7>("F_inputA7");
    ui::register_form<F_inputA9>("F_inputA9");
    ui::register_form<F_inputA10>("F_inputA10");
    ui::register_form<F_inputA14>("F_inputA14");
    ui::register_form<F_input52>("F_input52");
    ui::register_form<F_inputA20>("F_inputA20");
    ui::register_form<F_input62>("F_input62");
    ui::register_form<F_inputA15>("F_inputA15");
    ui::register_form<F_inputA16>("F_inputA16");
    ui::register_form<F_inputA17>("F_inputA17");
    ui::register_form<F_inputA18>("F_inputA18");
    ui::register_form<F_inputA19>("F_inputA19");
    ui::register_form<F_inputA23>("F_inputA23");
    ui::register_form<F_inputA21>("F_inputA21");
    ui::register_form<F_inputA22>("F_inputA22");
    ui::register_form<F_save_patternA3>("F_save_patternA3");
    ui::register_form<F_save_patternA5>("F_save_patternA5");
    ui::register_form<F_inputA40>("F_inputA40");
    ui::register_form<F_inputA29>("F_inputA29");
    ui::register_form<F_inputA30>("F_inputA30");
    ui::register_form<F_inputA31>("F_inputA31");
    ui::register_form<F_inputA32>("F_inputA32");
    ui::register_form<F_inputA33>("F_inputA33");
    ui::register_form<F_input53>("F_input53");
    ui::register_form<F_inputA6>("F_inputA6");
    ui::register_form<F_inputA8>("F_inputA8");
    ui::register_form<F_inputA11>("F_inputA11");
    ui::register_form<F_inputA12>("F_inputA12");
    ui::register_form<F_inputA13>("F_inputA13");
    ui::register_form<F_ans6>("F_ans6");
    ui::register_form<F_input46>("F_input46");
    ui::register_form<F_input47>("F_input47");
    ui::register_form<F_input48>("F_input48");
    ui::register_form<F_input49>("F_input49");
    ui::register_form<F_input50>("F_input50");
    ui::register_form<F_inputA24>("F_inputA24");
    ui::register_form<F_inputA25>("F_inputA25");
    ui::register_form<F_inputA26>("F_inputA26");
    ui::register_form<F_inputA28>("F_inputA28");
    ui::register_form<F_input44>("F_input44");
    ui::register_form<F_input45>("F_input45");
    ui::register_form<F_input51>("F_input51");
    ui::register_form<F_input54>("F_input54");
    ui::register_form<F_input57>("F_input57");
    ui::register_form<F_input58>("F_input58");
    ui::register_form<F_input61>("F_input61");
    ui::register_form<F_input64>("F_input64");
    ui::register_form<F_input66>("F_input66");
    ui::register_form<F_input67>("F_input67");
    ui::register_form<F_input68>("F_input68");
    ui::register_form<F_input71>("F_input71");
    ui::register_form<F_inputA41>("F_inputA41");
    ui::register_form<F_inputA44>("F_inputA44");
    ui::register_form<F_inputB27>("F_inputB27");
    ui::register_form<F_input27>("F_input27");
    ui::register_form<F_inputA27>("F_inputA27");
    ui::register_form<F_inputA34>("F_inputA34");
    ui::register_form<F_inputA35>("F_inputA35");
    ui::register_form<F_inputA36>("F_inputA36");
    ui::register_form<F_inputA37>("F_inputA37");
    ui::register_form<F_inputA38>("F_inputA38");
    ui::register_form<F_input55>("F_input55");
    ui::register_form<F_input56>("F_input56");
    ui::register_form<F_inputA39>("F_inputA39");
    ui::register_form<F_inputA43>("F_inputA43");
    ui::register_form<F_inputA42>("F_inputA42");
    ui::register_form<F_input63>("F_input63");
    ui::register_form<F_input72>("F_input72");
    ui::register_form<F_input59>("F_input59");
    ui::register_form<F_input60>("F_input60");
    ui::register_form<F_input65>("F_input65");
    ui::register_form<F_input69>("F_input69");
    ui::register_form<F_input70>("F_input70");
    ui::register_form<F_inputA45>("F_inputA45");
}

}  // namespace strategy::dialogs
