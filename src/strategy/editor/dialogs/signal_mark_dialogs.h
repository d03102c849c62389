#pragma once
// The signal mark dialogs of the Show statement, shared by both languages' editors
// (script/editor/signal_mark_dialogs.h), under the strategy editor's names.

#include "script/editor/signal_mark_dialogs.h"
#include "strategy/editor/dialogs/drawing_dialog.h"

namespace strategy::dialogs {

using script::editor::F_input27;
using script::editor::F_inputA27;
using script::editor::F_inputB27;
using script::editor::kEmptySymbolMessage;
using script::editor::kMarkCancelled;
using script::editor::SideColourMarkDialog;
using script::editor::sig_symbols;
using script::editor::SignalMarkDialog;

}  // namespace strategy::dialogs
