#pragma once
// The main of a benchmark program that needs windows: Qt on the offscreen
// platform, the benchmarks, then every window closed.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "ui/ui.h"

inline int run_offscreen_benchmarks(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::test::destroy_all_forms();
    return 0;
}
