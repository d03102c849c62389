#pragma once
// Shared by the editor's tests: display texts for the codes the tests use
// (the catalogue's own displays are registered by the palette's builders),
// and a fixed-pitch program area that records what is printed where.

#include <map>
#include <string>
#include <vector>

#include "common/strings.h"
#include "radar/editor/radar_program_editor.h"

namespace radar::test {

// "=" ">" "If" ... for the operator and statement codes, "Show [ K線上方 , ◎ ]"
// for 024, the digits of 025, the data item 031 "開盤價" and the variables.
inline void install_test_catalogue() {
    TokenCatalogue& c = token_catalogue();
    const std::map<int, std::string> fixed{{0, "+"},     {1, "-"},       {6, "("},     {7, ")"},       {8, "="},
                                           {9, ">"},     {11, "<"},      {14, "And"},  {15, "Or"},     {16, "Not"},
                                           {17, "If"},   {18, "ElseIf"}, {19, "Else"}, {20, "End If"}, {21, "Then"},
                                           {22, "Goto"}, {23, "Exit"},   {26, "是"},   {120, "^"},     {121, "Xor"}};
    for (const auto& [code, text] : fixed)
        c.set_renderer(code, code, [text](const std::string&, const ScalarNames&) { return text; });
    c.set_renderer(24, 24, [](const std::string& t, const ScalarNames&) {
        return "Show [ " + std::string(common::mid_chars(t, 4, 1) == "D" ? "K線下方" : "K線上方") + " , " +
               common::mid_chars(t, 5, 1) + " ]";
    });
    c.set_renderer(25, 25, [](const std::string& t, const ScalarNames&) { return common::mid_chars(t, 4); });
    c.set_renderer(31, 31, [](const std::string& t, const ScalarNames&) { return data_token_prefix(t) + "開盤價"; });
    c.set_renderer(
        100, 111, [](const std::string& t, const ScalarNames& n) { return *n.caption_of_code(script::token_code(t)); });
}

// A fixed-pitch area (100 twips an ASCII character, 200 a wide one) 5,000
// twips wide, rows full at 4,000; the measuring box 3,000 wide. The palette
// inserts the bare code of an index.
struct FakeArea : EditorHost {
    ProgramEditor* editor = nullptr;
    std::vector<int> palette;
    std::map<int, std::string> rows;                        // screen row -> the last text printed on it
    std::vector<std::pair<std::string, ui::Color>> pieces;  // every print, in order
    int focus_calls = 0;
    int inverted = 0;
    double width = 5000;

    double area_width() const override { return width; }
    double area_height() const override { return 9795; }
    double text_width(std::string_view text) const override {
        double w = 0;
        for (const std::string& ch : common::split_chars(text)) w += ch.size() == 1 ? 100 : 200;
        return w;
    }
    double measure_width() const override { return 3000; }
    double measure_text_width(std::string_view text) const override { return text_width(text); }
    double text_height() const override { return 240; }
    void clear_area() override { rows.clear(); }
    void fill_band(double top, double bottom) override {
        for (int s = static_cast<int>((top + 100) / 250); band_top(s) < bottom; ++s) rows.erase(s);
    }
    void print_text(double, double y, const std::string& text, ui::Color color) override {
        rows[static_cast<int>((y + 80) / 250)] += text;
        pieces.emplace_back(text, color);
    }
    void invert_box(double, double, double, double) override { ++inverted; }
    void C_op_Click(int index) override {
        palette.push_back(index);
        editor->insert_token(script::code_text(index));
    }
    void focus_program_area() override { ++focus_calls; }
};

}  // namespace radar::test
