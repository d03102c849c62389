#pragma once
// The hand-over to the database maintenance program: the eight day counts
// of db_maintain.inf, today's date as the program receives it, sys0.inf and
// the program's dload row (item number 9999). The program is prg/prg67_v1
// of the data folder (see data/download/import_handover.h for how programs
// are named and verified).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace data {

inline constexpr const char* maintenance_program = "prg67_v1";
inline constexpr int maintenance_seq = 9999;

// Today's date as ROC year digits (no leading zeros), month and day:
// "1141214" on 14 Dec 2025, "991231" on 31 Dec 2010.
std::string maint_today();

// The eight day counts of db_maintain.inf in data_dir, read as 16-bit whole
// numbers; a value that is missing or cannot be read is nothing.
std::array<std::optional<std::int16_t>, 8> read_db_maintain();
// Writes the eight texts as typed, one quoted value per line.
void write_db_maintain(const std::array<std::string, 8>& texts);

// Why the maintenance program cannot be started (empty when it can).
std::string check_maintenance_program();

// sys0.inf (today, "9999", an empty text), the dload row (today, 9999) added
// when missing, then the program started without waiting. Throws when a
// step fails.
void hand_over_maintenance(const std::string& today);

}  // namespace data
