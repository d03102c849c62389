// The stock pickers, the scratch lists and the stock-code entry, driven as
// a user drives them: what they hand back through stk_list and picked_stk,
// the duplicate and lookup rules of their code boxes, list files, concept
// groups, dragging, and the bounds of their lists.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/f_keyin_stk.h"
#include "app/f_save_stock.h"
#include "app/f_sel_stock.h"
#include "app/f_sel_stock2.h"
#include "app/f_stk_tmp.h"
#include "app_fixture.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"

namespace {

using Strings = std::vector<std::string>;

Strings items(const ui::ListBox& l) {
    Strings out;
    for (int i = 0; i < l.list_count(); ++i) out.push_back(l.list(i));
    return out;
}

// Shows a window modally with a script that drives it.
template <class W>
void run_modal(const std::string& name, std::function<void(W&)> script) {
    ui::test::on_modal(name, [script](ui::Form& f) { script(static_cast<W&>(f)); });
    ui::show_form_modal(name);
}

// Sets stk_list slot 0 and the list from slot 1 on.
void set_stock_list(const std::string& slot0, const Strings& list) {
    common::StockList& sl = common::stock_list();
    sl.stk_list[0] = slot0;
    sl.set_entries(list);
}

// n stock texts that no stock master row knows: "X0000  測試" ...
Strings made_up_entries(int n) {
    Strings out;
    char code[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(code, sizeof code, "X%04d", i);
        out.push_back(std::string(code) + "  測試");
    }
    return out;
}

// The height (twips from the list's top) of the middle of an item.
double item_y(const ui::ListBox& l, int index) {
    double first = -1, last = -1;
    for (double y = 0; y < l.height(); y += 15) {
        if (l.index_at(y) != index) continue;
        if (first < 0) first = y;
        last = y;
    }
    EXPECT_GE(first, 0) << "item " << index << " is not in view";
    return (first + last) / 2;
}

void double_click_item(ui::ListBox& l, int index) {
    auto* w = static_cast<QListWidget*>(l.widget());
    QPoint p = w->visualItemRect(w->item(index)).center();
    QWidget* vp = w->viewport();
    auto send = [&](QEvent::Type t, Qt::MouseButtons held) {
        QMouseEvent e(t, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    QApplication::processEvents();
}

const char* const kTsmc = "2330  台積電";
const char* const kUmc = "2303  聯電";
const char* const kTaini = "1101  台泥";
const char* const kHonhai = "2317  鴻海";
const char* const kIndex = "000  加權指數";

class Pickers : public app_test::AppTest {
protected:
    Pickers() {
        app::register_picker_windows();
        for (const char* text : {kTsmc, kUmc, kTaini, kHonhai, kIndex, "9901  台_灣"}) {
            std::string t = text;
            std::size_t blanks = t.find("  ");
            folder.add_stock(t.substr(0, blanks), t.substr(blanks + 2));
        }
    }

    Strings file_entries(const std::string& name) { return common::read_stock_list(folder.file(name).string()); }
    Strings concept_rows(const std::string& group) {
        Strings out;
        db::Connection c = folder.open(db::Database::user);
        db::Rows r = c.query("select stk_no from concept where cept_name = ? order by rowid", {group});
        while (r.next()) out.push_back(r.text(0));
        return out;
    }
    const std::vector<ui::test::Message>& messages() { return ui::test::messages(); }
};

// ---- the stock-list picker -------------------------------------------------------

TEST_F(Pickers, SelStockOkWritesTheChosenListAndAnEmptyOkClearsTheSlots) {
    set_stock_list(kUmc, {kTsmc, kTaini});
    common::stock_list().stk_list[5] = "after a gap";  // never read
    common::stock_list().stk_list_pos = 2;
    run_modal<app::F_sel_stock>("F_sel_stock", [&](app::F_sel_stock& w) {
        EXPECT_EQ(w.caption(), "選擇股票");
        EXPECT_EQ(items(w.List4), (Strings{kTsmc, kTaini}));
        ui::test::type(w.Text1, "2303\r");
        EXPECT_EQ(w.Text1.text(), "");
        ui::test::click(w.C_ok);
    });
    common::StockList& sl = common::stock_list();
    EXPECT_EQ(sl.stk_list[0], kTsmc);
    EXPECT_EQ(sl.entries(), (Strings{kTsmc, kTaini, kUmc}));
    EXPECT_EQ(sl.stk_list[5], "");
    EXPECT_EQ(sl.stk_list_pos, 2);

    run_modal<app::F_sel_stock>("F_sel_stock", [&](app::F_sel_stock& w) {
        ui::test::click(w.C_cls);
        EXPECT_EQ(w.List4.list_count(), 0);
        ui::test::click(w.C_ok);
    });
    for (int i = 0; i < common::kStockListSlots; ++i) ASSERT_EQ(sl.stk_list[i], "") << "slot " << i;
    EXPECT_EQ(sl.stk_list_pos, 2);

    // Cancel leaves stk_list as it was, whatever was edited.
    set_stock_list(kUmc, {kTsmc});
    run_modal<app::F_sel_stock>("F_sel_stock", [&](app::F_sel_stock& w) {
        ui::test::click(w.C_cls);
        ui::test::click(w.C_cancle);
    });
    EXPECT_EQ(sl.stk_list[0], kUmc);
    EXPECT_EQ(sl.entries(), Strings{kTsmc});
    EXPECT_TRUE(messages().empty());
}

TEST_F(Pickers, CodeBoxesTakeADuplicateByTheFourCharacterCodeOnly) {
    // Typing the code of a listed stock is refused; its name, or the code of
    // a three-character index (whose entry holds a blank in its first four
    // characters), adds it once more.
    struct Case {
        const char* typed;
        const char* message;  // nullptr: added
    };
    const Case sel_cases[] = {
        {"2330", "此股票已存在!!"}, {"台積電", nullptr}, {"000", nullptr}, {"zz", "股票代號錯誤!!"}};
    set_stock_list(kTsmc, {kTsmc, kIndex});
    run_modal<app::F_sel_stock>("F_sel_stock", [&](app::F_sel_stock& w) {
        for (const Case& c : sel_cases) {
            SCOPED_TRACE(c.typed);
            std::size_t before = w.chosen().size();
            if (c.message) ui::test::answer_next_message(ui::Button::ok);
            ui::test::type(w.Text1, std::string(c.typed) + "\r");
            EXPECT_EQ(w.chosen().size(), before + (c.message ? 0 : 1));
            if (c.message) {
                EXPECT_EQ(messages().back().text, c.message);
                EXPECT_EQ(w.Text1.text(), c.typed);  // kept for another try
                w.Text1.set_text("");
            }
        }
        EXPECT_EQ(messages()[0].title, ui::app_title());
        EXPECT_EQ(messages()[1].title, "錯誤訊息");
        EXPECT_EQ(messages()[1].icon, ui::Icon::exclamation);
        EXPECT_EQ(w.chosen(), (Strings{kTsmc, kIndex, kTsmc, kIndex}));
        ui::test::click(w.C_cancle);
    });
    ui::test::reset();

    // The scratch list: the same duplicate rule, an exact lookup by code or
    // whole name, and the box emptied after every lookup.
    const Case tmp_cases[] = {
        {"2330", "此股票重複!"}, {"台積電", nullptr}, {"000", nullptr}, {"台積", "無此股票!"}, {"", "無此股票!"}};
    run_modal<app::F_stk_tmp>("F_stk_tmp", [&](app::F_stk_tmp& w) {
        for (const Case& c : tmp_cases) {
            SCOPED_TRACE(c.typed);
            int before = w.List1.list_count();
            if (c.message) ui::test::answer_next_message(ui::Button::ok);
            ui::test::type(w.Text1, c.typed);
            ui::test::click(w.C_add);
            EXPECT_EQ(w.List1.list_count(), before + (c.message ? 0 : 1));
            if (c.message) {
                EXPECT_EQ(messages().back().text, c.message);
                EXPECT_EQ(messages().back().title, "注意");
            }
            if (c.message && std::string(c.message) == "此股票重複!") {
                EXPECT_EQ(w.List1.list_index(), 0);  // the duplicate is current
                w.Text1.set_text("");
            } else {
                EXPECT_EQ(w.Text1.text(), "");
                EXPECT_EQ(w.List1.list_index(), w.List1.list_count() - 1);
            }
        }
        EXPECT_EQ(items(w.List1), (Strings{kTsmc, kIndex, kTsmc, kIndex}));
        ui::test::click(w.C_cancle);
    });
}

TEST_F(Pickers, SelStockMovesInsertsAndRemovesChosenRows) {
    common::write_stock_list(folder.file("src.stk").string(), {kUmc, kHonhai, kTaini});
    set_stock_list(kTsmc, {kTsmc});
    run_modal<app::F_sel_stock>("F_sel_stock", [&](app::F_sel_stock& w) {
        ui::test::choose(w.File1, 0);
        ASSERT_EQ(items(w.List3), (Strings{kUmc, kHonhai, kTaini}));

        // "->" appends the selected rows that are not chosen yet.
        ui::test::choose(w.List3, 0);
        ui::test::choose(w.List3, 2);
        ui::test::click(w.C_right);
        EXPECT_EQ(w.List3.sel_count(), 0);
        EXPECT_EQ(w.chosen(), (Strings{kTsmc, kUmc, kTaini}));

        // "插入>" without a selected chosen row drops its rows.
        ui::test::choose(w.List3, 1);
        ui::test::click(w.C_ins);
        EXPECT_EQ(w.List3.sel_count(), 0);
        EXPECT_EQ(w.chosen().size(), 3u);

        // A second click on the selected chosen row deselects it, a third
        // selects it again.
        ui::test::choose(w.List4, 1);
        EXPECT_TRUE(w.List4.selected(1));
        ui::test::choose(w.List4, 1);
        EXPECT_FALSE(w.List4.selected(1));
        ui::test::choose(w.List4, 1);
        EXPECT_TRUE(w.List4.selected(1));

        // "插入>" puts the rows before the selected chosen row.
        ui::test::choose(w.List3, 1);
        ui::test::choose(w.List3, 2);  // already chosen: skipped
        ui::test::click(w.C_ins);
        EXPECT_EQ(w.chosen(), (Strings{kTsmc, kHonhai, kUmc, kTaini}));

        // Up and down move the selected row and keep it selected; at the ends
        // nothing moves.
        ui::test::choose(w.List4, 3);
        ui::test::click(w.C_up);
        EXPECT_EQ(w.chosen(), (Strings{kTsmc, kHonhai, kTaini, kUmc}));
        EXPECT_TRUE(w.List4.selected(2));
        ui::test::click(w.C_down);
        ui::test::click(w.C_down);
        EXPECT_EQ(w.chosen(), (Strings{kTsmc, kHonhai, kUmc, kTaini}));
        EXPECT_TRUE(w.List4.selected(3));
        ui::test::choose(w.List4, 0);
        ui::test::click(w.C_up);
        EXPECT_EQ(w.chosen().front(), kTsmc);
        EXPECT_TRUE(w.List4.selected(0));

        // "<-" and a right press in the chosen list remove the selected row.
        ui::test::click(w.C_left);
        EXPECT_EQ(w.chosen(), (Strings{kHonhai, kUmc, kTaini}));
        ui::test::choose(w.List4, 1);
        ui::test::mouse_down(w.List4, 300, item_y(w.List4, 1), ui::mouse_right);
        ui::test::mouse_up(w.List4, 300, item_y(w.List4, 1), ui::mouse_right);
        EXPECT_EQ(w.chosen(), (Strings{kHonhai, kTaini}));

        // A right press in the stock list adds its current row when selected.
        ui::test::choose(w.List3, 0);
        ui::test::mouse_down(w.List3, 300, item_y(w.List3, 0), ui::mouse_right);
        ui::test::mouse_up(w.List3, 300, item_y(w.List3, 0), ui::mouse_right);
        EXPECT_EQ(w.chosen(), (Strings{kHonhai, kTaini, kUmc}));
        EXPECT_FALSE(w.List3.selected(0));
        ui::test::click(w.C_ok);
    });
    EXPECT_EQ(common::stock_list().entries(), (Strings{kHonhai, kTaini, kUmc}));
    EXPECT_EQ(common::stock_list().stk_list[0], kHonhai);
}

TEST_F(Pickers, SavingAListFileAsksBeforeOverwritingAndNoKeepsTheOldFile) {
    common::write_stock_list(folder.file("mine.stk").string(), {kTaini});
    set_stock_list(kTsmc, {kTsmc, kIndex});
    run_modal<app::F_sel_stock>("F_sel_stock", [&](app::F_sel_stock& w) {
        ui::test::answer_next_message(ui::Button::no);
        ui::test::on_modal("F_save_stock", [](ui::Form& f) {
            auto& d = static_cast<app::F_save_stock&>(f);
            ui::test::type(d.Text1, "mine");
            ui::test::click(d.Command1);
            EXPECT_TRUE(d.loaded());
            ui::test::click(d.Command2);
        });
        ui::test::click(w.C_save);
        EXPECT_EQ(messages().back().text, "檔案已存在，是否覆蓋?");
        EXPECT_EQ(file_entries("mine.stk"), Strings{kTaini});

        ui::test::answer_next_message(ui::Button::yes);
        ui::test::on_modal("F_save_stock", [](ui::Form& f) {
            auto& d = static_cast<app::F_save_stock&>(f);
            ui::test::type(d.Text1, "mine");
            ui::test::click(d.Command1);
        });
        ui::test::click(w.C_save);
        EXPECT_EQ(file_entries("mine.stk"), (Strings{kTsmc, kIndex}));

        // Nothing chosen: nothing to save, no dialog.
        ui::test::click(w.C_cls);
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(w.C_save);
        EXPECT_EQ(messages().back().text, "未選任何股票，無法存檔!!");
        ui::test::click(w.C_cancle);
    });
}

TEST_F(Pickers, ConceptGroupsAreSavedReplacedOnYesAndDeleted) {
    set_stock_list(kTsmc, {kIndex, kTsmc});
    run_modal<app::F_sel_stock>("F_sel_stock", [&](app::F_sel_stock& w) {
        ui::test::answer_next_input("權值");
        ui::test::click(w.C_save_concept);
        EXPECT_EQ(ui::test::inputs().back().prompt, "請輸入概念股或族群名稱");
        EXPECT_EQ(ui::test::inputs().back().title, "輸入名稱");
        EXPECT_EQ(concept_rows("權值"), (Strings{"000", "2330"}));
        EXPECT_EQ(items(w.List1), Strings{"權值"});

        ui::test::click(w.C_cls);
        ui::test::type(w.Text1, "1101\r");
        for (ui::Button answer : {ui::Button::no, ui::Button::yes}) {
            ui::test::answer_next_input("權值");
            ui::test::answer_next_message(answer);
            ui::test::click(w.C_save_concept);
            EXPECT_EQ(messages().back().text, "概念股名稱已存在,是否覆蓋?");
            EXPECT_EQ(messages().back().title, "注意");
            EXPECT_EQ(concept_rows("權值"), answer == ui::Button::no ? (Strings{"000", "2330"}) : Strings{"1101"});
        }

        // A cancelled name box saves nothing.
        ui::test::answer_next_input("");
        ui::test::click(w.C_save_concept);
        EXPECT_EQ(items(w.List1), Strings{"權值"});

        ui::test::choose(w.List1, 0);
        ASSERT_TRUE(w.C_del_concept.enabled());
        ui::test::answer_next_message(ui::Button::no);
        ui::test::click(w.C_del_concept);
        EXPECT_EQ(messages().back().text, "確定刪除[權值]概念股?");
        EXPECT_EQ(concept_rows("權值"), Strings{"1101"});
        ui::test::answer_next_message(ui::Button::yes);
        ui::test::click(w.C_del_concept);
        EXPECT_EQ(concept_rows("權值"), Strings{});
        EXPECT_EQ(w.List1.list_count(), 0);
        EXPECT_FALSE(w.C_del_concept.enabled());
        EXPECT_EQ(items(w.List3), (Strings{"1101  台泥"}));  // shown until another source is chosen
        ui::test::click(w.C_cancle);
    });
}

TEST_F(Pickers, ListBoundsStopAndTellHowManyWereLeftOut) {
    // The stock-list picker holds 1,400 stocks.
    set_stock_list(kTsmc, made_up_entries(1500));
    common::write_stock_list(folder.file("three.stk").string(), {kUmc, kHonhai, kTaini});
    ui::test::answer_next_message(ui::Button::ok);
    run_modal<app::F_sel_stock>("F_sel_stock", [&](app::F_sel_stock& w) {
        EXPECT_EQ(messages().back().text, app::left_out_text(1400, 100));
        EXPECT_EQ(w.List4.list_count(), 1400);
        ui::test::choose(w.File1, 0);
        ui::test::click(w.C_all);
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(w.C_right);
        EXPECT_EQ(messages().back().text, app::left_out_text(1400, 3));
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::type(w.Text1, "2330\r");
        EXPECT_EQ(messages().back().text, app::left_out_text(1400, 1));
        EXPECT_EQ(w.chosen().size(), 1400u);
        ui::test::click(w.C_ok);
    });
    common::StockList& sl = common::stock_list();
    EXPECT_EQ(sl.entries(), made_up_entries(1400));
    EXPECT_EQ(sl.stk_list[1401], "");  // the entries left out do not come back
    ui::test::reset();

    // List files: 1,499 entries in F_stk_tmp, 1,999 in F_stk_tmp2.
    common::write_stock_list(folder.file("big.stk").string(), made_up_entries(1500));
    common::write_stock_list(folder.file("fits.stk").string(), made_up_entries(1499));
    struct Case {
        const char* window;
        const char* file;
        int loaded;
        int left_out;
    } cases[] = {
        {"F_stk_tmp", "big.stk", 1499, 1},
        {"F_stk_tmp", "fits.stk", 1499, 0},
        {"F_stk_tmp2", "big.stk", 1500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.file);
        if (c.left_out) ui::test::answer_next_message(ui::Button::ok);
        run_modal<app::StkTmpWindow>(c.window, [&](app::StkTmpWindow& w) {
            for (int i = 0; i < w.File1.list_count(); ++i)
                if (w.File1.list(i) == c.file) ui::test::choose(w.File1, i);
            EXPECT_EQ(w.List1.list_count(), c.loaded);
            ui::test::click(w.C_ok);
        });
        EXPECT_EQ(sl.entries().size(), std::size_t(c.loaded));
        if (c.left_out) {
            EXPECT_EQ(messages().back().text, app::left_out_text(1499, 1));
        }
        ui::test::reset();
    }

    // The scratch list holds 2,000: one more is refused with the count.
    set_stock_list(kTsmc, made_up_entries(2000));
    ui::test::answer_next_message(ui::Button::ok);
    run_modal<app::F_stk_tmp>("F_stk_tmp", [&](app::F_stk_tmp& w) {
        ui::test::type(w.Text1, "2330\r");
        EXPECT_EQ(messages().back().text, app::left_out_text(2000, 1));
        EXPECT_EQ(w.List1.list_count(), 2000);
        ui::test::click(w.C_ok);
    });
    EXPECT_EQ(sl.entries().size(), 2000u);
}

// ---- the single-stock picker ------------------------------------------------------

TEST_F(Pickers, SelStock2AnswersTheCodeBoxText) {
    common::write_stock_list(folder.file("mine.stk").string(), {kTsmc, kUmc});
    struct Case {
        std::function<void(app::F_sel_stock2&)> act;
        bool ok;
        const char* picked;
        const char* message;
    } cases[] = {
        {[](app::F_sel_stock2& w) { ui::test::choose(w.File1, 0), ui::test::choose(w.List3, 0); }, true, kTsmc,
         nullptr},
        {[](app::F_sel_stock2& w) { ui::test::type(w.Text1, "2330"); }, true, "2330", nullptr},
        {[](app::F_sel_stock2& w) { ui::test::type(w.Text1, "積\r"); }, true, "積", nullptr},
        {[](app::F_sel_stock2& w) { ui::test::type(w.Text1, "9999\r"); }, true, "9999", "股票代號錯誤!!"},
        {[](app::F_sel_stock2&) {}, true, "", nullptr},
        {[](app::F_sel_stock2& w) { ui::test::type(w.Text1, "2330"); }, false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        common::dialog_vars().picked_stk = "left over";
        if (c.message) ui::test::answer_next_message(ui::Button::ok);
        run_modal<app::F_sel_stock2>("F_sel_stock2", [&](app::F_sel_stock2& w) {
            EXPECT_EQ(common::dialog_vars().picked_stk, "");
            c.act(w);
            ui::test::click(c.ok ? w.C_ok : w.C_cancle);
        });
        EXPECT_EQ(common::dialog_vars().picked_stk, c.picked);
        if (c.message) {
            EXPECT_EQ(messages().back().text, c.message);
        } else {
            EXPECT_TRUE(messages().empty());
        }
        ui::test::reset();
    }
}

// ---- the scratch lists --------------------------------------------------------------

TEST_F(Pickers, StkTmpCancelAfterTwoFileLoadsRestoresTheList) {
    common::write_stock_list(folder.file("a.stk").string(), {kUmc, kHonhai});
    common::write_stock_list(folder.file("b.sel").string(), {kIndex});
    set_stock_list(kTaini, {kTsmc, kTaini});
    common::stock_list().stk_list_pos = 2;
    for (bool close_box : {false, true}) {
        run_modal<app::F_stk_tmp>("F_stk_tmp", [&](app::F_stk_tmp& w) {
            EXPECT_EQ(w.caption(), "股票暫存區");
            EXPECT_EQ(w.Combo1.text(), "All (*.stk *.sel)");
            ASSERT_EQ(w.File1.list_count(), 2);
            ui::test::choose(w.File1, 0);
            EXPECT_EQ(items(w.List1), (Strings{kUmc, kHonhai}));
            EXPECT_EQ(common::stock_list().stk_list[0], kUmc);  // at once
            ui::test::choose(w.File1, 1);
            EXPECT_EQ(items(w.List1), Strings{kIndex});
            EXPECT_EQ(w.List1.list_index(), -1);
            EXPECT_EQ(common::stock_list().stk_list[0], kIndex);
            if (close_box) w.unload();
            else ui::test::click(w.C_cancle);
        });
        common::StockList& sl = common::stock_list();
        EXPECT_EQ(sl.stk_list[0], kTaini);
        EXPECT_EQ(sl.entries(), (Strings{kTsmc, kTaini}));
        EXPECT_EQ(sl.stk_list_pos, 2);
    }
}

TEST_F(Pickers, StkTmpDragMovesAnEntry) {
    set_stock_list(kTsmc, {kTsmc, kUmc, kTaini});
    auto drag = [](ui::ListBox& l, int from, int to) {
        ui::test::mouse_down(l, 300, item_y(l, from));
        for (int i = from; i != to; i += to > from ? 1 : -1) ui::test::mouse_move(l, 300, item_y(l, i));
        ui::test::mouse_move(l, 300, item_y(l, to));
        EXPECT_EQ(app::list_drag().drag_on, 1);
        ui::test::mouse_up(l, 300, item_y(l, to));
        EXPECT_EQ(app::list_drag().drag_on, 0);
    };
    run_modal<app::F_stk_tmp>("F_stk_tmp", [&](app::F_stk_tmp& w) {
        drag(w.List1, 2, 0);
        EXPECT_EQ(items(w.List1), (Strings{kTaini, kTsmc, kUmc}));
        EXPECT_EQ(w.List1.list_index(), 0);
        drag(w.List1, 0, 2);
        EXPECT_EQ(items(w.List1), (Strings{kTsmc, kUmc, kTaini}));
        EXPECT_EQ(w.List1.list_index(), 2);
        // A press and release on the same entry moves nothing.
        drag(w.List1, 1, 1);
        EXPECT_EQ(items(w.List1), (Strings{kTsmc, kUmc, kTaini}));
        ui::test::click(w.C_ok);
    });
    common::StockList& sl = common::stock_list();
    EXPECT_EQ(sl.stk_list_pos, 2);  // the entry released on last is current
    EXPECT_EQ(sl.stk_list[0], kUmc);
}

TEST_F(Pickers, StkTmpAcceptanceSetsSlotZeroAndThePlace) {
    common::StockList& sl = common::stock_list();
    struct Case {
        const char* window;
        int pos_before;
        std::function<void(app::StkTmpWindow&)> act;  // ends by closing
        const char* slot0;
        int pos;
        Strings list;
    } cases[] = {
        // "確定" with no current entry: the first entry.
        {"F_stk_tmp", 3, [](app::StkTmpWindow& w) { ui::test::click(w.C_ok); }, kTsmc, 1, {kTsmc, kUmc, kTaini}},
        // "^", "v" and "刪" on the current entry; "^" on the first does nothing.
        {"F_stk_tmp",
         3,
         [](app::StkTmpWindow& w) {
             ui::test::choose(w.List1, 2);
             ui::test::click(w.C_prev);
             ui::test::click(w.C_prev);
             ui::test::click(w.C_prev);
             EXPECT_EQ(w.List1.list_index(), 0);
             ui::test::choose(w.List1, 1);
             ui::test::click(w.C_next);
             ui::test::click(w.C_next);
             EXPECT_EQ(w.List1.list_index(), 2);
             ui::test::click(w.C_del);
             EXPECT_EQ(w.List1.list_index(), -1);
             ui::test::choose(w.List1, 1);
             ui::test::click(w.C_ok);
         },
         kUmc,
         2,
         {kTaini, kUmc}},
        // A double-click takes that entry.
        {"F_stk_tmp2", 3, [](app::StkTmpWindow& w) { double_click_item(w.List1, 1); }, kUmc, 2, {kTsmc, kUmc, kTaini}},
        // F_stk_tmp2 keeps the place; past the end of the list slot 0 stays.
        {"F_stk_tmp2",
         2,
         [](app::StkTmpWindow& w) { ui::test::choose(w.List1, 0), ui::test::click(w.C_ok); },
         kUmc,
         2,
         {kTsmc, kUmc, kTaini}},
        {"F_stk_tmp2", 7, [](app::StkTmpWindow& w) { ui::test::click(w.C_ok); }, kHonhai, 7, {kTsmc, kUmc, kTaini}},
        {"F_stk_tmp2", 0, [](app::StkTmpWindow& w) { ui::test::click(w.C_ok); }, "", 0, {kTsmc, kUmc, kTaini}},
        // An emptied list leaves slot 0 and empties the slots.
        {"F_stk_tmp",
         2,
         [](app::StkTmpWindow& w) { ui::test::click(w.C_cls), ui::test::click(w.C_ok); },
         kHonhai,
         1,
         {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " case " + std::to_string(n++));
        set_stock_list(kHonhai, {kTsmc, kUmc, kTaini});
        sl.stk_list_pos = c.pos_before;
        run_modal<app::StkTmpWindow>(c.window, [&](app::StkTmpWindow& w) { c.act(w); });
        EXPECT_EQ(sl.stk_list[0], c.slot0);
        EXPECT_EQ(sl.stk_list_pos, c.pos);
        EXPECT_EQ(sl.entries(), c.list);
    }
}

TEST_F(Pickers, StkTmpSavesTheListAndTheLastEntryBecomesCurrent) {
    set_stock_list(kTsmc, {kTsmc, kUmc, kTaini});
    run_modal<app::F_stk_tmp>("F_stk_tmp", [&](app::F_stk_tmp& w) {
        ui::test::choose(w.List1, 0);
        ui::test::on_modal("F_save_stock",
                           [](ui::Form& f) { ui::test::click(static_cast<app::F_save_stock&>(f).Command2); });
        ui::test::click(w.C_save);  // cancelled: nothing written, nothing said
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(w.List1.list_index(), 0);

        ui::test::answer_next_message(ui::Button::ok);
        ui::test::on_modal("F_save_stock", [](ui::Form& f) {
            auto& d = static_cast<app::F_save_stock&>(f);
            EXPECT_EQ(d.Combo1.text(), "STK (*.stk)");
            ui::test::type(d.Text1, "tmp");
            ui::test::click(d.Command1);
        });
        ui::test::click(w.C_save);
        EXPECT_EQ(messages().back().text, "存檔完畢!!");
        EXPECT_EQ(messages().back().title, "訊息");
        EXPECT_EQ(file_entries("tmp.stk"), (Strings{kTsmc, kUmc, kTaini}));
        EXPECT_EQ(w.File1.list_count(), 1);
        ui::test::click(w.C_ok);
    });
    EXPECT_EQ(common::stock_list().stk_list_pos, 3);
    EXPECT_EQ(common::stock_list().stk_list[0], kTaini);

    set_stock_list(kTsmc, {});
    ui::test::answer_next_message(ui::Button::ok);
    run_modal<app::F_stk_tmp2>("F_stk_tmp2", [&](app::F_stk_tmp2& w) {
        ui::test::click(w.C_save);
        ui::test::click(w.C_cancle);
    });
    EXPECT_EQ(messages().back().text, "未選任何股票，無法存檔!!");
    EXPECT_EQ(messages().back().title, "錯誤訊息");
}

// ---- the stock-code entry -----------------------------------------------------------

TEST_F(Pickers, KeyinStkFindsByCodeOrPartOfTheName) {
    struct Case {
        const char* typed;
        const char* slot0;  // nullptr: "股票代號錯誤!!" and slot 0 unchanged
    } cases[] = {
        {"2", nullptr},   // too short, though a digit
        {"積", nullptr},  // one character of three bytes
        {"23", nullptr},  // codes are not matched by their start
        {"2330", kTsmc},   {"000", kIndex},        {"台積", kTsmc}, {"積電", kTsmc},  // anywhere in the name
        {"zzzz", nullptr}, {"%%", nullptr},  // the pattern characters match only themselves
        {"__", nullptr},   {"_灣", "9901  台_灣"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        common::stock_list().stk_list[0] = kTaini;
        if (!c.slot0) ui::test::answer_next_message(ui::Button::ok);
        run_modal<app::F_keyin_stk>("F_keyin_stk", [&](app::F_keyin_stk& w) {
            EXPECT_EQ(w.caption(), "輸入股票代號或名稱");
            EXPECT_EQ(w.Text1.text(), "");
            ui::test::type(w.Text1, std::string(c.typed) + "\r");
            EXPECT_FALSE(w.loaded());
        });
        EXPECT_EQ(common::stock_list().stk_list[0], c.slot0 ? c.slot0 : kTaini);
        if (!c.slot0) {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].text, "股票代號錯誤!!");
            EXPECT_EQ(messages()[0].title, "錯誤訊息");
        }
        ui::test::reset();
    }
    // "取消", or Esc wherever the focus is, closes it without a change.
    for (const char* way : {"取消", "Esc in the box", "Esc on a button"}) {
        SCOPED_TRACE(way);
        common::stock_list().stk_list[0] = kTaini;
        run_modal<app::F_keyin_stk>("F_keyin_stk", [way = std::string(way)](app::F_keyin_stk& w) {
            ui::test::type(w.Text1, "2330");
            if (way == "取消") {
                ui::test::click(w.Command2);
            } else if (way == "Esc in the box") {
                ui::test::press_key(w.Text1, ui::keys::escape);
            } else {
                w.Command1.set_focus();
                ui::test::press_key(w.Command1, ui::keys::escape);
            }
            EXPECT_FALSE(w.loaded());
        });
        EXPECT_EQ(common::stock_list().stk_list[0], kTaini);
        EXPECT_TRUE(messages().empty());
    }
}

}  // namespace
