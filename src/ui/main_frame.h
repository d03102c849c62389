#pragma once
// The main window: a frame with a menu bar, a toolbar and an MDI area in
// which the document windows live. The application's main window derives
// from it. Unloading it first asks its own Form_QueryUnload and then each
// document window's; then every document window unloads (running its own
// closing steps), then the frame's Form_Unload runs, then the frame closes.

#include <vector>

#include "ui/form.h"

class QMdiArea;

namespace ui {

class MainFrame : public Form {
public:
    explicit MainFrame(std::string name);
    ~MainFrame() override;

    // The loaded main frame, or nullptr.
    static MainFrame* current();

    // Open document windows, in the order of the MDI area.
    std::vector<Form*> documents() const;
    Form* active_document() const;
    QMdiArea* mdi_area() const { return mdi_; }

protected:
    bool query_unload_steps() override;
    bool unload_steps() override;

private:
    QMdiArea* mdi_;
};

}  // namespace ui
