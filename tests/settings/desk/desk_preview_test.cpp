// The desk preview and the dialog's colour, font and wallpaper buttons: what
// each window shows on a colour desk and, sampling a wallpaper, on a picture
// desk; the frames, marking lines and sample candles; what a chosen colour
// or font changes and what a cancelled one leaves.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include "settings/desk/desk_setup_fixture.h"

namespace settings {
namespace {

constexpr ui::Color kWhite = ui::RGB(255, 255, 255);
constexpr ui::Color kShade = ui::RGB(64, 64, 64);

ui::Color at(const ui::Canvas& c, double x, double y) { return ui::test::pixel(c, x, y); }

// A picture desk over a wallpaper whose left half (x < 480 px) is dark red
// and right half green: the K-line left window mixed with navy, the
// indicator left window inverse, the K-line main and right windows as the
// picture.
std::vector<std::string> picture_desk_style(const std::string& wallpaper) {
    std::vector<std::string> s = sample_style();
    s[0] = "2";
    s[1] = "2", s[2] = "8388608";  // K-line left: mixed, RGB(0, 0, 128)
    s[5] = "3";                    // indicator left: inverse
    s[16] = "4";                   // K-line main: picture
    s[32] = "4";                   // K-line right: picture
    s[36] = wallpaper;
    return s;
}

TEST_F(DeskSetupTest, AColourDeskShowsSingleColoursFramesMarkingLinesAndCandles) {
    F_desk_setup& d = open();
    const ui::Canvas& k = d.Picture5;
    // The K-line main window: white, a solid line in the line colour at the
    // price 60, the frame and its shade along the left edge.
    EXPECT_EQ(at(k, 1000, 600), kWhite);
    EXPECT_EQ(at(k, 1000, 340), d.C_k_line.back_color());
    EXPECT_EQ(ui::test::pixel_at(k, 3, 40), kShade);
    EXPECT_EQ(ui::test::pixel_at(k, 0, 40), d.C_frame.back_color());
    EXPECT_EQ(at(d.Picture2, 400, 1500), ui::RGB(255, 192, 128));
    // Candles: the rising one bordered, the falling one plain; its wick keeps
    // the border colour; the shadow shows right of each body.
    EXPECT_EQ(at(k, 2700, 1300), d.C_k_up.back_color());
    EXPECT_EQ(at(k, 2515, 1300), d.C_st_up.back_color());
    EXPECT_EQ(at(k, 3915, 1300), d.C_k_down.back_color());
    EXPECT_EQ(at(k, 4100, 500), d.C_st_down.back_color());
    EXPECT_EQ(at(k, 2925, 1300), d.C_shadow.back_color());

    // "無" leaves the lines out but keeps the candles; no shadow when unticked.
    ui::test::choose(d.Cb_k_line, 3);
    EXPECT_EQ(at(k, 1000, 340), kWhite);
    EXPECT_EQ(at(k, 2700, 1300), d.C_k_up.back_color());
    ui::test::click(d.Check1);
    EXPECT_EQ(at(k, 2925, 1300), kWhite);
    // A painter alone clears the lines and candles; the full redraw restores them.
    ui::test::choose(d.Cb_tec_line, 1);
    d.Picture7_Paint();
    EXPECT_EQ(at(d.Picture7, 1000, 330), kWhite);
    d.Cb_tec_line_Click();
    int on_line = 0;  // dashed: some pixels of the row, not all
    for (int px = 10; px < 70; ++px)
        on_line += ui::test::pixel_at(d.Picture7, px, ui::twips_to_pixels(330)) == d.C_tec_line.back_color();
    EXPECT_GT(on_line, 10);
    EXPECT_LT(on_line, 60);
}

TEST_F(DeskSetupTest, APictureDeskSamplesTheWallpaperByEachWindowsMode) {
    QImage wall(960, 660, QImage::Format_RGB32);
    wall.fill(QColor(0, 160, 0));
    for (int y = 0; y < 660; ++y)
        for (int x = 0; x < 480; ++x) wall.setPixel(x, y, qRgb(200, 0, 0));
    put_picture("pics/wall.bmp", wall);
    put("intable.fng", picture_desk_style("C:\\pics\\wall.bmp"));
    F_desk_setup& d = open();
    ASSERT_TRUE(d.Option18.value());
    ASSERT_FALSE(d.P_back.picture().empty());
    EXPECT_FALSE(picker_opened());

    EXPECT_EQ(at(d.Picture2, 400, 1500), ui::RGB(200, 0, 128));   // OR with the mixed colour
    EXPECT_EQ(at(d.Picture4, 400, 600), ui::RGB(55, 255, 255));   // inverted
    EXPECT_EQ(at(d.Picture5, 300, 600), ui::RGB(200, 0, 0));      // the main window from x 85 px...
    EXPECT_EQ(at(d.Picture5, 6000, 600), ui::RGB(0, 160, 0));     // ...across the middle of the picture
    EXPECT_EQ(at(d.Picture6, 600, 1500), ui::RGB(0, 160, 0));     // the right window from x 825 px
    EXPECT_EQ(at(d.Picture8, 600, 600), ui::RGB(192, 224, 192));  // mixed with silver

    d.show();
    const std::string png = (QCoreApplication::applicationDirPath() + "/desk_preview.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(d, png));
    const QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    // The window shows what the canvases hold: the inverted left indicator
    // window (cyan) below the mixed K-line left window (red and navy).
    const auto shown = [&](const ui::Canvas& c, double fx, double fy) {
        const QWidget* w = c.widget();
        return shot.pixel(w->mapTo(d.client_widget(), QPoint(int(w->width() * fx), int(w->height() * fy))));
    };
    EXPECT_EQ(shown(d.Picture4, 0.5, 0.2), qRgb(55, 255, 255));
    EXPECT_EQ(shown(d.Picture2, 0.5, 0.37), qRgb(200, 0, 128));
}

TEST_F(DeskSetupTest, AChosenColourGoesOntoItsButtonSamplesOptionAndWindow) {
    F_desk_setup& d = open();
    const ui::Color before = at(d.Picture2, 400, 1500);
    ui::test::answer_next_color(std::nullopt);  // cancelled: nothing changes
    ui::test::click(d.C_kl_b1);
    EXPECT_EQ(d.C_kl_b1.back_color(), ui::RGB(255, 192, 128));
    EXPECT_EQ(at(d.Picture2, 400, 1500), before);

    const struct {
        ui::CommandButton* button;
        std::vector<const ui::Control*> samples;
    } cases[] = {
        {&d.C_stk_no, {&d.L_stk_no}},
        {&d.C_txt, {&d.L_o, &d.L_h, &d.L_l, &d.L_c, &d.L_qty}},
        {&d.C_up, {&d.L_h_num, &d.L_c_num, &d.L_diff}},
        {&d.C_kltxt_color, {&d.L_p[0], &d.L_p[4]}},
        {&d.C_tectxt_color, {&d.L_200000, &d.L_20}},
        {&d.C_tecname_color, {&d.L_tec_ch, &d.L_tec_en}},
        {&d.C_l_price, {&d.L_low}},
        {&d.C_stk_info, {&d.L_stk_info}},
    };
    ui::Color c = 0x102030;
    for (const auto& k : cases) {
        ui::test::answer_next_color(++c);
        ui::test::click(*k.button);
        EXPECT_EQ(k.button->back_color(), c) << k.button->name();
        for (const ui::Control* s : k.samples) EXPECT_EQ(s->fore_color(), c) << s->name();
    }
    ui::test::answer_next_color(ui::RGB(1, 2, 3));
    ui::test::click(d.C_tmp_back);
    EXPECT_EQ(d.C_tmp.back_color(), ui::RGB(1, 2, 3));

    // A window's colour repaints it; the main window keeps its lines and candles.
    ui::test::answer_next_color(ui::RGB(10, 20, 30));
    ui::test::click(d.C_k_b1);
    EXPECT_EQ(at(d.Picture5, 1000, 600), ui::RGB(10, 20, 30));
    EXPECT_EQ(at(d.Picture5, 1000, 340), d.C_k_line.back_color());
    EXPECT_EQ(at(d.Picture5, 2700, 1300), d.C_k_up.back_color());
    // A border colour turns the border on; a shadow colour leaves the shadow off.
    ui::test::click(d.Option11);
    ui::test::click(d.Check1);
    ui::test::answer_next_color(ui::RGB(0, 0, 200));
    ui::test::click(d.C_st_up);
    EXPECT_TRUE(d.Option10.value());
    EXPECT_EQ(at(d.Picture5, 2515, 1300), ui::RGB(0, 0, 200));
    ui::test::answer_next_color(ui::RGB(200, 200, 0));
    ui::test::click(d.C_shadow);
    EXPECT_EQ(d.Check1.value(), 0);
    EXPECT_EQ(at(d.Picture5, 2925, 1300), ui::RGB(10, 20, 30));
    // The frame colour repaints only the frames.
    ui::test::answer_next_color(ui::RGB(0, 200, 200));
    ui::test::click(d.C_frame);
    EXPECT_EQ(ui::test::pixel_at(d.Picture8, 0, 40), ui::RGB(0, 200, 200));
    EXPECT_EQ(at(d.Picture5, 2515, 1300), ui::RGB(0, 0, 200));
}

TEST_F(DeskSetupTest, ASecondColourSwitchesAPictureDeskWindowToMixed) {
    F_desk_setup& d = open();
    // The picture desk without a picture opens the picker; closed by cancel.
    ui::test::on_modal("F_sel_paper", [](ui::Form& f) { f.unload(); });
    ui::test::click(d.Option18);
    EXPECT_TRUE(picker_opened());
    EXPECT_EQ(app::shell().wallpaper_for_desk, -1);
    EXPECT_TRUE(d.Option28.value());
    EXPECT_TRUE(d.C_wall.enabled());
    // Without a picture the picture mode shows white.
    EXPECT_EQ(at(d.Picture7, 1000, 600), kWhite);
    ui::test::click(d.Option24);
    ui::test::answer_next_color(ui::RGB(90, 0, 90));
    ui::test::click(d.C_t_b2);
    EXPECT_TRUE(d.Option23.value());
    EXPECT_EQ(at(d.Picture7, 1000, 600), ui::RGB(90, 0, 90));
    EXPECT_EQ(at(d.Picture7, 1000, 330), d.C_tec_line.back_color());

    // Back to the colour desk: single colours, only those usable.
    ui::test::click(d.Option17);
    EXPECT_TRUE(d.Option22.value());
    EXPECT_FALSE(d.Option23.enabled());
    EXPECT_FALSE(d.C_t_b2.enabled());
    EXPECT_FALSE(d.C_wall.enabled());
    EXPECT_EQ(at(d.Picture7, 1000, 600), d.C_t_b1.back_color());
}

TEST_F(DeskSetupTest, AChosenFontKeepsEachLabelsSize) {
    F_desk_setup& d = open();
    const double display_size = d.Label65.font().size;
    const double sample_size = d.L_80.font().size;
    ui::test::answer_next_font(ui::FontSpec{"DejaVu Sans", 20, true, true});
    ui::test::click(d.C_tectxt_font);
    EXPECT_EQ(d.Label65.caption(), "DejaVu Sans");
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{&d.Label65, &d.L_200000, &d.L_80, &d.L_20}) {
        EXPECT_EQ(c->font().name, "DejaVu Sans") << c->name();
        EXPECT_TRUE(c->font().bold && c->font().italic) << c->name();
    }
    EXPECT_EQ(d.Label65.font().size, display_size);
    EXPECT_EQ(d.L_80.font().size, sample_size);
    ui::test::answer_next_font(std::nullopt);
    ui::test::click(d.C_tmp_font);
    EXPECT_EQ(d.L_tmp_font.caption(), "新細明體");
    ui::test::answer_next_font(ui::FontSpec{"DejaVu Serif", 9, false, true});
    ui::test::click(d.C_tmp_font);
    EXPECT_EQ(d.C_tmp.font().name, "DejaVu Serif");
    EXPECT_EQ(d.C_tmp.font().size, 8.25);
    // OK writes the chosen fonts with their style digits.
    ui::test::click(d.C_ok);
    EXPECT_EQ(items("intable.fng")[8], "3DejaVu Sans");
    EXPECT_EQ(items("intable.fng")[35], "2DejaVu Serif");
}

}  // namespace
}  // namespace settings
