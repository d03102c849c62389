#include "settings/indicators/tec_pages.h"

#include <array>

namespace settings {

namespace {

std::string at(const std::string& array, int i) { return array + "(" + std::to_string(i) + ")"; }

// RSI, wRSI, W%R, BIAS, PSY, CCI: one row per group.
TecPage group_page(const char* tab, const std::string& tag) {
    TecPage p{tab, {{"", {"", "'參數", "'線圖", "'文字"}}}};
    const std::array<const char*, 3> group{"第一組", "第二組", "第三組"};
    for (int g = 0; g < 3; ++g)
        p.rows.push_back(
            {"", {at("Ch_" + tag, g) + "|" + group[g], at("T_" + tag, g), at("C_" + tag, g), at("C_" + tag, g + 3)}});
    return p;
}

// DMI and VK: one period row, then three colour rows.
TecPage row_page(const char* tab, const std::string& tag, const std::array<const char*, 3>& rows) {
    const std::string box = "T_" + tag;
    TecPage p{tab,
              {{"", {"'第1組", "'第2組", "'第3組"}}, {tab, {box, box + "2", box + "3"}}, {"", {"'線圖", "'文字"}}}};
    for (int r = 0; r < 3; ++r) p.rows.push_back({rows[r], {at("C_" + tag, r), at("C_" + tag, r + 3)}});
    return p;
}

// A page of captioned single controls.
TecPage list_page(const char* tab, std::vector<std::pair<std::string, std::string>> rows) {
    TecPage p{tab, {}};
    for (auto& [caption, cell] : rows) p.rows.push_back({caption, {cell}});
    return p;
}

std::vector<TecPage> build_pages() {
    std::vector<TecPage> pages;

    TecPage ma{"MA", {{"移動平均線", {"", "'EMA", "'日數", "'顏色", "Ch_ma1|扣抵標記"}}}};
    for (int i = 0; i < 7; ++i)
        ma.rows.push_back(
            {"", {at("Ch_ma", i) + "|均線" + std::to_string(i + 1), at("Chk_ema", i), at("T_ma", i), at("C_ma", i)}});
    pages.push_back(ma);

    pages.push_back(list_page("SAR", {{"參考日期", "T_sar(0)"},
                                      {"調整係數AF", "T_sar(1)"},
                                      {"AF最大值", "T_sar(2)"},
                                      {"線條顏色", "C_sar(0)"},
                                      {"文字顏色", "C_sar(1)"}}));

    pages.push_back({"成交量",
                     {{"上漲", {"C_qty(0)"}},
                      {"下趺", {"C_qty(1)"}},
                      {"持平", {"C_qty(2)"}},
                      {"文字", {"C_qty(3)"}},
                      {"移動均量線", {"", "'日數", "'顏色"}},
                      {"", {"Ch_qty(0)|均線1", "T_qty(0)", "C_qty(4)"}},
                      {"", {"Ch_qty(1)|均線2", "T_qty(1)", "C_qty(5)"}}}});

    pages.push_back({"買賣超",
                     {{"", {"'線圖", "'文字"}},
                      {"", {"", "C_diff(2)"}},
                      {"買超", {"C_diff(0)", "C_diff(3)", "'(進出貨共用)"}},
                      {"賣超", {"C_diff(1)", "C_diff(4)"}},
                      {"買賣相抵", {"C_diff(5)", "C_diff(6)", "Chk_fbaln|啟動"}}}});

    TecPage tcf{"融資券", {{"", {"'線圖", "'文字", "'柱狀圖", "'增加", "'減少"}}}};
    const std::array<const char*, 3> tcf_rows{"融資", "融券", "外資持股"};
    for (int r = 0; r < 3; ++r)
        tcf.rows.push_back(
            {tcf_rows[r],
             {at("C_tcf", r), at("C_tcf", r + 3), at("Ch_tcf", r), at("C_tcf", r + 6), at("C_tcf", r + 9)}});
    pages.push_back(tcf);

    pages.push_back({"KD",
                     {{"", {"'第1組", "'第2組", "'第3組", "'線圖", "'文字"}},
                      {"RSV", {"T_KD(0)", "T_KD(3)", "T_KD(6)", "", "C_kd(2)"}},
                      {"K線", {"T_KD(1)", "T_KD(4)", "T_KD(7)", "C_kd(0)", "C_kd(3)"}},
                      {"D線", {"T_KD(2)", "T_KD(5)", "T_KD(8)", "C_kd(1)", "C_kd(4)"}},
                      {"J值", {"", "", "", "", "C_kd(5)"}}}});
    pages.push_back(group_page("RSI", "rsi"));
    pages.push_back(group_page("wRSI", "wrsi"));
    pages.push_back({"MACD",
                     {{"", {"'第1組", "'第2組", "'第3組"}},
                      {"MACD", {"T_macd(0)", "T_macd(3)", "T_macd(6)"}},
                      {"快速線", {"T_macd(1)", "T_macd(4)", "T_macd(7)"}},
                      {"慢速線", {"T_macd(2)", "T_macd(5)", "T_macd(8)"}},
                      {"", {"'線圖", "'文字"}},
                      {"DIF", {"C_macd(0)", "C_macd(4)"}},
                      {"MACD", {"C_macd(1)", "C_macd(5)"}},
                      {"上漲(柱)", {"C_macd(2)", "C_macd(6)"}},
                      {"下趺(柱)", {"C_macd(3)", "C_macd(7)"}}}});
    pages.push_back(group_page("W%R", "wr"));
    pages.push_back(group_page("BIAS", "bias"));
    pages.push_back({"MTM",
                     {{"", {"'第1組", "'第2組", "'第3組", "'線圖", "'文字"}},
                      {"MTM", {"T_mtm(0)", "T_mtm(2)", "T_mtm(4)", "C_mtm(0)", "C_mtm(2)"}},
                      {"均線", {"T_mtm(1)", "T_mtm(3)", "T_mtm(5)", "C_mtm(1)", "C_mtm(3)"}}}});
    pages.push_back(list_page("OBV", {{"線圖", "C_obv(0)"}, {"文字", "C_obv(1)"}}));
    pages.push_back(group_page("PSY", "psy"));
    pages.push_back(row_page("DMI", "dmi", {"+DI", "-DI", "ADX"}));
    pages.push_back(row_page("VK", "vk", {"VK", "VD", "J"}));
    pages.push_back(group_page("CCI", "cci"));

    TecPage gold{"黃金切割", {{"計算基準", {"Opt_gold:Opt_gold(0)/Opt_gold(1)|以波段價差為基準|以單一價位為基準"}}}};
    for (int row = 0; row < 2; ++row) {
        TecRow r{row == 0 ? "Label81=上下級距" : "", {}};
        for (int i = 0; i < 6; ++i) r.cells.push_back(at("T_gold_up", 6 * row + i));
        gold.rows.push_back(r);
    }
    TecRow down{"下趺級距", {}};
    for (int i = 0; i < 6; ++i) down.cells.push_back(at("T_gold_down", i));
    gold.rows.push_back(down);
    gold.rows.push_back({"基準線", {"C_gold(0)", "'級距線", "C_gold(1)"}});
    gold.rows.push_back({"", {"'※若無數字請輸入0或保持空白。"}});
    pages.push_back(gold);

    TecPage fib{"費氏係數", {}};
    for (int row = 0; row < 4; ++row) {
        TecRow r{row == 0 ? "級距" : "", {}};
        for (int i = 0; i < 4; ++i) r.cells.push_back(at("T_fib", 4 * row + i));
        fib.rows.push_back(r);
    }
    fib.rows.push_back({"標示顏色", {"C_fib(0)"}});
    fib.rows.push_back({"標示顏色", {"C_fib(1)"}});
    pages.push_back(fib);

    pages.push_back(list_page("分價分量", {{"線圖", "C_pq(0)"}, {"文字", "C_pq(1)"}, {"標示線", "C_pq(2)"}}));
    pages.push_back({"資料維護", {}});

    TecPage main{"主視窗", {{"主視窗比例", {}}}};
    for (int n = 0; n < 5; ++n)
        main.rows.push_back(
            {"主視窗 + " + std::to_string(n) + "  技術視窗", {at("T_main", n), "'%", at("HS_main", n)}});
    pages.push_back(main);

    TecPage ps{"壓力/法人", {{"壓力係數", {}}}};
    const std::array<const char*, 5> band{"輕壓", "小壓", "中壓", "大壓", "重壓"};
    const std::array<const char*, 5> lower{"0.5  ~", "0.75  ~", "1.2  ~", "2  ~", "3  以上"};
    for (int k = 0; k < 5; ++k)
        ps.rows.push_back({band[k], {at("L_ps", k) + "=" + lower[k], at("T_ps", k), at("C_ps", k)}});
    ps.rows.push_back({"法人買進", {}});
    const std::array<const char*, 7> buying{"500-1000",  "1001-2000",  "2001-3000", "3001-5000",
                                            "5001-7000", "7001-10000", "10001以上"};
    for (int j = 0; j < 7; ++j) ps.rows.push_back({buying[j], {at("C_fbs", j)}});
    pages.push_back(ps);

    pages.push_back({"下載", {}});
    pages.push_back({"技術指標", {}});
    pages.push_back({"保歷加",
                     {{"均線", {"T_bol"}},
                      {"", {"'線圖", "'文字"}},
                      {"上限", {"C_bol(0)", "C_bol(3)"}},
                      {"下限", {"C_bol(1)", "C_bol(4)"}},
                      {"均線", {"C_bol(2)"}},
                      {"其他", {"", "C_bol(5)"}}}});
    pages.push_back(list_page("量價背離", {{"K線範圍", "T_qp"},
                                           {"高檔量價背離", "C_qp(0)"},
                                           {"高檔二次以上量價背離", "C_qp(1)"},
                                           {"低檔量價背離", "C_qp(2)"},
                                           {"低檔二次以上量價背離", "C_qp(3)"}}));
    pages.push_back(list_page("指標背離", {{"MACD", "T_bali(0)"},
                                           {"快速線", "T_bali(1)"},
                                           {"慢速線", "T_bali(2)"},
                                           {"發散背離", "C_bali(0)"},
                                           {"收斂背離", "C_bali(1)"}}));
    pages.push_back(list_page("作價警示", {{"顯示顏色", "C_chipa"}}));
    pages.push_back(list_page("均背訊號", {{"K線數", "T_cci_bali"},
                                           {"高檔背離", "C_cci_bali(0)"},
                                           {"低檔背離", "C_cci_bali(1)"},
                                           {"天訊", "C_cci_bali(2)"},
                                           {"地訊", "C_cci_bali(3)"}}));
    pages.push_back(list_page("多空訊號", {{"多頭訊號", "C_signal(0)"},
                                           {"空頭訊號", "C_signal(1)"},
                                           {"疑似高檔反轉", "C_signal(2)"},
                                           {"積極多頭訊號", "C_signal(3)"},
                                           {"積極空頭訊號", "C_signal(4)"},
                                           {"疑似低檔反轉", "C_signal(5)"}}));
    pages.push_back(list_page("多單切入", {{"色標顏色", "C_buy"}}));
    pages.push_back({"安裝碟", {}});

    TecPage mfi{"MFI", {{"", {"'MFI類型", "'參數", "'線圖", "'文字"}}}};
    const std::array<const char*, 3> pair{"Opt1:Opt1/Opt2|1|2", "Opt3:Opt3/Opt4|1|2", "Opt5:Opt5/Opt6|1|2"};
    for (int k = 0; k < 3; ++k)
        mfi.rows.push_back({"第" + std::to_string(k + 1) + "組",
                            {pair[k], at("T_mfi", k), at("C_mfi", 2 * k), at("C_mfi", 2 * k + 1)}});
    mfi.rows.push_back({"", {"'MFI類型 : 1.資金流向指標  2.穹嵐資金流向指標"}});
    pages.push_back(mfi);

    TecPage mao{"MAO", {{"", {"'指標一", "'指標二", "'指標三"}}}};
    for (int j = 1; j <= 6; ++j) {
        TecRow r{j % 2 ? "均線組" + std::to_string((j + 1) / 2) : "", {}};
        for (int k = 0; k < 3; ++k) r.cells.push_back(at("T_maba" + std::to_string(j), k));
        mao.rows.push_back(r);
    }
    pages.push_back(mao);
    return pages;
}

}  // namespace

const std::vector<TecPage>& tec_pages() {
    static const std::vector<TecPage> pages = build_pages();
    return pages;
}

}  // namespace settings
