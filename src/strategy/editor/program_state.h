#pragma once
// The program the strategy platform window holds, with the state that goes
// with it: its file, its title, whether it is hidden, the variables' display
// names, the text colour of the program area and the run flags. The window
// owns one; the editor, the program files and the runs work on it.

#include <string>

#include "strategy/program/program.h"
#include "strategy/program/variables.h"
#include "ui/types.h"
#include "ui/palette.h"

namespace strategy {

inline constexpr ui::Color kDefaultPrgTextColor = ui::colors::teal;
inline constexpr ui::Color kDefaultPrgBackColor = ui::colors::black;

struct ProgramState {
    Program program;
    VarNames names;
    std::string oda_path;   // the file the program belongs to; "" for none
    std::string prg_title;  // the title its file is saved under
    int prg_hidden = 0;     // -1 while a hidden program is loaded
    ui::Color prg_text_color = kDefaultPrgTextColor;
    ui::Color prg_back_color = kDefaultPrgBackColor;
    int interp_busy = 0;  // -1 while a scan or single-stock run works through the program
    int run_flag = 0;     // -1 while a scan runs; 0 stops waits

    // A new program: one empty line, no file, no title, not hidden, the
    // default variable names.
    void new_program();
};

// The caption of the program area's title button: "程  式  編  輯  區 - ["
// then the path in its drive-letter form ("C:\tovek\a.oda"), or "未命名"
// without one, then "]".
std::string program_area_caption(const std::string& oda_path);

// The text of the hidden-program label.
inline constexpr const char* kHiddenLabel = "本檔案為隱藏檔，無法顯示程式內文!!";

}  // namespace strategy
