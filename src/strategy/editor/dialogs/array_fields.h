#pragma once
// The array and drawing dialogs' frame and field reads, shared by both languages' editors
// (script/editor/array_fields.h), under the strategy editor's names.

#include "script/editor/array_fields.h"
#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

using script::editor::array_answer;
using script::editor::ArrayDialog;
using script::editor::ArrayRowsDialog;
using script::editor::caption_at;
using script::editor::colour_answer;
using script::editor::field_at;
using script::editor::FieldChecks;
using script::editor::FieldRead;
using script::editor::from_at;
using script::editor::kArrayCount;
using script::editor::kCodeRangeMessage;
using script::editor::kFieldErrorMessage;
using script::editor::kLowestFourCharacterField;
using script::editor::kLowestThreeCharacterField;
using script::editor::kLowestWhole;
using script::editor::kPositionRangeMessage;
using script::editor::kValueFieldWidth;
using script::editor::kVarCodeBase;
using script::editor::kVarValueBase;
using script::editor::pick_button_colour;
using script::editor::read_position;
using script::editor::read_result_code;
using script::editor::read_signed_position;
using script::editor::read_value;
using script::editor::read_value_field;
using script::editor::read_whole_field;
using script::editor::tilde_at;
using script::editor::to_at;
using script::editor::WholeField;

}  // namespace strategy::dialogs
