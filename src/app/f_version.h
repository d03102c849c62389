#pragma once
// The version box: a small picture window that stays only while it has the
// focus.

#include "ui/controls.h"
#include "ui/form.h"

namespace app {

class F_version : public ui::Form {
public:
    F_version();

    ui::Shape Shape1{*this, "Shape1", ui::ShapeKind::rectangle, {0, 3840, 1335, 255}};
    ui::Label Label1{*this, "Label1", "Version 6.0", {120, 3840, 1335, 195}};

protected:
    void Form_Load() override { center_on_screen(); }
    void Form_Deactivate() override { unload(); }
};

}  // namespace app
