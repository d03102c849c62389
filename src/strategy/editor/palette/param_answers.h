#pragma once
// The builders' parameter answers, shared by both languages' editors
// (script/editor/param_answers.h), under the strategy editor's names.

#include "script/editor/param_answers.h"
#include "strategy/program/token.h"

namespace strategy::palette {

using script::editor::check_custom_answer;
using script::editor::check_texts;
using script::editor::display_item;
using script::editor::fits_slot;
using script::editor::kErrorTitle;
using script::editor::kMixedNotNumberMessage;
using script::editor::kNotNumberSuffix;
using script::editor::kSlotRangeMessage;
using script::editor::kWholeRangeMessage;
using script::editor::listed_name;
using script::editor::ParamAnswer;
using script::editor::read_param;
using script::editor::show_builder_dialog;
using script::editor::slot_field;
using script::editor::tell_error;
using script::editor::unpadded_field;

}  // namespace strategy::palette
