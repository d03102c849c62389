#pragma once
// What report-window tests drive and probe: a date query dialog answered
// through the date picker, and the window's picture read back by twips.

#include <QImage>

#include <string>

#include "common/dialog_protocol.h"
#include "reports/frame/f_rep_date_query.h"
#include "ui/controls.h"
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
