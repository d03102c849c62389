#include "data/db/schema.h"

#include "data/db/names.h"

namespace db {

namespace {

// The tables are written as data and read into TableDefs once, so that the
// definitions read like a schema and compile in no time.
//
// columns: names separated by blanks; "T:", "R:", "I:" set the type of the
// names after them (text, real, integer); "fld_{1-21}" stands for fld_1 ..
// fld_21. key: the key columns, comma-separated. indexes: column lists
// separated by ";", their columns by ",".
struct TableSpec {
    const char* name;
    const char* columns;
    const char* key = "";
    const char* indexes = "";
    bool zero_defaults = false;  // numeric columns of a new row read 0
};

// ------------------------------------------------------------ comb.fan

const TableSpec comb_specs[] = {
    // End-of-day quotes, institutional trading, margin and short of every
    // stock and day. No column besides the key shares its name with wise or
    // wisescan: their readers join them with alldata and read bare names.
    {"alldata",
     "T: stk_no stk_date R: stk_o stk_h stk_l stk_c stk_diff stk_qty stk_amt T: stk_ud "
     "R: stk_brate f_buy f_sale f_diff t_buy t_sale t_diff s_buy s_sale s_diff f_total f_rate "
     "b_buy b_sale n_buy n_sale m_diff ts_buy ts_sale ts_today_qty ts_last_qty ch_buy ch_sale "
     "ch_today_qty ch_last_qty ts_ch_baln",
     "stk_no,stk_date", "stk_date"},
    {"stkname", "T: stk_no stk_name I: market", "stk_no"},
    // Downloaded chip, event and ranking marks per stock and day.
    {"wise",
     "T: stk_no stk_date f_chip t_chip s_chip wise_choice abs_f abs_t abs_s abs_b "
     "R: stk_val stk_ern mao_self_arg mon_self_arg T: kd_mark min_mark kdw_mark macd_mark "
     "R: rsi wr T: bias_mark ma_cross_mark allma1_mark allma2_mark big_qty_mark small_qty_mark "
     "brk_mark withqty_mark cross_mark t_mark jump_mark R: ju_spc jd_spc T: tail opn "
     "R: cycle_rate last_one T: div_mark div_date stop_mark comsale_mark R: comsale "
     "T: stk_meet ts ch tsch_mark baln_mark ts_big ch_big "
     "R: f_buy_day f_sale_day t_buy_day t_sale_day s_buy_day s_sale_day b_buy_day b_sale_day "
     "m_buy_day m_sale_day T: fbs_mark R: fbs hus qty_arg amt_arg fb_arg fs_arg tb_arg ts_arg "
     "sb_arg ss_arg mb_arg ms_arg f3b_arg f3s_arg tsu_arg tsd_arg chu_arg chd_arg",
     "stk_no,stk_date", "stk_date"},
    // Chip distribution by price level; the row "0000" / price 0 carries the
    // data date in wt.
    {"pres", "T: stk_no R: price wt f_hold t_hold s_hold", "stk_no,price"},
    // Catalogue of the chart's indicators.
    {"tec", "T: tec_name R: tec_no seq", "tec_name"},
    // Scratch table of the ranking reports.
    {"temp", "T: key1 key2 R: num{1-6}", "", "key1"},
    // Screening flags and indicator values per share and day: the columns the
    // recomputation writes, those that arrive with the download, and the rank
    // and mark columns the compound screen reads from the join with alldata.
    {"wisescan",
     "T: stk_no stk_date "
     // written by the recomputation
     "T: kd_mark R: k d k0 d0 T: kdw_mark R: k15 k30 k60 T: macd_mark "
     "R: df df0 md md0 dsm dsm0 rsi wr "
     "T: ma_cross_mark ts ch ts_big ch_big f_total_mark tsch_mark R: tsch_rate "
     "T: bias_mark R: bias T: big_qty_mark small_qty_mark withqty_mark baln_mark I: hus "
     // downloaded
     "T: min_mark allma1_mark allma2_mark brk_mark brk_flat cross_mark jump_mark "
     "I: ju_spc jd_spc T: pres_mark tail opn R: last_one cycle_rate T: fbs_mark R: fbs "
     "I: mon_self_arg R: stk_val stk_ern T: in_out_diff abs_f abs_t abs_s abs_b abs_m "
     "I: f_buy_day f_sale_day t_buy_day t_sale_day s_buy_day s_sale_day b_buy_day b_sale_day "
     "m_buy_day m_sale_day R: rate_mon rate_year mao_rate mao_self_arg ma10 "
     // read by the compound screen
     "I: qty_arg amt_arg fb_arg fs_arg tb_arg ts_arg sb_arg ss_arg mb_arg ms_arg f3b_arg "
     "f3s_arg tsu_arg tsd_arg chu_arg chd_arg T: t_mark ma_twist in_out_mark "
     "R: in_out_qty brate bs_rate seg5_rate seg20_rate seg60_rate T: f_chip t_chip s_chip",
     "stk_no,stk_date", "stk_date"},

    // Company fundamentals and corporate events.
    {"profile", "T: stk_no R: fd1 T: fd{2-11}", "", "stk_no"},
    {"report1",
     "T: stk_no stk_ym rep_kind R: incm_this total_year total_last_year rate_mon rate_year "
     "rate_total",
     "", "stk_no,stk_ym"},
    {"report2", "T: stk_no rep_ys bank R: fld_{1-21}", "", "stk_no,rep_ys"},
    {"report3", "T: stk_no rep_ys R: fld_{1-15}", "", "stk_no,rep_ys"},
    {"report4", "T: stk_no rep_year R: fld_{1-12}", "", "stk_no,rep_year"},
    {"div", "T: stk_no div_date R: div_{1-5} T: stop_ch last_ch stop_ts recover_day", "", "stk_no,div_date"},
    {"mhold", "T: stk_no m_position m_people R: hold_qty hold_rate", "", "stk_no"},
    {"stkmeet", "T: stk_no meet_date addr purpose kind", "", "meet_date"},
    {"msale", "T: stk_no sale_date R: sale_qty T: sale_people position", "", "sale_date"},

    // Market totals, sector indices through the day, order-book totals,
    // options and futures.
    {"daily2",
     "T: stk_date R: ms_amt ms_num ms_qty con_buy_num con_sale_num con_buy_qty con_sale_qty "
     "up_num hst_num down_num lst_num mid_num un_num ms_ts_today_amt ms_ts_last_amt "
     "ms_ch_today_qty ms_ch_last_qty ms_ts_buy_amt ms_ts_sale_amt ms_ch_buy ms_ch_sale "
     "f_buy_amt f_sale_amt t_buy_amt t_sale_amt s_buy_amt s_sale_amt",
     "stk_date"},
    {"daily3",
     "T: stk_date R: ms_amt ms_num ms_qty con_buy_num con_sale_num con_buy_qty con_sale_qty "
     "up_num hst_num down_num lst_num mid_num un_num ms_ts_today_amt ms_ts_last_amt "
     "ms_ch_today_qty ms_ch_last_qty ms_ts_buy_amt ms_ts_sale_amt ms_ch_buy ms_ch_sale "
     "f_buy_amt f_sale_amt t_buy_amt t_sale_amt s_buy_amt s_sale_amt",
     "stk_date"},
    {"day_class", "T: stk_date stk_hhmm R: cls_ms cls_{11-23} cls_{25-29} cls_99 cls_n8 cls_n3", "stk_date,stk_hhmm"},
    {"otc_class",
     "T: stk_date stk_hhmm R: cls_ms cls_44 cls_45 cls_46 cls_47 cls_50 cls_53 cls_55 cls_56 "
     "cls_57 cls_58 cls_60 cls_n8",
     "stk_date,stk_hhmm"},
    {"day_consign", "T: stk_date stk_hhmm R: con_buy_num con_sale_num con_buy_qty con_sale_qty ok_amt",
     "stk_date,stk_hhmm"},
    {"otc_consign", "T: stk_date stk_hhmm R: con_buy_num con_sale_num con_buy_qty con_sale_qty ok_amt",
     "stk_date,stk_hhmm"},
    {"day_option",
     "T: stk_date opt_kind opt_ym R: arv_price T: opt_pc R: opt_o opt_h opt_l opt_c opt_diff "
     "opt_qty cls_price un_num",
     "", "stk_date,opt_kind"},
    {"day_fex", "T: stk_date fex_kind fex_ym R: fex_o fex_h fex_l fex_c fex_diff fex_qty cls_price un_num", "",
     "stk_date,fex_kind"},

    // The system's daily signal tables and the announcement messages.
    {"hist_compare", "T: stk_date I: body top_line btm_line next_spc", "stk_date"},
    {"sugest", "T: stk_no stk_date R: star T: msg", "", "stk_date,stk_no;stk_no,stk_date"},
    {"cut_line", "T: stk_no stk_date mk{1-8} mk{11-18} dw dm ww wm", "stk_no,stk_date", "stk_date"},
    {"bali",
     "T: stk_no stk_date R: t1_d t1_w t2_d t2_w t3_d t3_w T: t4_mark t4_mark2 R: t5_d t5_w "
     "T: t52_mark R: t53_mark T: put prg_u prg_d h61_mark h62_mark inout qp_mark pt_mark "
     "av_mark bias bol baln ma buy ip_inout h2_mark",
     "stk_no,stk_date", "stk_date"},
    {"kstylus", "T: stk_no stk_date up down", "", "stk_date,stk_no"},
    {"bol", "T: stk_no mark R: rate_0 rate_1", "", "stk_no"},
    {"signal", "T: stk_no stk_date R: ttl T: dragon R: attn", "", "stk_date,stk_no"},
    {"board", "T: msg_date R: seq T: level msg_txt", "", "msg_date,seq"},

    // The download log (p_ok 'N' pending, 'Y' done; the maintenance row has
    // none) and the server rows. p_time is "yyyy-mm-dd hh:mm:ss".
    {"dload", "T: p_date I: p_seq T: p_ok p_prg p_time", "p_date,p_seq"},
    {"url", "T: site_no url username password I: port", "site_no"},

    // The personal trade book and the rebuild's copies. Uniqueness of
    // (trd_date, seq) comes from the book's numbering, not from the table;
    // every numeric column reads 0 when an entry does not set it.
    {"trade_detail",
     "T: trd_date I: seq T: stk_no kind bs R: price qty now_qty tex_rate com_rate ts_rate "
     "ch_rate ch_com_rate prom ts_self_rate ch_prom_rate",
     "", "trd_date,seq;stk_no", true},
    {"trade1", "T: trd_date I: seq cls_no T: cls_date I: cls_seq R: cls_qty cls_price", "",
     "trd_date,seq;cls_date,cls_seq", true},
    {"re_cucl",
     "T: trd_date I: seq T: stk_no kind bs R: price qty now_qty tex_rate com_rate ts_rate "
     "ch_rate ch_com_rate prom ts_self_rate ch_prom_rate",
     "", "", true},
    {"re_cucl_1", "T: trd_date I: seq cls_no T: cls_date I: cls_seq R: cls_qty cls_price", "", "", true},
};

// ------------------------------------------------------------ user.fan

const TableSpec user_specs[] = {
    {"stkname", "T: stk_no stk_name I: market", "stk_no"},
    // Concept groups: one row per member, no key (a member may repeat).
    {"concept", "T: cept_name stk_no", "", "cept_name"},
    {"class_def", "T: cls_no cls_name"},
    {"cept_arg", "T: stk_date cept_name kind R: ttl up even down g_avg", "stk_date,cept_name,kind"},
};

// ------------------------------------------------------------ mio.fan

const TableSpec mio_specs[] = {
    {"mname", "I: m_no T: m_name", "m_no"},
    {"mdiff", "T: stk_date stk_no I: m_no R: diff_1 diff_3 ma10", "stk_date,stk_no,m_no"},
    {"mio10buy", "T: stk_date stk_no I: m_no R: k_buy avg_buy ma10 stk_c buy_rate gain_rate", "stk_date,stk_no,m_no"},
    {"stkname", "T: stk_no stk_name I: market R: ma10", "stk_no"},
};

// ------------------------------------------------------------ temp.fan

const TableSpec temp_specs[] = {
    // The request row of the outside intraday programs (prg "P01"); ans is
    // "N" pending, "Y" answered, "E" failed; req_id names the request the row
    // holds, so that an answer is never taken for another request.
    {"ans", "T: prg par{1-9} ans req_id"},
};

// ------------------------------------------------------------ per-code tables

// Day series (user.fan). SQLite reads every table definition of a database
// when a connection first uses it, so the per-code tables are kept plain for
// the ~2,000 of them in user.fan: no column defaults (upsert_day_row() gives a
// new row its zeros instead) and ordinary row tables with a key index (a
// "without rowid" table costs twice as much to read in).
const TableSpec day_spec = {
    "",
    "T: stk_date R: stk_o stk_h stk_l stk_c stk_diff stk_qty stk_amt stk_num T: stk_mark stk_ud "
    "R: stk_brate f_diff t_diff s_diff m_diff f_baln t_baln s_baln m_baln ts_today_qty "
    "ch_today_qty ts_ch_baln f_total f_rate b_buy b_sale n_buy n_sale in_qty out_qty",
    "stk_date"};
// The listed-market index "000" also carries the figures of the next-day
// commentary and the speculation index.
const TableSpec index_000_spec = {
    "",
    "T: stk_date R: stk_o stk_h stk_l stk_c stk_diff stk_qty stk_amt stk_num T: stk_mark stk_ud "
    "R: stk_brate f_diff t_diff s_diff m_diff f_baln t_baln s_baln m_baln ts_today_qty "
    "ch_today_qty ts_ch_baln f_total f_rate b_buy b_sale n_buy n_sale in_qty out_qty "
    "I: h1_u h1_d R: sugest",
    "stk_date"};
const TableSpec minute_spec = {"", "T: stk_date stk_hhmm R: stk_o stk_h stk_l stk_c qty", "stk_date,stk_hhmm"};
// Several trades may share one second: no key.
const TableSpec tick_spec = {"", "T: stk_date stk_time R: ok_price qty bs con_buy con_sale", "", "stk_date,stk_time"};
const TableSpec price_volume_spec = {"", "T: stk_no stk_date R: price total_qty", "", "stk_no,stk_date"};
const TableSpec broker_day_spec = {"", "T: stk_date stk_no R: m_buy m_sale m_diff", "stk_date,stk_no"};
const TableSpec stk_broker_spec = {"", "T: stk_date I: m_no R: m_buy m_sale m_diff", "stk_date,m_no"};

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        const std::string_view part = s.substr(start, end - start);
        const auto b = part.find_first_not_of(' ');
        if (b != std::string_view::npos) {
            const auto e = part.find_last_not_of(' ');
            out.emplace_back(part.substr(b, e - b + 1));
        }
        start = end + 1;
    }
    return out;
}

TableDef make_table(const TableSpec& spec, std::string name) {
    TableDef t;
    t.name = std::move(name);
    ColType type = ColType::text;
    for (const auto& word : split(spec.columns, ' ')) {
        if (word == "T:") {
            type = ColType::text;
        } else if (word == "R:") {
            type = ColType::real;
        } else if (word == "I:") {
            type = ColType::integer;
        } else if (const auto brace = word.find('{'); brace != std::string::npos) {
            const std::string prefix = word.substr(0, brace);
            const auto dash = word.find('-', brace);
            const int from = std::stoi(word.substr(brace + 1, dash - brace - 1));
            const int to = std::stoi(word.substr(dash + 1));
            for (int i = from; i <= to; ++i) t.columns.push_back({prefix + std::to_string(i), type});
        } else {
            t.columns.push_back({word, type});
        }
    }
    t.primary_key = split(spec.key, ',');
    for (const auto& ix : split(spec.indexes, ';')) t.indexes.push_back(split(ix, ','));
    if (spec.zero_defaults) {
        for (auto& c : t.columns) c.default_zero = c.type != ColType::text;
    }
    return t;
}

template <std::size_t N>
std::vector<TableDef> make_tables(const TableSpec (&specs)[N]) {
    std::vector<TableDef> v;
    for (const auto& s : specs) v.push_back(make_table(s, s.name));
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
    static const std::vector<TableDef> comb = make_tables(comb_specs);
    static const std::vector<TableDef> user = make_tables(user_specs);
    static const std::vector<TableDef> mio = make_tables(mio_specs);
    static const std::vector<TableDef> temp = make_tables(temp_specs);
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
    std::string name(name_view);
    quote_name(name);  // refuses an unfit name before anything is built
    switch (kind) {
    case CodeTable::day: return make_table(name == "000" ? index_000_spec : day_spec, name);
    case CodeTable::minute: return make_table(minute_spec, name);
    case CodeTable::tick: return make_table(tick_spec, name);
    case CodeTable::price_volume: return make_table(price_volume_spec, name);
    case CodeTable::broker_day: return make_table(broker_day_spec, name);
    case CodeTable::stk_broker: return make_table(stk_broker_spec, name);
    }
    throw Error("unknown kind of per-code table");
}

std::string prc_table_name(std::string_view stk_no) { return "prc" + std::string(stk_no.substr(0, 2)); }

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
    out.push_back(std::move(sql));
    for (const auto& ix : t.indexes) {
        out.push_back("create index if not exists " + quote_name(index_name(t.name, ix)) + " on " + quote_name(t.name) +
                      " (" + joined(ix) + ")");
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

bool upsert_day_row(Connection& c, std::string_view code, std::string_view date, const Fields& values) {
    const TableDef t = code_table_def(CodeTable::day, code);
    Fields zeros;
    for (const auto& col : t.columns) {
        if (col.type == ColType::text) continue;
        bool given = false;
        for (const auto& v : values) given = given || v.first == col.name;
        if (!given) zeros.emplace_back(col.name, 0);
    }
    return upsert(c, code, {{"stk_date", std::string(date)}}, values, zeros);
}

}  // namespace db
