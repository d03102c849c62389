#pragma once
// A fake intraday program for the tests: a shell script that speaks the
// mailbox as the real programs do. Started in root_dir, it reads the code
// from stkno.inf and the pending request id from the row "P01" of
// tovek/temp.fan, appends "name code" to dtl_runs.log, runs dtl_trades.sql
// (when the test left one) on tovek/detail.fan, then dtl_answer.sql (when
// there is one) on tovek/temp.fan with @ID@ replaced by the request id, and
// last touches dtl_done. Without dtl_answer.sql it never answers.

#include <filesystem>
#include <string>

#include "data/download/fake_programs.h"

namespace intraday_test {

inline std::string intraday_script() {
    return download_test::pad_to(R"(#!/bin/sh
code=$(head -n 1 stkno.inf | tr -d '"\r')
id=$(sqlite3 -cmd ".timeout 5000" tovek/temp.fan "select req_id from ans where prg='P01' order by rowid limit 1")
echo "$(basename "$0") $code" >> dtl_runs.log
if [ -f dtl_trades.sql ]; then sqlite3 -cmd ".timeout 5000" tovek/detail.fan < dtl_trades.sql; fi
if [ -f dtl_answer.sql ]; then sed "s/@ID@/$id/g" dtl_answer.sql | sqlite3 -cmd ".timeout 5000" tovek/temp.fan; fi
touch dtl_done
exit 0
)",
                                 13000);
}

// Installs both site programs, pinned as approved ones.
inline void install_intraday_programs(const std::filesystem::path& data_dir) {
    download_test::install_program(data_dir, "dtl_3", intraday_script());
    download_test::install_program(data_dir, "dtl_4", intraday_script());
}

// The answer statement for the request: par2..par9 and ans.
inline std::string answer_sql(const std::string& ans,
                              const std::string& figures = "'A41217','100','105','99','104','4','1234','100'") {
    return "update ans set (par2, par3, par4, par5, par6, par7, par8, par9) = (" + figures + "), ans = '" + ans +
           "' where prg = 'P01' and req_id = '@ID@';\n";
}

}  // namespace intraday_test
