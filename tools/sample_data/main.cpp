// tovek_sample_data: builds a sample data folder (see usage_text()).

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "sample_data/builder.h"
#include "sample_data/intraday_site.h"
#include "sample_data/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sample::CommandLine cl;
    try {
        cl = sample::parse_command_line(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tovek_sample_data: " << e.what() << "\n\n" << sample::usage_text();
        return 2;
    }
#ifdef TOVEK_INTRADAY_PROGRAMS
    // The intraday programs installed with this copy, or those of this build.
    cl.options.intraday_programs = sample::intraday_programs_source(TOVEK_INTRADAY_PROGRAMS).string();
#endif
    if (cl.mode == sample::Mode::help) {
        std::cout << sample::usage_text();
        return 0;
    }
    sample::Progress progress;
    if (!cl.options.quiet) progress = [](const std::string& line) { std::cout << line << std::endl; };
    auto warn_missing = [](const sample::BuildReport& r) {
        if (r.missing.empty()) return;
        std::cerr << "tovek_sample_data: the schema has no";
        for (const auto& m : r.missing) std::cerr << " " << m;
        std::cerr << "; those values were left out\n";
    };
    try {
        if (cl.mode == sample::Mode::out_dir) {
            warn_missing(sample::build_data_folder(cl.out_dir, cl.options, progress));
        } else {
            const auto r = sample::build_if_missing(cl.options, progress);
            if (r.existing_root) {
                if (!cl.options.quiet) {
                    std::cout << "A data folder exists on " << *r.existing_root
                              << " (tovek\\temp.fan); nothing built.\n";
                }
            } else if (r.built) {
                warn_missing(*r.built);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "tovek_sample_data: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
