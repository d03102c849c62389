#pragma once
// F_input46: Left and Right, the first or last N characters of a string
// variable: 變數 (Cb1) and 擷取 N (Cb3) 個字. Answers dlg_result (300..309)
// and dlg_params(1) (the count); see StringFunctionDialog.

#include "strategy/editor/dialogs/string_function_dialog.h"

namespace strategy::dialogs {

class F_input46 : public StringFunctionDialog {
public:
    F_input46() : StringFunctionDialog("F_input46", false) {}
};

}  // namespace strategy::dialogs
