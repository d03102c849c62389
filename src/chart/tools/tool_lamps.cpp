#include "chart/tools/tool_lamps.h"

#include <string>
#include <utility>

#include "data/db/folders.h"
#include "ui/picture.h"

namespace chart {

namespace {
LampDisplay& display() {
    static LampDisplay d;
    return d;
}
}  // namespace

void set_lamp_display(LampDisplay d) { display() = std::move(d); }

bool show_tool_lamp(int lamp, bool on) {
    const std::string& dir = db::folders().data_dir;
    if (dir.empty()) return false;
    const ui::Picture pic = ui::Picture::load(dir + "\\icon\\lamp" + std::to_string(lamp) + (on ? "1" : "0") + ".bmp");
    if (pic.empty()) return false;
    if (display()) display()(lamp, pic);
    return true;
}

}  // namespace chart
