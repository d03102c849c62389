// The sub-pane dispatcher.

#include "chart/osc/tec_pane.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"

namespace chart {

namespace {

struct Entry {
    TecEngine engine;
    int lines = 0;
    std::string file;  // per-record indicators
    TecRecordEngine record_engine;
};

std::map<int, Entry>& engines() {
    static std::map<int, Entry> table;
    return table;
}

constexpr int kRecords = 3;
constexpr int kRecordFields = 4;

void draw_records(f_pan& w, ChartState& s, int p, const Entry& e, int& lines) {
    std::vector<std::string> f;
    paint_step("draw_tec_pane(" + std::to_string(p) + ") " + e.file,
               [&] { f = read_settings_fields(e.file.c_str(), kRecords * kRecordFields, true); });
    int q = 0;
    for (int i = 0; i < kRecords; ++i) {
        const auto at = static_cast<std::size_t>(i * kRecordFields);
        if (f.size() < at + 2 || f[at] != "1") continue;
        TecRecord rec;
        rec.number = i + 1;
        rec.period = f[at + 1];
        if (f.size() > at + 2) rec.colour = f[at + 2];
        if (f.size() > at + 3) rec.colour2 = f[at + 3];
        ++q;
        paint_step("draw_tec_pane(" + std::to_string(p) + ")", [&] { e.record_engine(w, s, s, s, p, q, rec); });
        ++lines;
    }
}

}  // namespace

void register_tec_engine(int tec_no, TecEngine engine, int lines) {
    if (engine) engines()[tec_no] = Entry{std::move(engine), lines, {}, {}};
    else engines().erase(tec_no);
}

void register_tec_record_engine(int tec_no, std::string file, TecRecordEngine engine) {
    if (engine) engines()[tec_no] = Entry{{}, 0, std::move(file), std::move(engine)};
    else engines().erase(tec_no);
}

void draw_tec_pane(f_pan& w, ChartState& s, int p) {
    if (p < 1 || p > 4) return;
    s.pane_tec[static_cast<std::size_t>(p)] = 0;
    const int pos = w.VScroll1.value() + p - 1;
    const int listed = std::min(s.tec_count, static_cast<int>(s.tec_list_no.size()) - 1);
    if (pos < 1 || pos > listed) return;
    const int tec_no = s.tec_list_no[static_cast<std::size_t>(pos)];
    const auto it = engines().find(tec_no);
    if (it == engines().end()) return;
    const Entry& e = it->second;
    int& lines = s.pane_tec[static_cast<std::size_t>(p)];
    if (e.record_engine) {
        draw_records(w, s, p, e, lines);
        return;
    }
    paint_step("draw_tec_pane(" + std::to_string(p) + ")", [&] {
        try {
            e.engine(w, s, p);
        } catch (...) {
            // An engine that fails leaves no count or legend kind behind, so
            // the legend and the locks show nothing rather than the values of
            // the indicator the pane showed before.
            tec_cell(s, kTecCountRow, tec_base_line(p)) = 0;
            tec_cell(s, kTecKindRow, tec_base_line(p)) = 0;
            throw;
        }
    });
    lines += e.lines;
}

}  // namespace chart
