#include "app/shell_state.h"

namespace app {

ShellState& shell() {
    static ShellState state;
    return state;
}

}  // namespace app
