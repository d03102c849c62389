#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <fstream>
#include <tuple>

#include "common/dialog_protocol.h"
#include "common/records.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_input59.h"
#include "strategy/editor/dialogs/f_input60.h"
#include "strategy/editor/dialogs/f_input65.h"
#include "strategy/editor/dialogs/f_input69.h"
#include "strategy/editor/dialogs/f_input70.h"
#include "strategy/editor/dialogs/f_inputa45.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/program.h"
#include "strategy/program/variables.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
using strategy::test::pick;
namespace t = ui::test;

namespace {

class OutputDialogTest : public test::DialogTest {
protected:
    // Confirms and expects exactly that message; the dialog stays open with
    // nothing answered.
    static void refused(ParamDialog& f, const std::string& message) {
        const std::size_t shown = t::messages().size();
        t::answer_next_message(ui::Button::ok);
        t::click(f.C_ok);
        ASSERT_EQ(t::messages().size(), shown + 1);
        EXPECT_EQ(t::messages().back().text, message);
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(d().dlg_result, "");
    }
};

// The quoted fields of a settings file, in order.
std::vector<std::string> fields_of(const std::filesystem::path& p) {
    common::RecordReader r = common::RecordReader::from_file(p.string());
    std::vector<std::string> fields;
    while (!r.at_end()) fields.push_back(r.read_text());
    return fields;
}

}  // namespace

TEST_F(OutputDialogTest, DebugMarksListedNamesOnly) {
    const struct {
        const char* shown;
        const char* answer;
    } cases[] = {{"S2$", "&S2$"}, {"甲", "&甲"}, {"Vz", "&Vz"}, {"123", "123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        d().dlg_title = list_all_names(VarNames{});
        d().dlg_spec = "變數1/甲";
        drive<F_input59>("F_input59", [&](F_input59& f) {
            EXPECT_EQ(items(f.Cb1).size(), 37u);
            EXPECT_EQ(items(f.Cb1).back(), "甲");
            EXPECT_EQ(f.Cb1.text(), "Va");
            f.T_title.set_text("提示");
            f.Cb1.set_text(c.shown);
            t::press_key(f.Cb1, 13);
        });
        EXPECT_EQ(d().dlg_params[1], "提示");
        EXPECT_EQ(d().dlg_params[2], c.answer);
        EXPECT_EQ(d().dlg_result, c.answer);
    }
    drive<F_input59>("F_input59", [](F_input59& f) { t::press_key(f.Cb1, 27); });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(OutputDialogTest, CommandFileFormatGrowsAndShrinksByButtons) {
    drive<F_input60>("F_input60", [](F_input60& f) {
        EXPECT_EQ(f.C_op.size(), 81);
        EXPECT_EQ(f.C_op(2).caption(), "yyyy (西元4碼)");
        EXPECT_EQ(f.C_op(42).caption(), "←");
        EXPECT_EQ(f.C_op(53).caption(), "\"");
        EXPECT_EQ(f.C_op(80).caption(), "9");
        t::click(f.C_op(42));  // nothing to remove
        EXPECT_EQ(f.L_format.caption(), "");
        for (int i : {2, 45, 5, 43}) t::click(f.C_op(i));
        EXPECT_EQ(f.L_format.caption(), "[yyyy]/[mm][Enter]");
        for (int i : {69, 44, 31, 41, 73}) t::click(f.C_op(i));
        EXPECT_EQ(f.L_format.caption(), "[yyyy]/[mm][Enter][股票代號]□[Vl][S10$]2");
        for (int i = 0; i < 8; ++i) t::click(f.C_op(42));
        EXPECT_EQ(f.L_format.caption(), "[yyyy]");
        // A path is required; the refusal answers nothing.
        refused(f, "尚未輸入命令檔路徑!!");
        EXPECT_EQ(f.window_widget()->focusWidget(), f.T_path.widget());
        f.T_path.set_text("c:\\out.txt");
        t::click(f.Chk_addstk);
        pick(f.Cb1, "不限");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "[yyyy]");
    EXPECT_EQ(d().dlg_result2, "c:\\out.txt");
    EXPECT_EQ(d().dlg_extra[0], "不限");
    EXPECT_EQ(d().dlg_extra[1], "1");

    // A fresh opening starts with an empty format: confirmed, it answers "".
    drive<F_input60>("F_input60", [](F_input60& f) {
        EXPECT_EQ(f.L_format.caption(), "");
        EXPECT_EQ(f.Cb1.text(), "單次");
        f.T_path.set_text("a.txt");
        t::press_key(f.T_path, 13);
    });
    EXPECT_EQ(d().dlg_result, "");
    EXPECT_EQ(d().dlg_extra[1], "0");
}

TEST_F(OutputDialogTest, SmsChecksMessageThenNumberLength) {
    drive<F_input65>("F_input65", [](F_input65& f) {
        EXPECT_EQ(f.T_mobil.text(), "0");
        EXPECT_EQ(f.Cb1.text(), "Hello");
        EXPECT_EQ(items(f.Cb2), (std::vector<std::string>{"單次", "不限"}));
        f.Cb1.set_text("");
        refused(f, "簡訊內容不可空白!!");  // the short number is not told first
        f.Cb1.set_text("收盤");
        f.T_mobil.set_text("09123456");
        refused(f, "手機號碼不正確!!");
        EXPECT_EQ(f.window_widget()->focusWidget(), f.T_mobil.widget());
        // Leaving the number box with letters in it.
        f.T_mobil.set_text("09x12");
        t::answer_next_message(ui::Button::ok);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f.T_mobil.widget(), &out);
        ASSERT_FALSE(t::messages().empty());
        EXPECT_EQ(t::messages().back().text, "手機號碼必須是數字!!");
        f.T_mobil.set_text("0912345678");
        pick(f.Cb2, "不限");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "0912345678");
    EXPECT_EQ(d().dlg_result2, "收盤");
    EXPECT_EQ(d().dlg_extra[0], "不限");
}

TEST_F(OutputDialogTest, LinkedInfoKeepsItsSourcesInImportInf) {
    test_support::DataFolder folder(false);
    const auto file = folder.file("import.inf");
    d().dlg_result = "甲/Vol";
    drive<F_input69>("F_input69", [](F_input69& f) {
        EXPECT_EQ(items(f.Cb1).back(), "Vol");
        EXPECT_TRUE(items(f.Cb2).empty());
        refused(f, "LinkTopic欄位不可空白");
        f.T_topic.set_text("excel|book1");
        refused(f, "LinkItem欄位不可空白");
        f.T_item.set_text("r1c1");
        refused(f, "資訊名稱欄位不可空白");
        f.Cb2.set_text("價\"格");
        refused(f, "文字請勿使用 [\"] 字元");
        f.Cb2.set_text("價");
        pick(f.Cb1, "Vol");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "Vol#");  // a custom name, though it starts with "V"
    EXPECT_EQ(d().dlg_result2, "excel|book1");
    EXPECT_EQ(d().dlg_extra[0], "r1c1");
    EXPECT_EQ(d().dlg_extra[1], "價");

    // A second source, then the first renamed: the file keeps the order.
    for (const auto& [topic, item, name] : {std::tuple{"t2", "i2", "量"}, std::tuple{"excel|book1", "r1c1", "價格"}}) {
        d().dlg_result = "";
        drive<F_input69>("F_input69", [&](F_input69& f) {
            EXPECT_EQ(items(f.Cb1).back(), "Vz");
            f.T_topic.set_text(topic);
            f.T_item.set_text(item);
            f.Cb2.set_text(name);
            t::press_key(f.Cb2, 13);
        });
    }
    EXPECT_EQ(fields_of(file), (std::vector<std::string>{"價格", "excel|book1", "r1c1", "量", "t2", "i2"}));

    // Choosing a kept name fills the topic and the item.
    drive<F_input69>("F_input69", [](F_input69& f) {
        EXPECT_EQ(items(f.Cb2), (std::vector<std::string>{"價格", "量"}));
        pick(f.Cb2, "量");
        EXPECT_EQ(f.T_topic.text(), "t2");
        EXPECT_EQ(f.T_item.text(), "i2");
        t::press_key(f.Cb2, 27);
    });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(OutputDialogTest, LinkedInfoCreatesAMissingFileAndReadsWholeSourcesOnly) {
    test_support::DataFolder folder(false);
    const auto file = folder.file("import.inf");
    drive<F_input69>("F_input69", [](F_input69& f) { t::click(f.C_cancle); });
    EXPECT_TRUE(std::filesystem::exists(file));

    // A file ending inside its second source.
    std::ofstream(file, std::ios::binary) << "\"a\"\r\n\"t\"\r\n\"i\"\r\n\"b\"\r\n\"t2\"\r\n";
    drive<F_input69>("F_input69", [](F_input69& f) {
        EXPECT_EQ(items(f.Cb2), (std::vector<std::string>{"a"}));
        t::click(f.C_cancle);
    });
}

TEST_F(OutputDialogTest, SoundListsTheWavFolderAndPlaysOnlyItsFiles) {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder(false);
    std::filesystem::create_directories(folder.data() / "wav");
    std::ofstream(folder.data() / "wav" / "ding.wav") << "RIFF";
    drive<F_input70>("F_input70", [](F_input70& f) {
        ASSERT_EQ(f.File1.list_count(), 1);
        t::choose(f.File1, 0);
        EXPECT_EQ(f.Text1.text(), "ding.wav");
        t::click(f.Command1);
        f.Text1.set_text("..\\secret.wav");  // a folder part plays nothing
        t::click(f.Command1);
        f.Text1.set_text("ding.wav");
        pick(f.Cb_tms, "不限");
        t::press_key(f.Text1, 13);
    });
    ASSERT_EQ(platform.desktop.played.size(), 1u);
    EXPECT_EQ(platform.desktop.played[0].filename(), "ding.wav");
    EXPECT_EQ(d().dlg_result, "ding.wav");
    EXPECT_EQ(d().dlg_result2, "不限");

    drive<F_input70>("F_input70", [](F_input70& f) { t::click(f.C_ok); });  // no file: a cancel
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(OutputDialogTest, TangleAnswersItsFourRows) {
    d().dlg_title = "均線糾結%";
    d().dlg_spec = "a";
    d().dlg_result = "k";
    drive<F_inputA45>("F_inputA45", [](F_inputA45& f) {
        EXPECT_EQ(f.L_title.caption(), "均線糾結%");
        EXPECT_EQ(f.L_name(3).caption(), "均線4");
        EXPECT_FALSE(f.L_name(0).enabled());
        EXPECT_EQ(items(f.Cb2).size(), 11u);
        EXPECT_EQ(f.Cb2.text(), "日");
        EXPECT_EQ(f.window_widget()->focusWidget(), f.Cb2.widget());
        t::press_key(f.Cb2, 13);
    });
    EXPECT_EQ(d().dlg_result, " ");
    EXPECT_EQ(d().dlg_result2, "日");
    EXPECT_EQ(std::vector<std::string>(d().dlg_params.begin(), d().dlg_params.begin() + 5),
              (std::vector<std::string>{"10", "20", "0", "0", ""}));

    d().dlg_result = "k";
    drive<F_inputA45>("F_inputA45", [](F_inputA45& f) {
        pick(f.Cb1, "k");
        pick(f.Cb_par(1), "k");
        f.Cb_par(2).set_text("Vc");
        t::click(f.Chk1);
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "k#");
    EXPECT_EQ(d().dlg_params[1], "k#");
    EXPECT_EQ(d().dlg_params[2], "Vc");
    EXPECT_EQ(d().dlg_params[4], "1");

    drive<F_inputA45>("F_inputA45", [](F_inputA45& f) { t::press_key(f.Cb2, 27); });
    EXPECT_EQ(d().dlg_result, "");
    EXPECT_EQ(std::vector<std::string>(d().dlg_params.begin(), d().dlg_params.begin() + 5),
              (std::vector<std::string>{"0", "0", "0", "0", ""}));
}

TEST_F(OutputDialogTest, EveryDialogOpensReadable) {
    test_support::DataFolder folder(false);
    for (const char* name : {"F_input59", "F_input60", "F_input65", "F_input69", "F_input70", "F_inputA45"}) {
        SCOPED_TRACE(name);
        d().dlg_title = "均線糾結%";
        d().dlg_spec = "a";
        d().dlg_result = "up";
        t::on_modal(name, [](ui::Form& f) {
            EXPECT_EQ(f.caption(), "輸入");
            test::expect_readable(f);
            f.unload();
        });
        ui::show_form_modal(name);
    }
}

TEST_F(OutputDialogTest, CommandFileShowsTheFormatInItsWhiteBox) {
    drive<F_input60>("F_input60", [](F_input60& f) {
        for (int i : {2, 45, 5, 43}) t::click(f.C_op(i));
        QCoreApplication::processEvents();
        const QImage img = f.client_widget()->grab().toImage();
        EXPECT_TRUE(
            t::save_png(f, (QCoreApplication::applicationDirPath() + "/strategy_command_file.png").toStdString()));
        const double scale = img.width() / (f.client_width() / 15.0);
        const auto px = [&](double twips) { return static_cast<int>(twips / 15 * scale); };
        // Pixels of a kind in a box of twips (two pixels of border left out).
        const auto count = [&](double left, double top, double width, double height, auto pred) {
            int n = 0;
            for (int y = px(top) + 2; y < px(top + height) - 2 && y < img.height(); ++y)
                for (int x = px(left) + 2; x < px(left + width) - 2 && x < img.width(); ++x)
                    if (pred(img.pixel(x, y))) ++n;
            return n;
        };
        const auto dark = [](QRgb p) { return qGray(p) < 100; };
        const auto white = [](QRgb p) { return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; };
        const ui::Label& box = f.L_format;
        // The format's text stands at the box's left; the rest of the box is white.
        EXPECT_GT(count(box.left(), box.top(), 2400, box.height(), dark), 20);
        EXPECT_EQ(count(box.left() + 6000, box.top(), 6000, box.height(), dark), 0);
        const double area = (px(box.width()) - 4) * (px(box.height()) - 4);
        EXPECT_GT(count(box.left(), box.top(), box.width(), box.height(), white), area * 0.7);
        // The buttons' captions are inside them: "Enter" and "9".
        for (const ui::CommandButton* b : {&f.C_op(43), &f.C_op(80)})
            EXPECT_GT(count(b->left(), b->top(), b->width(), b->height(), dark), 3) << b->caption();
        f.unload();
    });
}

TEST_F(OutputDialogTest, RealDialogsFeedTheBuilders) {
    const Program program{std::vector<std::string>{"270k"}};
    const VarNames names;
    const auto build = [&](int code) { return build_hi_token(code, {program, names}); };

    test::on_dialog<F_inputA45>("F_inputA45", [](F_inputA45& f) {
        pick(f.Cb1, "k");
        pick(f.Cb2, "週");
        pick(f.Cb_par(0), "Va");
        t::click(f.C_ok);
    });
    BuilderResult r = build(327);
    EXPECT_EQ(r.token, "327#MVa 020000000[k");
    EXPECT_EQ(r.display, "前k#_週_均線糾結%( Va , 20 , MA)");

    test::on_dialog<F_input65>("F_input65", [](F_input65& f) {
        f.T_mobil.set_text("0912345678");
        t::click(f.C_ok);
    });
    r = build(267);
    EXPECT_EQ(r.token, "2670912345678/Hello/單次");

    test::on_dialog<F_input59>("F_input59", [](F_input59& f) {
        EXPECT_EQ(items(f.Cb1).back(), "k");
        f.T_title.set_text("值");
        pick(f.Cb1, "k");
        t::click(f.C_ok);
    });
    r = build(258);
    EXPECT_EQ(r.token, "258值/&k");
    EXPECT_EQ(r.display, "Debug( 值 , k# )");

    test::on_dialog<F_input60>("F_input60", [](F_input60& f) {
        t::click(f.C_op(20));
        f.T_path.set_text("c:\\a.txt");
        t::click(f.C_ok);
    });
    r = build(259);
    EXPECT_EQ(r.token, "259[Va]zc:\\a.txt單z0");
    EXPECT_EQ(r.display, "輸出命令檔( c:\\a.txt , [Va] , 單次 )");
}
