#pragma once
// One row of a language's index of its numbered parameter dialogs.

namespace script::editor {

struct DialogEntry {
    const char* name;               // the window's name, as the builders open it
    const char* title;              // the title above its fields, or its statement
    const char* asks;               // what the user answers in it
    void (*add)(const char* name);  // registers the window under `name`
};

}  // namespace script::editor
