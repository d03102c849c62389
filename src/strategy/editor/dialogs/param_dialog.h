#pragma once
// The frame of the parameter dialogs and their choice lists, shared by both languages' editors
// (script/editor/param_dialog.h), under the strategy editor's names.

#include "script/editor/param_dialog.h"

namespace strategy::dialogs {

using script::editor::bar_position_entries;
using script::editor::choice_entries;
using script::editor::ControlArray;
using script::editor::custom_name_entries;
using script::editor::declared_names;
using script::editor::entry_or_whole_number;
using script::editor::find_entry;
using script::editor::is_entry_or_number;
using script::editor::is_scalar_name;
using script::editor::kDialogCaption;
using script::editor::ParamDialog;
using script::editor::period_entries;
using script::editor::scalar_name_entries;
using script::editor::variable_answer;
using script::editor::variable_choices;

}  // namespace strategy::dialogs
