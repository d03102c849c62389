#include "data/db/schema.h"

#include <initializer_list>

#include "data/db/names.h"

namespace db {

namespace {

// A small builder so that each table reads as its column list.
class TableBuilder {
public:
    explicit TableBuilder(const char* name) { t_.name = name; }

    TableBuilder& text(std::initializer_list<const char*> names) { return add(names, ColType::text); }
    TableBuilder& real(std::initializer_list<const char*> names) { return add(names, ColType::real); }
    TableBuilder& integer(std::initializer_list<const char*> names) { return add(names, ColType::integer); }
    // prefix + from .. prefix + to ("fld_", 1, 21 -> fld_1 .. fld_21)
    TableBuilder& numbered(const char* prefix, int from, int to, ColType type) {
        for (int i = from; i <= to; ++i) t_.columns.push_back({prefix + std::to_string(i), type});
        return *this;
    }
    TableBuilder& columns(const std::vector<ColumnDef>& cols) {
        t_.columns.insert(t_.columns.end(), cols.begin(), cols.end());
        return *this;
    }
    TableBuilder& key(std::initializer_list<const char*> cols) {
        t_.primary_key.assign(cols.begin(), cols.end());
        return *this;
    }
    TableBuilder& index(std::initializer_list<const char*> cols) {
        t_.indexes.emplace_back(cols.begin(), cols.end());
        return *this;
    }
    TableBuilder& without_rowid() {
        t_.without_rowid = true;
        return *this;
    }
    // Numeric columns default to 0 (rows added by the system with only some
    // columns must read numbers in the others).
    TableBuilder& zero_defaults() {
        for (auto& c : t_.columns) {
            if (c.type != ColType::text) c.default_zero = true;
        }
        return *this;
    }
    TableDef done() { return std::move(t_); }
    operator TableDef() { return done(); }

private:
    TableBuilder& add(std::initializer_list<const char*> names, ColType type) {
        for (const char* n : names) t_.columns.push_back({n, type});
        return *this;
    }
    TableDef t_;
};

constexpr ColType T = ColType::text;
constexpr ColType R = ColType::real;
constexpr ColType I = ColType::integer;

// ------------------------------------------------------------ shared layouts

TableDef stkname_table(bool with_ma10) {
    TableBuilder t("stkname");
    t.text({"stk_no", "stk_name"}).integer({"market"}).key({"stk_no"});
    if (with_ma10) t.real({"ma10"});
    return t;
}

TableDef trade_detail_layout(const char* name, bool indexed) {
    TableBuilder t(name);
    t.text({"trd_date"})
        .integer({"seq"})
        .text({"stk_no", "kind", "bs"})
        .real({"price", "qty", "now_qty", "tex_rate", "com_rate", "ts_rate", "ch_rate",
               "ch_com_rate", "prom", "ts_self_rate", "ch_prom_rate"})
        .zero_defaults();
    if (indexed) t.index({"trd_date", "seq"}).index({"stk_no"});
    return t;
}

TableDef trade1_layout(const char* name, bool indexed) {
    TableBuilder t(name);
    t.text({"trd_date"})
        .integer({"seq", "cls_no"})
        .text({"cls_date"})
        .integer({"cls_seq"})
        .real({"cls_qty", "cls_price"})
        .zero_defaults();
    if (indexed) t.index({"trd_date", "seq"}).index({"cls_date", "cls_seq"});
    return t;
}

// ------------------------------------------------------------ comb.fan

std::vector<TableDef> comb_tables() {
    std::vector<TableDef> v;

    // End-of-day quotes, institutional trading, margin and short of every
    // stock and day. No column besides the key shares its name with wise or
    // wisescan: their readers join them with alldata and read bare names.
    v.push_back(TableBuilder("alldata")
                    .text({"stk_no", "stk_date"})
                    .real({"stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty", "stk_amt"})
                    .text({"stk_ud"})
                    .real({"stk_brate", "f_buy", "f_sale", "f_diff", "t_buy", "t_sale", "t_diff",
                           "s_buy", "s_sale", "s_diff", "f_total", "f_rate", "b_buy", "b_sale",
                           "n_buy", "n_sale", "m_diff", "ts_buy", "ts_sale", "ts_today_qty",
                           "ts_last_qty", "ch_buy", "ch_sale", "ch_today_qty", "ch_last_qty",
                           "ts_ch_baln"})
                    .key({"stk_no", "stk_date"})
                    .index({"stk_date"}));

    v.push_back(stkname_table(false));

    // Downloaded chip, event and ranking marks per stock and day.
    v.push_back(TableBuilder("wise")
                    .text({"stk_no", "stk_date", "f_chip", "t_chip", "s_chip", "wise_choice",
                           "abs_f", "abs_t", "abs_s", "abs_b"})
                    .real({"stk_val", "stk_ern", "mao_self_arg", "mon_self_arg"})
                    .text({"kd_mark", "min_mark", "kdw_mark", "macd_mark"})
                    .real({"rsi", "wr"})
                    .text({"bias_mark", "ma_cross_mark", "allma1_mark", "allma2_mark",
                           "big_qty_mark", "small_qty_mark", "brk_mark", "withqty_mark",
                           "cross_mark", "t_mark", "jump_mark"})
                    .real({"ju_spc", "jd_spc"})
                    .text({"tail", "opn"})
                    .real({"cycle_rate", "last_one"})
                    .text({"div_mark", "div_date", "stop_mark", "comsale_mark"})
                    .real({"comsale"})
                    .text({"stk_meet", "ts", "ch", "tsch_mark", "baln_mark", "ts_big", "ch_big"})
                    .real({"f_buy_day", "f_sale_day", "t_buy_day", "t_sale_day", "s_buy_day",
                           "s_sale_day", "b_buy_day", "b_sale_day", "m_buy_day", "m_sale_day"})
                    .text({"fbs_mark"})
                    .real({"fbs", "hus", "qty_arg", "amt_arg", "fb_arg", "fs_arg", "tb_arg",
                           "ts_arg", "sb_arg", "ss_arg", "mb_arg", "ms_arg", "f3b_arg", "f3s_arg",
                           "tsu_arg", "tsd_arg", "chu_arg", "chd_arg"})
                    .key({"stk_no", "stk_date"})
                    .index({"stk_date"}));

    // Chip distribution by price level; the row "0000" / price 0 carries the
    // data date in wt.
    v.push_back(TableBuilder("pres")
                    .text({"stk_no"})
                    .real({"price", "wt", "f_hold", "t_hold", "s_hold"})
                    .key({"stk_no", "price"}));

    // Catalogue of the chart's indicators.
    v.push_back(TableBuilder("tec").text({"tec_name"}).real({"tec_no", "seq"}).key({"tec_name"}));

    // Scratch table of the ranking reports.
    v.push_back(TableBuilder("temp").text({"key1", "key2"}).numbered("num", 1, 6, R).index({"key1"}));

    // Screening flags and indicator values per share and day: the columns the
    // recomputation writes, those that arrive with the download, and the rank
    // and mark columns the compound screen reads from the join with alldata.
    v.push_back(TableBuilder("wisescan")
                    .text({"stk_no", "stk_date"})
                    // written by the recomputation
                    .text({"kd_mark"})
                    .real({"k", "d", "k0", "d0"})
                    .text({"kdw_mark"})
                    .real({"k15", "k30", "k60"})
                    .text({"macd_mark"})
                    .real({"df", "df0", "md", "md0", "dsm", "dsm0", "rsi", "wr"})
                    .text({"ma_cross_mark", "ts", "ch", "ts_big", "ch_big", "f_total_mark",
                           "tsch_mark"})
                    .real({"tsch_rate"})
                    .text({"bias_mark"})
                    .real({"bias"})
                    .text({"big_qty_mark", "small_qty_mark", "withqty_mark", "baln_mark"})
                    .integer({"hus"})
                    // downloaded
                    .text({"min_mark", "allma1_mark", "allma2_mark", "brk_mark", "brk_flat",
                           "cross_mark", "jump_mark"})
                    .integer({"ju_spc", "jd_spc"})
                    .text({"pres_mark", "tail", "opn"})
                    .real({"last_one", "cycle_rate"})
                    .text({"fbs_mark"})
                    .real({"fbs"})
                    .integer({"mon_self_arg"})
                    .real({"stk_val", "stk_ern"})
                    .text({"in_out_diff", "abs_f", "abs_t", "abs_s", "abs_b", "abs_m"})
                    .integer({"f_buy_day", "f_sale_day", "t_buy_day", "t_sale_day", "s_buy_day",
                              "s_sale_day", "b_buy_day", "b_sale_day", "m_buy_day", "m_sale_day"})
                    .real({"rate_mon", "rate_year", "mao_rate", "mao_self_arg", "ma10"})
                    // read by the compound screen
                    .integer({"qty_arg", "amt_arg", "fb_arg", "fs_arg", "tb_arg", "ts_arg",
                              "sb_arg", "ss_arg", "mb_arg", "ms_arg", "f3b_arg", "f3s_arg",
                              "tsu_arg", "tsd_arg", "chu_arg", "chd_arg"})
                    .text({"t_mark", "ma_twist", "in_out_mark"})
                    .real({"in_out_qty", "brate", "bs_rate", "seg5_rate", "seg20_rate",
                           "seg60_rate"})
                    .text({"f_chip", "t_chip", "s_chip"})
                    .key({"stk_no", "stk_date"})
                    .index({"stk_date"}));

    // Company fundamentals and corporate events.
    v.push_back(TableBuilder("profile")
                    .text({"stk_no"})
                    .real({"fd1"})
                    .numbered("fd", 2, 11, T)
                    .index({"stk_no"}));
    v.push_back(TableBuilder("report1")
                    .text({"stk_no", "stk_ym", "rep_kind"})
                    .real({"incm_this", "total_year", "total_last_year", "rate_mon", "rate_year",
                           "rate_total"})
                    .index({"stk_no", "stk_ym"}));
    v.push_back(TableBuilder("report2")
                    .text({"stk_no", "rep_ys", "bank"})
                    .numbered("fld_", 1, 21, R)
                    .index({"stk_no", "rep_ys"}));
    v.push_back(TableBuilder("report3")
                    .text({"stk_no", "rep_ys"})
                    .numbered("fld_", 1, 15, R)
                    .index({"stk_no", "rep_ys"}));
    v.push_back(TableBuilder("report4")
                    .text({"stk_no", "rep_year"})
                    .numbered("fld_", 1, 12, R)
                    .index({"stk_no", "rep_year"}));
    v.push_back(TableBuilder("div")
                    .text({"stk_no", "div_date"})
                    .numbered("div_", 1, 5, R)
                    .text({"stop_ch", "last_ch", "stop_ts", "recover_day"})
                    .index({"stk_no", "div_date"}));
    v.push_back(TableBuilder("mhold")
                    .text({"stk_no", "m_position", "m_people"})
                    .real({"hold_qty", "hold_rate"})
                    .index({"stk_no"}));
    v.push_back(TableBuilder("stkmeet")
                    .text({"stk_no", "meet_date", "addr", "purpose", "kind"})
                    .index({"meet_date"}));
    v.push_back(TableBuilder("msale")
                    .text({"stk_no", "sale_date"})
                    .real({"sale_qty"})
                    .text({"sale_people", "position"})
                    .index({"sale_date"}));

    // Market totals, sector indices through the day, order-book totals,
    // options and futures.
    for (const char* name : {"daily2", "daily3"}) {
        v.push_back(TableBuilder(name)
                        .text({"stk_date"})
                        .real({"ms_amt", "ms_num", "ms_qty", "con_buy_num", "con_sale_num",
                               "con_buy_qty", "con_sale_qty", "up_num", "hst_num", "down_num",
                               "lst_num", "mid_num", "un_num", "ms_ts_today_amt", "ms_ts_last_amt",
                               "ms_ch_today_qty", "ms_ch_last_qty", "ms_ts_buy_amt",
                               "ms_ts_sale_amt", "ms_ch_buy", "ms_ch_sale", "f_buy_amt",
                               "f_sale_amt", "t_buy_amt", "t_sale_amt", "s_buy_amt", "s_sale_amt"})
                        .key({"stk_date"}));
    }
    v.push_back(TableBuilder("day_class")
                    .text({"stk_date", "stk_hhmm"})
                    .real({"cls_ms"})
                    .numbered("cls_", 11, 23, R)
                    .numbered("cls_", 25, 29, R)
                    .real({"cls_99", "cls_n8", "cls_n3"})
                    .key({"stk_date", "stk_hhmm"}));
    v.push_back(TableBuilder("otc_class")
                    .text({"stk_date", "stk_hhmm"})
                    .real({"cls_ms", "cls_44", "cls_45", "cls_46", "cls_47", "cls_50", "cls_53",
                           "cls_55", "cls_56", "cls_57", "cls_58", "cls_60", "cls_n8"})
                    .key({"stk_date", "stk_hhmm"}));
    for (const char* name : {"day_consign", "otc_consign"}) {
        v.push_back(TableBuilder(name)
                        .text({"stk_date", "stk_hhmm"})
                        .real({"con_buy_num", "con_sale_num", "con_buy_qty", "con_sale_qty",
                               "ok_amt"})
                        .key({"stk_date", "stk_hhmm"}));
    }
    v.push_back(TableBuilder("day_option")
                    .text({"stk_date", "opt_kind", "opt_ym"})
                    .real({"arv_price"})
                    .text({"opt_pc"})
                    .real({"opt_o", "opt_h", "opt_l", "opt_c", "opt_diff", "opt_qty", "cls_price",
                           "un_num"})
                    .index({"stk_date", "opt_kind"}));
    v.push_back(TableBuilder("day_fex")
                    .text({"stk_date", "fex_kind", "fex_ym"})
                    .real({"fex_o", "fex_h", "fex_l", "fex_c", "fex_diff", "fex_qty", "cls_price",
                           "un_num"})
                    .index({"stk_date", "fex_kind"}));

    // The system's daily signal tables and the announcement messages.
    v.push_back(TableBuilder("hist_compare")
                    .text({"stk_date"})
                    .integer({"body", "top_line", "btm_line", "next_spc"})
                    .key({"stk_date"}));
    v.push_back(TableBuilder("sugest")
                    .text({"stk_no", "stk_date"})
                    .real({"star"})
                    .text({"msg"})
                    .index({"stk_date", "stk_no"})
                    .index({"stk_no", "stk_date"}));
    v.push_back(TableBuilder("cut_line")
                    .text({"stk_no", "stk_date"})
                    .numbered("mk", 1, 8, T)
                    .numbered("mk", 11, 18, T)
                    .text({"dw", "dm", "ww", "wm"})
                    .key({"stk_no", "stk_date"})
                    .index({"stk_date"}));
    v.push_back(TableBuilder("bali")
                    .text({"stk_no", "stk_date"})
                    .real({"t1_d", "t1_w", "t2_d", "t2_w", "t3_d", "t3_w"})
                    .text({"t4_mark", "t4_mark2"})
                    .real({"t5_d", "t5_w"})
                    .text({"t52_mark"})
                    .real({"t53_mark"})
                    .text({"put", "prg_u", "prg_d", "h61_mark", "h62_mark", "inout", "qp_mark",
                           "pt_mark", "av_mark", "bias", "bol", "baln", "ma", "buy", "ip_inout",
                           "h2_mark"})
                    .key({"stk_no", "stk_date"})
                    .index({"stk_date"}));
    v.push_back(TableBuilder("kstylus")
                    .text({"stk_no", "stk_date", "up", "down"})
                    .index({"stk_date", "stk_no"}));
    v.push_back(TableBuilder("bol").text({"stk_no", "mark"}).real({"rate_0", "rate_1"}).index({"stk_no"}));
    v.push_back(TableBuilder("signal")
                    .text({"stk_no", "stk_date"})
                    .real({"ttl"})
                    .text({"dragon"})
                    .real({"attn"})
                    .index({"stk_date", "stk_no"}));
    v.push_back(TableBuilder("board")
                    .text({"msg_date"})
                    .real({"seq"})
                    .text({"level", "msg_txt"})
                    .index({"msg_date", "seq"}));

    // The download log (p_ok 'N' pending, 'Y' done; the maintenance row has
    // none) and the server rows. p_time is "yyyy-mm-dd hh:mm:ss".
    v.push_back(TableBuilder("dload")
                    .text({"p_date"})
                    .integer({"p_seq"})
                    .text({"p_ok", "p_prg", "p_time"})
                    .key({"p_date", "p_seq"}));
    v.push_back(TableBuilder("url")
                    .text({"site_no", "url", "username", "password"})
                    .integer({"port"})
                    .key({"site_no"}));

    // The personal trade book and the rebuild's copies. Uniqueness of
    // (trd_date, seq) comes from the book's numbering, not from the table.
    v.push_back(trade_detail_layout("trade_detail", true));
    v.push_back(trade1_layout("trade1", true));
    v.push_back(trade_detail_layout("re_cucl", false));
    v.push_back(trade1_layout("re_cucl_1", false));
    return v;
}

// ------------------------------------------------------------ user.fan

std::vector<TableDef> user_tables() {
    std::vector<TableDef> v;
    v.push_back(stkname_table(false));
    // Concept groups: one row per member, no key (a member may repeat).
    v.push_back(TableBuilder("concept").text({"cept_name", "stk_no"}).index({"cept_name"}));
    v.push_back(TableBuilder("class_def").text({"cls_no", "cls_name"}));
    v.push_back(TableBuilder("cept_arg")
                    .text({"stk_date", "cept_name", "kind"})
                    .real({"ttl", "up", "even", "down", "g_avg"})
                    .key({"stk_date", "cept_name", "kind"}));
    return v;
}

// ------------------------------------------------------------ mio.fan

std::vector<TableDef> mio_tables() {
    std::vector<TableDef> v;
    v.push_back(TableBuilder("mname").integer({"m_no"}).text({"m_name"}).key({"m_no"}));
    v.push_back(TableBuilder("mdiff")
                    .text({"stk_date", "stk_no"})
                    .integer({"m_no"})
                    .real({"diff_1", "diff_3", "ma10"})
                    .key({"stk_date", "stk_no", "m_no"}));
    v.push_back(TableBuilder("mio10buy")
                    .text({"stk_date", "stk_no"})
                    .integer({"m_no"})
                    .real({"k_buy", "avg_buy", "ma10", "stk_c", "buy_rate", "gain_rate"})
                    .key({"stk_date", "stk_no", "m_no"}));
    v.push_back(stkname_table(true));
    return v;
}

// ------------------------------------------------------------ temp.fan

std::vector<TableDef> temp_tables() {
    std::vector<TableDef> v;
    // The request row of the outside intraday programs (prg "P01"); ans is
    // "N" pending, "Y" answered, "E" failed.
    v.push_back(TableBuilder("ans").text({"prg"}).numbered("par", 1, 9, T).text({"ans"}));
    return v;
}

std::string type_name(ColType t) {
    switch (t) {
    case ColType::text: return "TEXT";
    case ColType::real: return "REAL";
    case ColType::integer: return "INTEGER";
    }
    return "";
}

std::string joined(const std::vector<std::string>& cols) {
    std::string s;
    for (const auto& c : cols) {
        if (!s.empty()) s += ", ";
        s += quote_name(c);
    }
    return s;
}

std::string index_name(const std::string& table, const std::vector<std::string>& cols) {
    std::string n = "ix_" + table;
    for (const auto& c : cols) n += "_" + c;
    return n;
}

}  // namespace

const ColumnDef* TableDef::find(std::string_view column) const {
    for (const auto& c : columns) {
        if (c.name == column) return &c;
    }
    return nullptr;
}

const std::vector<TableDef>& tables_of(Database d) {
    static const std::vector<TableDef> comb = comb_tables();
    static const std::vector<TableDef> user = user_tables();
    static const std::vector<TableDef> mio = mio_tables();
    static const std::vector<TableDef> temp = temp_tables();
    static const std::vector<TableDef> none;
    switch (d) {
    case Database::comb: return comb;
    case Database::user: return user;
    case Database::mio: return mio;
    case Database::temp: return temp;
    case Database::minuate:
    case Database::detail:
    case Database::byprice: return none;  // per-code tables only
    }
    return none;
}

const TableDef* find_table(Database d, std::string_view table) {
    for (const auto& t : tables_of(d)) {
        if (t.name == table) return &t;
    }
    return nullptr;
}

Database database_of(CodeTable kind) {
    switch (kind) {
    case CodeTable::day: return Database::user;
    case CodeTable::minute: return Database::minuate;
    case CodeTable::tick: return Database::detail;
    case CodeTable::price_volume: return Database::byprice;
    case CodeTable::broker_day:
    case CodeTable::stk_broker: return Database::mio;
    }
    return Database::user;
}

TableDef code_table_def(CodeTable kind, std::string_view name_view) {
    const std::string name(name_view);
    quote_name(name);  // refuses an unfit name before anything is built
    switch (kind) {
    case CodeTable::day: {
        // Numeric columns default to 0: today's bar written in online mode
        // sets only the price columns of a new row.
        TableBuilder t(name.c_str());
        t.text({"stk_date"})
            .real({"stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty", "stk_amt",
                   "stk_num"})
            .text({"stk_mark", "stk_ud"})
            .real({"stk_brate", "f_diff", "t_diff", "s_diff", "m_diff", "f_baln", "t_baln",
                   "s_baln", "m_baln", "ts_today_qty", "ch_today_qty", "ts_ch_baln", "f_total",
                   "f_rate", "b_buy", "b_sale", "n_buy", "n_sale", "in_qty", "out_qty"});
        // The listed-market index carries the figures of the next-day
        // commentary and the speculation index.
        if (name == "000") t.integer({"h1_u", "h1_d"}).real({"sugest"});
        return t.zero_defaults().key({"stk_date"}).without_rowid();
    }
    case CodeTable::minute:
        return TableBuilder(name.c_str())
            .text({"stk_date", "stk_hhmm"})
            .real({"stk_o", "stk_h", "stk_l", "stk_c", "qty"})
            .zero_defaults()
            .key({"stk_date", "stk_hhmm"})
            .without_rowid();
    case CodeTable::tick:
        // Several trades may share one second: no key.
        return TableBuilder(name.c_str())
            .text({"stk_date", "stk_time"})
            .real({"ok_price", "qty", "bs", "con_buy", "con_sale"})
            .index({"stk_date", "stk_time"});
    case CodeTable::price_volume:
        return TableBuilder(name.c_str())
            .text({"stk_no", "stk_date"})
            .real({"price", "total_qty"})
            .index({"stk_no", "stk_date"});
    case CodeTable::broker_day:
        return TableBuilder(name.c_str())
            .text({"stk_date", "stk_no"})
            .real({"m_buy", "m_sale", "m_diff"})
            .key({"stk_date", "stk_no"})
            .without_rowid();
    case CodeTable::stk_broker:
        return TableBuilder(name.c_str())
            .text({"stk_date"})
            .integer({"m_no"})
            .real({"m_buy", "m_sale", "m_diff"})
            .key({"stk_date", "m_no"})
            .without_rowid();
    }
    throw Error("unknown kind of per-code table");
}

std::string prc_table_name(std::string_view stk_no) {
    return "prc" + std::string(stk_no.substr(0, 2));
}

std::string broker_table_name(int m_no) { return "sn" + std::to_string(m_no); }

std::vector<std::string> create_table_sql(const TableDef& t) {
    std::vector<std::string> out;
    std::string sql = "create table if not exists " + quote_name(t.name) + " (";
    bool first = true;
    for (const auto& c : t.columns) {
        if (!first) sql += ", ";
        first = false;
        sql += quote_name(c.name) + " " + type_name(c.type);
        bool in_key = false;
        for (const auto& k : t.primary_key) in_key = in_key || k == c.name;
        if (in_key) sql += " not null";
        if (c.default_zero) sql += " default 0";
    }
    if (!t.primary_key.empty()) sql += ", primary key (" + joined(t.primary_key) + ")";
    sql += ")";
    if (t.without_rowid) sql += " without rowid";
    out.push_back(std::move(sql));
    for (const auto& ix : t.indexes) {
        out.push_back("create index if not exists " + quote_name(index_name(t.name, ix)) +
                      " on " + quote_name(t.name) + " (" + joined(ix) + ")");
    }
    return out;
}

void create_tables(Connection& c, Database d) {
    for (const auto& t : tables_of(d)) {
        for (const auto& sql : create_table_sql(t)) c.exec(sql);
    }
}

void create_database(Database d, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    auto c = Connection::open_file(folder / std::string(file_name(d)), OpenMode::create);
    // Write-ahead log: a window walking rows does not block another window's
    // write to the same database, nor an outside import program.
    c.exec("pragma journal_mode = wal");
    Transaction tx(c);
    create_tables(c, d);
    c.exec("pragma user_version = 1");
    tx.commit();
}

void create_databases(const std::filesystem::path& folder) {
    for (Database d : all_databases) create_database(d, folder);
}

void create_code_table(Connection& c, CodeTable kind, std::string_view name) {
    const TableDef t = code_table_def(kind, name);
    for (const auto& sql : create_table_sql(t)) c.exec(sql);
}

}  // namespace db
