#pragma once
// The AI pick lists: F_ai the daily picks of dbo.ai, F_ai2 the weekly picks
// of dbo.ai2; one design. The open long picks stand on the left, the short
// ones on the right. Its load lists every open pick; with "持續更新資料"
// ticked the picks of the day it was opened are read again every 30 s, a
// pick of a code not listed before is marked "  *****" and, with
// "出現新股票發出警報聲" ticked, the alarm sounds once. A double-click hands a
// pick to the chart window; "exp" exports a side (at most 200 stocks) into
// the shared stock list. The chart window's buttons open them (topmost, at a
// fixed place); a failure of the picks server or of user.fan is shown in the
// caption and leaves the window as it was.

#include <memory>

#include "screens/ai/ai_pick_list.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace screens::ai {

class F_ai : public ui::Form {
public:
    F_ai();

    ui::Label Label3{*this, "Label3", "多   頭   個   股", {0, 0, 5535, 300}};
    ui::Label Label2{*this, "Label2", "空   頭   個   股", {5535, 0, 5535, 300}};
    ui::CommandButton C_exp[2]{{*this, "C_exp(0)", "exp", {60, 30, 495, 240}},
                               {*this, "C_exp(1)", "exp", {5595, 30, 495, 240}}};
    ui::Label Label1{*this, "Label1", "開始日期  股票名稱   進場價  防守價  備註", {30, 330, 5475, 255}};
    ui::Label Label4{*this, "Label4", "開始日期  股票名稱   進場價  防守價  備註", {5565, 330, 5475, 255}};
    ui::ListBox List1{*this, "List1", {30, 600, 5475, 2400}};
    ui::ListBox List2{*this, "List2", {5565, 600, 5475, 2400}};
    ui::CheckBox Chk_renew{*this, "Chk_renew", "持續更新資料", {60, 3000, 1800, 255}};
    ui::CheckBox Chk_alm{*this, "Chk_alm", "出現新股票發出警報聲", {2040, 3000, 2700, 255}};
    ui::Timer Timer1{*this, "Timer1", 0};

    const AiPickList& picks() const { return *list_; }

    void load_ai_picks();
    void export_stk_list(int index);
    void play_alarm_wav();

protected:
    F_ai(const std::string& name, const std::string& caption, remote::PickTable table);
    void Form_Load() override;

private:
    void Chk_renew_Click();
    void Timer1_Timer();
    void List_DblClick(int side);

    std::string caption_;
    remote::PickTable table_;
    std::unique_ptr<AiPickList> list_;
    bool renew_on_ = false;
    bool loading_ = false;
};

class F_ai2 : public F_ai {
public:
    F_ai2();
};

}  // namespace screens::ai
