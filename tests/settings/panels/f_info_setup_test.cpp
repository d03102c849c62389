// The key-info settings window: an unchanged round trip of now.ifo, the
// threshold check on Enter and the defaults OK writes, the factory set, and
// a missing or short now.ifo.

#include <gtest/gtest.h>

#include <QWidget>

#include "chart/chart_state.h"
#include "common/text_file.h"
#include "settings_files/info_settings.h"
#include "settings/panels/f_info_setup.h"
#include "settings/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace settings {

// The records, items and files these dialogs edit.
using namespace settings_files;

namespace {

class InfoSetupTest : public ui::test::WindowTest {
protected:
    InfoSetupTest() { register_windows(); }
    ~InfoSetupTest() override { chart::chart_state().info_changed = 0; }

    F_info_setup& open() { return static_cast<F_info_setup&>(ui::load_form("F_info_setup")); }
    std::string now_ifo() const { return common::read_text_file((folder.data() / "now.ifo").string()); }
    void put(const char* name, const InfoSettings& s) { write_info_settings(folder.data() / name, s); }

    // Settings unlike the built-in ones.
    static InfoSettings stored() {
        InfoSettings s = builtin_info_settings();
        for (int i = 0; i < kInfoItems; ++i) s.level[std::size_t(i)] = kInfoLevels[std::size_t(i % 4)];
        s.shown[3] = 0;
        s.thresholds[1] = "15";
        s.colours[2] = 12345;
        return s;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder{false};
};

TEST_F(InfoSetupTest, ConfirmingWithoutChangesWritesTheSameFile) {
    put("now.ifo", stored());
    const std::string before = now_ifo();
    F_info_setup& w = open();
    w.show();
    EXPECT_EQ(w.caption(), "個股重要資訊");
    EXPECT_NEAR(w.client_width(), 18620, 30);
    EXPECT_NEAR(w.client_height(), 8800, 30);
    // Every row and button lies inside the window.
    const std::vector<const ui::Control*> corners = {&w.Ch_inf(46), &w.Cb_info(99), &w.C_info(6), &w.C_cancle};
    for (const ui::Control* c : corners) {
        const QWidget* q = c->widget();
        const QPoint corner = q->mapTo(w.client_widget(), QPoint(q->width(), q->height()));
        EXPECT_LE(corner.x(), w.client_widget()->width()) << c->name();
        EXPECT_LE(corner.y(), w.client_widget()->height()) << c->name();
    }
    EXPECT_EQ(w.Ch_inf(3).value(), 0);
    EXPECT_EQ(w.Ch_inf(83).caption(), "人質量大");
    EXPECT_EQ(w.Cb_info(5).text(), "空");
    ASSERT_EQ(w.Cb_info(0).list_count(), 4);
    EXPECT_EQ(w.T_info(10)->text(), "15");
    EXPECT_EQ(w.T_info(8), nullptr);
    EXPECT_EQ(w.C_info(2).back_color(), 12345);
    chart::chart_state().info_changed = 0;
    ui::test::click(w.C_ok);
    EXPECT_EQ(chart::chart_state().info_changed, -1);
    EXPECT_EQ(now_ifo(), before);
}

TEST_F(InfoSetupTest, AThresholdThatIsNotANumberIsToldOnEnterAndWrittenAsItsDefault) {
    put("now.ifo", builtin_info_settings());
    F_info_setup& w = open();
    w.show();
    ui::TextBox& pe_low = *w.T_info(50);
    pe_low.set_text("");
    ui::TextBox& rsi = *w.T_info(9);
    rsi.set_text("");
    ui::test::type(rsi, "ab");
    ui::test::press_key(rsi, ui::keys::tab);
    EXPECT_TRUE(ui::test::messages().empty());
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::type(rsi, "\r");
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "必須為數字!!");
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_EQ(rsi.text(), "ab");
    // Switching an item off keeps its level and threshold.
    ui::test::click(w.Ch_inf(84));
    ui::test::answer_next_color(ui::RGB(1, 2, 3));
    ui::test::click(w.C_info(6));
    ui::test::click(w.C_ok);
    const InfoSettings back = read_info_settings(folder.data() / "now.ifo");
    EXPECT_EQ(back.thresholds[0], "50");  // item 9
    EXPECT_EQ(back.thresholds[6], "20");  // item 50: its default, not its initial 8
    EXPECT_EQ(back.shown[84], 0);
    EXPECT_EQ(back.thresholds[18], "20");
    EXPECT_EQ(back.colours[6], std::int32_t(ui::RGB(1, 2, 3)));
}

TEST_F(InfoSetupTest, TheFactorySetFillsTheWindowAndCancelWritesNothing) {
    put("now.ifo", builtin_info_settings());
    put("default.ifo", stored());
    const std::string before = now_ifo();
    F_info_setup& w = open();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_default);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "回復完成");
    EXPECT_EQ(ui::test::messages()[0].title, "訊息");
    EXPECT_EQ(w.Cb_info(5).text(), "空");
    EXPECT_EQ(w.T_info(10)->text(), "15");
    ui::test::click(w.C_cancle);
    EXPECT_EQ(chart::chart_state().info_changed, 0);
    EXPECT_EQ(now_ifo(), before);
}

TEST_F(InfoSetupTest, AMissingOrShortFileLeavesAUsableWindowWithItsOwnValues) {
    for (const bool shortened : {false, true}) {
        if (shortened) common::write_text_file((folder.data() / "now.ifo").string(), "1\r\n0\r\n");
        ui::test::answer_next_message(ui::Button::ok);
        F_info_setup& w = open();
        ASSERT_EQ(ui::test::messages().size(), shortened ? 3u : 1u);
        EXPECT_NE(ui::test::messages().back().text.find("now.ifo"), std::string::npos);
        EXPECT_EQ(w.Ch_inf(1).value(), 1) << shortened;  // not the 0 of the short file
        EXPECT_EQ(w.Cb_info(1).list_index(), -1);
        EXPECT_EQ(w.T_info(83)->text(), "5000");
        EXPECT_EQ(w.C_info(0).back_color(), ui::RGB(0, 0, 255));
        // A missing factory set is told too and changes nothing.
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(w.C_default);
        EXPECT_EQ(w.T_info(83)->text(), "5000");
        ui::test::click(w.C_ok);
        EXPECT_EQ(read_info_settings(folder.data() / "now.ifo").thresholds[17], "5000");
    }
}

// Every threshold field shows its whole number ("5000" is the widest the
// factory set holds), and its unit stands inside the frame.
TEST_F(InfoSetupTest, ThresholdFieldsShowTheirWholeNumber) {
    put("now.ifo", builtin_info_settings());
    F_info_setup& w = open();
    ui::TextBox& box = *w.T_info(83);
    ASSERT_EQ(box.text(), "5000");
    QWidget* field = box.widget();
    // Frame and inner margins of a line edit: a few pixels on each side.
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance("5000") + 12);
    QWidget* frame = field->parentWidget();
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_LE(child->geometry().right(), frame->width()) << child->objectName().toStdString();
}

}  // namespace
}  // namespace settings
