#pragma once
// What report-window tests drive and probe: a date query dialog answered
// through the date picker, and the window's picture read back by twips.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <string>

#include "common/dialog_protocol.h"
#include "reports/frame/f_rep_date_query.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/types.h"
#include "ui_support/harness.h"

namespace reports::test {

// Answers the next showing of the date query dialog `form`: a day picked in
// the date picker (none: the day the dialog opens on), then 查詢, or 取消.
inline void answer_date_query(const std::string& form, const std::string& picked, bool cancel = false) {
    ui::test::on_modal(form, [picked, cancel](ui::Form& f) {
        auto& d = static_cast<F_rep_date_query&>(f);
        if (!picked.empty()) {
            ui::test::on_modal("F_monview", [picked](ui::Form& m) {
                common::dialog_vars().picked_date = picked;
                m.unload();
            });
            ui::test::click(d.C_date1);
        }
        ui::test::click(cancel ? d.C_cancle : d.C_ok);
    });
}

// The name 存檔 (the button `C_tmp`) proposes for the stock list; the
// list-file dialog is then cancelled, so nothing is written.
inline std::string proposed_save_name(ui::CommandButton& C_tmp) {
    std::string proposed;
    ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
        proposed = common::dialog_vars().file_dlg_path;
        common::dialog_vars().file_dlg_path.clear();
        f.unload();
    });
    ui::test::click(C_tmp);
    return proposed;
}

// Writes the window's picture into the build tree (beside the test
// program) as `name`; its path.
inline std::string save_picture(ui::Form& w, const std::string& name) {
    const std::string path = (QCoreApplication::applicationDirPath() + "/").toStdString() + name;
    EXPECT_TRUE(ui::test::save_png(w, path));
    return path;
}

// The left edge of column `col` of a grid, inside its border, in the
// window's twips.
inline double cell_left(const ui::Grid& g, int col) {
    double x = g.left() + 30;
    for (int c = 0; c < col; ++c) x += g.col_width(c);
    return x;
}

// A saved window picture, its pixels addressed in twips.
struct WindowPicture {
    QImage img;

    explicit WindowPicture(const std::string& path) : img(QString::fromStdString(path)) {}

    ui::Color px(double x, double y) const {
        const QRgb c = img.pixel(ui::twips_to_pixels(x), ui::twips_to_pixels(y));
        return ui::RGB(qRed(c), qGreen(c), qBlue(c));
    }
    // Whether a pixel of one grid row's height (300 twips) from (left, top)
    // over `width` twips meets `pred`: a text of that colour is there.
    template <class Pred>
    bool has_ink(double left, double top, double width, Pred pred) const {
        for (double x = left; x < left + width; x += 15)
            for (double y = top; y < top + 300; y += 15)
                if (pred(px(x, y))) return true;
        return false;
    }
};

}  // namespace reports::test
