// Filling a report grid: 1,500 rows of 20 columns with text and cell colours,
// redraw off during the fill, as the report pages and lists fill theirs.

#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>

#include <string>

#include "ui/ui.h"

namespace {

class F_bench : public ui::Form {
public:
    F_bench() : ui::Form("F_bench") { set_client_size(15000, 9000); }
    ui::Grid MSF1{*this, "MSF1", {0, 0, 15000, 9000}};
};

void fill(ui::Grid& g, int rows, int cols, bool colours) {
    g.set_redraw(false);
    g.clear();
    g.set_cols(cols);
    g.set_rows(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            g.set_text_matrix(r, c, c == 1 ? "2330 台積電" : std::to_string(r * 31 + c));
            if (colours) {
                g.set_cell_fore_color(r, c, ui::RGB(60, 60, 150));
                g.set_cell_back_color(r, c, ui::colors::white);
            }
        }
    }
    g.set_redraw(true);
}

void BM_GridFill(benchmark::State& state) {
    static bool registered = (ui::register_form<F_bench>("F_bench"), true);
    (void)registered;
    auto& f = ui::form<F_bench>();
    f.show();
    int rows = int(state.range(0));
    bool colours = state.range(1) != 0;
    for (auto _ : state) {
        fill(f.MSF1, rows, 20, colours);
        QApplication::processEvents();  // the repaint after the fill
    }
    state.SetItemsProcessed(state.iterations() * rows * 20);
}
BENCHMARK(BM_GridFill)->Args({1500, 0})->Args({1500, 1})->Unit(benchmark::kMillisecond);

void BM_GridNumericSort(benchmark::State& state) {
    auto& f = ui::form<F_bench>();
    fill(f.MSF1, 1500, 20, false);
    for (auto _ : state) {
        f.MSF1.sort_rows(2, 2, ui::GridSort::numeric_descending);
        f.MSF1.sort_rows(2, 2, ui::GridSort::numeric_ascending);
    }
}
BENCHMARK(BM_GridNumericSort)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
