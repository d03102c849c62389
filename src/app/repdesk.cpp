#include "app/repdesk.h"

#include "common/records.h"

namespace app {

RepDesk read_repdesk(const std::string& path) {
    common::RecordReader r = common::RecordReader::from_file(path);
    RepDesk d;
    d.mode = r.read_text();
    if (d.colour_mode()) d.back_color = r.read_int32();
    else d.picture = r.read_text();
    d.title_color = r.read_int32();
    d.label_color = r.read_int32();
    return d;
}

void write_repdesk(const std::string& path, const RepDesk& desk) {
    common::RecordWriter w;
    w.text_line(desk.mode);
    if (desk.colour_mode()) w.number_line(desk.back_color);
    else w.text_line(desk.picture);
    w.number_line(desk.title_color).number_line(desk.label_color);
    w.save(path);
}

}  // namespace app
