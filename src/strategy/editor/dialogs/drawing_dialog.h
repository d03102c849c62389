#pragma once
// The drawing statements' dialog frame, shared by both languages' editors
// (script/editor/drawing_dialog.h), under the strategy editor's names.

#include "script/editor/drawing_dialog.h"
#include "strategy/editor/dialogs/array_fields.h"

namespace strategy::dialogs {

using script::editor::all_pass;
using script::editor::dlg_param;
using script::editor::drawing_names;
using script::editor::DrawingDialog;
using script::editor::FieldCheck;
using script::editor::first_char;
using script::editor::flag_of;
using script::editor::free_text_check;
using script::editor::kMaxNameEntries;
using script::editor::kRadianNote;
using script::editor::kRelativeBarNote;

}  // namespace strategy::dialogs
