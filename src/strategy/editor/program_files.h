#pragma once
// Opening and saving strategy programs: the commands 開啟舊檔 (C_open_Click),
// 存檔 (C_file_Click), 另存新檔 (C_saveas_Click) and the open the chart
// window asks for (open_oda, path in prg_dlg_path).
//
// An open reads and checks the whole file before it changes anything: a file
// that cannot be read or is damaged is reported ("程式檔無法開啟!!") and the
// program, its file, title and hidden state stay as they were. A save builds
// the whole file first and writes it to a temporary file that then replaces
// the target, so a failed save ("存檔失敗!!") leaves the old file and the
// program's file unchanged; 存檔 is enabled again either way. The title a
// program is saved under is kept with the program (ProgramState::prg_title),
// taken from the save dialog and from the file's header when it is opened.
//
// While a run works through the program, or while a hidden program is
// loaded (saves only), the commands only give the focus to the program area.
//
// The window provides the controls these commands touch through Host.

#include <string>

#include "strategy/editor/program_state.h"
#include "strategy/program/oda_file.h"

namespace strategy {

class ProgramFiles {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // C_refresh's caption (program_area_caption).
        virtual void show_program_caption(const std::string& caption) = 0;
        // L_hide shown or hidden.
        virtual void show_hidden_label(bool on) = 0;
        // C_file enabled or disabled.
        virtual void enable_save(bool on) = 0;
        // Lays the rows of every line out again and repaints the program area
        // from line 1 (after an open).
        virtual void relayout_program() = 0;
        // Gives the focus to the program area P_prg.
        virtual void focus_program_area() = 0;
    };

    // random: the source of key digits and fillers (seeded from the clock
    // unless a test gives its own).
    ProgramFiles(ProgramState& state, Host& host, Random random = clock_seeded_random());

    void C_open_Click();
    void open_oda();
    void C_file_Click();
    void C_saveas_Click();

    // Opens the file; false (after a message) when it cannot be read.
    bool read_oda_file(std::string path);
    // Saves the program under the title; false (after a message) on failure.
    bool write_oda_file(const std::string& path, const std::string& title);

private:
    ProgramState& s_;
    Host& host_;
    Random random_;
};

// The dialogs the commands show (their windows belong to the statement
// dialogs): shown modally when registered; otherwise nothing is chosen.
inline constexpr const char* kOpenDialog = "F_save_patternA3";
inline constexpr const char* kSaveDialog = "F_save_patternA5";

}  // namespace strategy
