#include "strategy/editor/dialogs/f_input69.h"

#include <filesystem>

#include "common/dialog_protocol.h"
#include "common/records.h"
#include "data/db/folders.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {

std::filesystem::path import_file() { return db::folders().native_data_file("import.inf"); }

std::vector<LinkSource> read_sources() {
    std::vector<LinkSource> sources;
    if (!db::folders().is_set()) return sources;
    const auto path = import_file();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        try {
            common::RecordWriter().save(path.string());
        } catch (const std::exception&) {}
        return sources;
    }
    try {
        common::RecordReader r = common::RecordReader::from_file(path.string());
        while (!r.at_end() && sources.size() < F_input69::kMaxSources) {
            LinkSource s;
            s.name = r.read_text();
            s.topic = r.read_text();
            s.item = r.read_text();
            sources.push_back(std::move(s));
        }
    } catch (const std::exception&) {
        // An unreadable file or one ending inside a source: the whole sources read so far.
    }
    return sources;
}

bool write_sources(const std::vector<LinkSource>& sources) {
    common::RecordWriter w;
    for (const LinkSource& s : sources) w.text_line(s.name).text_line(s.topic).text_line(s.item);
    try {
        w.save(import_file().string());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

F_input69::F_input69() : ParamDialog("F_input69", 4140, 2820) {
    L_title.move(240, 120, 3660, 255);
    L_title.set_caption("引入資訊");
    L_title.set_font_bold(true);
    C_ok.move(600, 2280, 1035, 375);
    C_cancle.move(2400, 2280, 1035, 375);
    dlg_enter_esc(Cb2);
    set_tab_order({&Cb1, &T_topic, &T_item, &Cb2, &C_ok, &C_cancle});
    Cb2.on_click = [this] {
        for (const LinkSource& s : sources_)
            if (s.name == Cb2.text()) {
                T_topic.set_text(s.topic);
                T_item.set_text(s.item);
                return;
            }
    };
}

void F_input69::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    for (const std::string& p : bar_position_entries(true)) Cb1.add_item(p);
    custom_names_ = custom_name_entries(d.dlg_result);
    for (const std::string& n : custom_names_) Cb1.add_item(n);
    Cb1.set_list_index(0);
    sources_ = read_sources();
    for (const LinkSource& s : sources_) Cb2.add_item(s.name);
    d.dlg_result.clear();
    d.dlg_result2.clear();
    d.dlg_extra[0].clear();
    d.dlg_extra[1].clear();
}

void F_input69::dlg_ok() {
    const struct {
        ui::Control& field;
        std::string text;
        const char* empty_message;
    } fields[] = {
        {T_topic, T_topic.text(), "LinkTopic欄位不可空白"},
        {T_item, T_item.text(), "LinkItem欄位不可空白"},
        {Cb2, Cb2.text(), "資訊名稱欄位不可空白"},
    };
    for (const auto& f : fields) {
        const char* message = f.text.empty()                          ? f.empty_message
                              : f.text.find('"') != std::string::npos ? "文字請勿使用 [\"] 字元"
                                                                      : nullptr;
        if (!message) continue;
        ui::message_box(message);
        f.field.set_focus();
        return;
    }
    const std::string& topic = fields[0].text;
    const std::string& item = fields[1].text;
    const std::string& name = fields[2].text;

    std::string bar = Cb1.text();
    if (find_entry(custom_names_, bar) >= 0) bar += "#";

    bool found = false;
    for (LinkSource& s : sources_)
        if (s.item == item && s.topic == topic) {
            s.name = name;
            found = true;
            break;
        }
    if (!found && sources_.size() < kMaxSources) sources_.push_back({name, topic, item});
    if (db::folders().is_set() && !write_sources(sources_)) ui::message_box("無法寫入 import.inf!!");

    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = bar;
    d.dlg_result2 = topic;
    d.dlg_extra[0] = item;
    d.dlg_extra[1] = name;
    unload();
}

}  // namespace strategy::dialogs
