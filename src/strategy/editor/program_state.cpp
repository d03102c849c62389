#include "strategy/editor/program_state.h"

#include "platform/paths.h"

namespace strategy {

void ProgramState::new_program() {
    program = Program();
    names.reset_scalar_names();
    oda_path.clear();
    prg_title.clear();
    prg_hidden = 0;
}

std::string program_area_caption(const std::string& oda_path) {
    return "程  式  編  輯  區 - [" + (oda_path.empty() ? std::string("未命名") : platform::shown_path(oda_path)) + "]";
}

}  // namespace strategy
