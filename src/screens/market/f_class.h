#pragma once
// F_class1 "類股走勢及資金比例(上市)" and F_class2 "類股走勢及資金比例(上櫃)":
// one trading day of the sector indices of the listed or the OTC market, one
// small pane per index with the listed market index (cyan) and the sector
// (red) as percentage changes from the day's first record, and a bar chart
// of each sector's share of the day's quantity over the sectors.
//
// F_class1 queries the data date when it opens; F_class2 opens with empty
// frames. A picked date takes effect when 開始查詢 is pressed. The switch
// button opens the twin window and closes this one.

#include <memory>
#include <string>
#include <vector>

#include "screens/market/sector_trends.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace screens::market {

class F_class : public ui::Form {
public:
    explicit F_class(const SectorMarket& market);

    std::string query_date;
    std::string query_key;
    std::vector<std::string> cls_codes;
    PaneGeometry geo;

    std::vector<std::unique_ptr<ui::Canvas>> P_cls;
    std::vector<std::unique_ptr<ui::Label>> L_name;
    std::vector<std::unique_ptr<ui::Label>> L_point;
    ui::Canvas P_rate;
    ui::Label Label4;
    ui::Label Label1;
    ui::Label Label3;
    ui::Label L_date;
    ui::Label Label2;
    ui::CommandButton C_date;
    ui::CommandButton C_start;
    ui::CommandButton C_market;

    void C_start_Click();
    void C_date_Click();
    void C_market_Click();
    void draw_cls_frames();

protected:
    void Form_Load() override;

private:
    const SectorMarket& market_;

    void draw_shares(const std::vector<float>& quantities);
};

class F_class1 : public F_class {
public:
    F_class1() : F_class(kListedSectors) {}
};

class F_class2 : public F_class {
public:
    F_class2() : F_class(kOtcSectors) {}
};

}  // namespace screens::market
