#include "data/remote/odbc_connection.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

#include "common/strings.h"

namespace remote {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    return common::to_lower_ascii(a) == common::to_lower_ascii(b);
}

struct DiagRecord {
    std::string state;
    long native = 0;
    std::string message;
};

std::vector<DiagRecord> diagnostics(SQLSMALLINT type, SQLHANDLE h) {
    std::vector<DiagRecord> out;
    if (!h) return out;
    for (SQLSMALLINT i = 1; i <= 20; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR msg[1024] = {};
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRec(type, h, i, state, &native, msg, sizeof msg, &len);
        if (!SQL_SUCCEEDED(rc)) break;
        out.push_back({reinterpret_cast<char*>(state), static_cast<long>(native), reinterpret_cast<char*>(msg)});
    }
    return out;
}

bool contains_lower(const std::string& text, std::string_view what) {
    return common::to_lower_ascii(text).find(what) != std::string::npos;
}

// The drivers' text on one line, without the password should a driver
// ever repeat it.
std::string driver_text(const std::vector<DiagRecord>& records, const std::string& password) {
    std::string out;
    for (const DiagRecord& r : records) {
        std::string line;
        bool blank = false;
        for (char ch : r.message) {
            if (std::isspace(static_cast<unsigned char>(ch))) {
                blank = true;
                continue;
            }
            if (blank && !line.empty()) line += ' ';
            blank = false;
            line += ch;
        }
        if (line.empty() || out.find(line) != std::string::npos) continue;
        if (!out.empty()) out += "; ";
        out += line;
    }
    if (!password.empty()) {
        for (std::size_t at = out.find(password); at != std::string::npos; at = out.find(password, at + 3))
            out.replace(at, password.size(), "***");
    }
    return out;
}

enum class Stage { connect, statement };

// `dead`: the driver manager reports the connection as lost.
Fault classify(const std::vector<DiagRecord>& records, Stage stage, bool dead) {
    bool refused = false, timed_out = false, link = dead, no_driver = false;
    for (const DiagRecord& r : records) {
        const std::string& s = r.state;
        if (s == "HYT00" || s == "HYT01" || s == "57014" || contains_lower(r.message, "timeout expired") ||
            contains_lower(r.message, "timed out"))
            timed_out = true;
        if (s.rfind("28", 0) == 0 || r.native == 18456 || r.native == 4060 ||
            contains_lower(r.message, "authentication failed") || contains_lower(r.message, "login failed") ||
            contains_lower(r.message, "no pg_hba.conf entry") ||
            (stage == Stage::connect && contains_lower(r.message, "does not exist")))
            refused = true;
        if (s.rfind("08", 0) == 0 || contains_lower(r.message, "connection has been lost") ||
            contains_lower(r.message, "closed the connection"))
            link = true;
        if (s == "IM002" || s == "IM003" || contains_lower(r.message, "can't open lib")) no_driver = true;
    }
    if (no_driver) return Fault::not_configured;
    if (timed_out) return Fault::timed_out;
    if (refused) return Fault::login_refused;
    if (link) return Fault::unreachable;
    return stage == Stage::connect ? Fault::unreachable : Fault::bad_answer;
}

Failure failure_of(const ServerSettings& s, const std::vector<DiagRecord>& records, Stage stage, bool dead) {
    const Fault f = classify(records, stage, dead);
    std::string head;
    switch (f) {
    case Fault::not_configured: head = "遠端資料庫驅動程式無法載入 (" + s.driver + ")"; break;
    case Fault::unreachable: head = "無法連線到遠端資料庫 " + describe(s); break;
    case Fault::login_refused: head = "遠端資料庫拒絕登入 " + describe(s); break;
    case Fault::timed_out: head = "遠端資料庫逾時 (" + std::to_string(s.timeout_seconds) + " 秒) " + describe(s); break;
    case Fault::bad_answer: head = "遠端資料庫回應錯誤 " + describe(s); break;
    }
    const std::string detail = driver_text(records, s.password);
    return {f, detail.empty() ? head : head + ": " + detail};
}

bool is_integer_type(SQLSMALLINT t) {
    return t == SQL_BIT || t == SQL_TINYINT || t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_BIGINT;
}

bool is_real_type(SQLSMALLINT t) {
    return t == SQL_REAL || t == SQL_FLOAT || t == SQL_DOUBLE || t == SQL_NUMERIC || t == SQL_DECIMAL;
}

bool pads(SQLSMALLINT t) { return t == SQL_CHAR || t == SQL_WCHAR; }

// A statement handle, freed when it goes.
struct StatementHandle {
    SQLHSTMT h = nullptr;
    ~StatementHandle() {
        if (h) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

// The bound form of one parameter; it must stay put until the statement ran.
struct ParamBuffer {
    SQLBIGINT integer = 0;
    double real = 0;
    std::string text;
    SQLLEN indicator = 0;
};

// A statement that ran, with the parameters bound to it.
struct Executed {
    StatementHandle st;
    std::vector<ParamBuffer> buffers;
};

}  // namespace

namespace detail {

struct Link {
    ServerSettings settings;
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    bool connected = false;
    bool in_transaction = false;

    ~Link() {
        if (connected) SQLDisconnect(dbc);
        if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }

    Failure fail(SQLSMALLINT type, SQLHANDLE h, Stage stage) const {
        SQLUINTEGER dead = SQL_CD_FALSE;
        if (connected && stage == Stage::statement) SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
        return failure_of(settings, diagnostics(type, h), stage, dead == SQL_CD_TRUE);
    }

    // Allocates, prepares and binds; runs the statement.
    Result<Done> run(Executed& e, std::string_view sql, const db::Params& p) {
        StatementHandle& st = e.st;
        std::vector<ParamBuffer>& buffers = e.buffers;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st.h))) {
            st.h = nullptr;
            return fail(SQL_HANDLE_DBC, dbc, Stage::statement);
        }
        SQLSetStmtAttr(st.h, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(settings.timeout_seconds)), 0);
        const std::string text(sql);
        if (!SQL_SUCCEEDED(SQLPrepare(st.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                      static_cast<SQLINTEGER>(text.size()))))
            return fail(SQL_HANDLE_STMT, st.h, Stage::statement);
        buffers.assign(p.size(), ParamBuffer{});
        for (std::size_t i = 0; i < p.size(); ++i) {
            ParamBuffer& b = buffers[i];
            const SQLUSMALLINT n = static_cast<SQLUSMALLINT>(i + 1);
            SQLRETURN rc = SQL_SUCCESS;
            switch (p[i].type()) {
            case db::Value::Kind::null:
                b.indicator = SQL_NULL_DATA;
                rc =
                    SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &b.indicator);
                break;
            case db::Value::Kind::integer:
                b.integer = p[i].as_integer();
                if (b.integer >= INT32_MIN && b.integer <= INT32_MAX) {
                    // Both servers compare and store a 32-bit parameter into any whole-number column.
                    rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_INTEGER, 0, 0, &b.integer, 0,
                                          nullptr);
                } else {
                    rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integer, 0,
                                          nullptr);
                }
                break;
            case db::Value::Kind::real:
                b.real = p[i].as_real();
                rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.real, 0, nullptr);
                break;
            case db::Value::Kind::text:
                b.text = p[i].as_text();
                b.indicator = static_cast<SQLLEN>(b.text.size());
                rc = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                      std::max<SQLULEN>(1, b.text.size()), 0, b.text.data(),
                                      static_cast<SQLLEN>(b.text.size()), &b.indicator);
                break;
            }
            if (!SQL_SUCCEEDED(rc)) return fail(SQL_HANDLE_STMT, st.h, Stage::statement);
        }
        const SQLRETURN rc = SQLExecute(st.h);
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) return fail(SQL_HANDLE_STMT, st.h, Stage::statement);
        return done();
    }
};

}  // namespace detail

Rows::Rows(std::vector<std::string> names, std::vector<std::vector<db::Value>> cells)
    : names_(std::move(names)), cells_(std::move(cells)) {}

bool Rows::next() {
    if (at_ + 1 >= static_cast<long>(cells_.size())) {
        at_ = static_cast<long>(cells_.size());
        return false;
    }
    ++at_;
    return true;
}

std::optional<int> Rows::find_column(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (same_name(names_[i], name)) return static_cast<int>(i);
    return std::nullopt;
}

Status Rows::expect_columns(std::initializer_list<std::string_view> names) const {
    for (std::string_view n : names)
        if (!find_column(n)) return Failure{Fault::bad_answer, "遠端資料庫回應缺少欄位 " + std::string(n)};
    return done();
}

const db::Value& Rows::get(std::string_view name) const {
    const auto c = find_column(name);
    if (!c) throw std::out_of_range("the reply has no column " + std::string(name));
    if (at_ < 0 || at_ >= static_cast<long>(cells_.size())) throw std::out_of_range("no current row");
    return cells_[static_cast<std::size_t>(at_)][static_cast<std::size_t>(*c)];
}

Connection::Connection(std::unique_ptr<detail::Link> link) : link_(std::move(link)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

Result<Connection> Connection::open(const ServerSettings& s) {
    auto cs = connection_string(s);
    if (!cs) return cs.failure();
    auto link = std::make_unique<detail::Link>();
    link->settings = s;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &link->env)))
        return Failure{Fault::not_configured, "ODBC 驅動程式管理員無法使用"};
    SQLSetEnvAttr(link->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, link->env, &link->dbc)))
        return link->fail(SQL_HANDLE_ENV, link->env, Stage::connect);
    const auto seconds = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(s.timeout_seconds));
    SQLSetConnectAttr(link->dbc, SQL_ATTR_LOGIN_TIMEOUT, seconds, 0);
    SQLSetConnectAttr(link->dbc, SQL_ATTR_CONNECTION_TIMEOUT, seconds, 0);
    const SQLRETURN rc =
        SQLDriverConnect(link->dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs->data()),
                         static_cast<SQLSMALLINT>(cs->size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    // The connection string holds the password: it goes as soon as it served.
    std::fill(cs->begin(), cs->end(), '\0');
    if (!SQL_SUCCEEDED(rc)) return link->fail(SQL_HANDLE_DBC, link->dbc, Stage::connect);
    link->connected = true;
    return Connection(std::move(link));
}

Result<Rows> Connection::query(std::string_view sql, const db::Params& p) {
    detail::Link& l = *link_;
    Executed e;
    if (auto r = l.run(e, sql, p); !r) return r.failure();
    const StatementHandle& st = e.st;

    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(st.h, &count))) return l.fail(SQL_HANDLE_STMT, st.h, Stage::statement);
    std::vector<std::string> names;
    std::vector<SQLSMALLINT> types;
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(st.h, c, name, sizeof name, &len, &type, &size, &digits, &nullable)))
            return l.fail(SQL_HANDLE_STMT, st.h, Stage::statement);
        names.emplace_back(reinterpret_cast<char*>(name));
        types.push_back(type);
    }

    std::vector<std::vector<db::Value>> cells;
    for (;;) {
        const SQLRETURN rc = SQLFetch(st.h);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return l.fail(SQL_HANDLE_STMT, st.h, Stage::statement);
        std::vector<db::Value> row;
        row.reserve(names.size());
        for (SQLSMALLINT c = 1; c <= count; ++c) {
            const SQLSMALLINT type = types[static_cast<std::size_t>(c - 1)];
            SQLLEN ind = 0;
            if (is_integer_type(type)) {
                SQLBIGINT v = 0;
                if (!SQL_SUCCEEDED(SQLGetData(st.h, c, SQL_C_SBIGINT, &v, 0, &ind)))
                    return l.fail(SQL_HANDLE_STMT, st.h, Stage::statement);
                row.push_back(ind == SQL_NULL_DATA ? db::Value() : db::Value(static_cast<long long>(v)));
            } else if (is_real_type(type)) {
                double v = 0;
                if (!SQL_SUCCEEDED(SQLGetData(st.h, c, SQL_C_DOUBLE, &v, 0, &ind)))
                    return l.fail(SQL_HANDLE_STMT, st.h, Stage::statement);
                row.push_back(ind == SQL_NULL_DATA ? db::Value() : db::Value(v));
            } else {
                std::string text;
                bool null = false;
                char buf[4096];
                for (;;) {
                    const SQLRETURN g = SQLGetData(st.h, c, SQL_C_CHAR, buf, sizeof buf, &ind);
                    if (g == SQL_NO_DATA) break;
                    if (!SQL_SUCCEEDED(g)) return l.fail(SQL_HANDLE_STMT, st.h, Stage::statement);
                    if (ind == SQL_NULL_DATA) {
                        null = true;
                        break;
                    }
                    const std::size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf))
                                                ? sizeof buf - 1
                                                : static_cast<std::size_t>(ind);
                    text.append(buf, got);
                    if (g == SQL_SUCCESS) break;
                }
                if (null) {
                    row.emplace_back();
                } else {
                    row.emplace_back(pads(type) ? common::trim_right(text) : std::move(text));
                }
            }
        }
        cells.push_back(std::move(row));
    }
    return Rows(std::move(names), std::move(cells));
}

Result<std::int64_t> Connection::exec(std::string_view sql, const db::Params& p) {
    detail::Link& l = *link_;
    Executed e;
    if (auto r = l.run(e, sql, p); !r) return r.failure();
    const StatementHandle& st = e.st;
    SQLLEN changed = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(st.h, &changed))) return l.fail(SQL_HANDLE_STMT, st.h, Stage::statement);
    return static_cast<std::int64_t>(changed < 0 ? 0 : changed);
}

Status Connection::transaction(const std::function<Status(Connection&)>& work) {
    detail::Link& l = *link_;
    if (l.in_transaction) throw std::logic_error("remote transactions do not nest");
    if (!SQL_SUCCEEDED(
            SQLSetConnectAttr(l.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        return l.fail(SQL_HANDLE_DBC, l.dbc, Stage::statement);
    l.in_transaction = true;
    auto finish = [&l](bool commit) {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, l.dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
        std::optional<Failure> f;
        if (!SQL_SUCCEEDED(rc)) f = l.fail(SQL_HANDLE_DBC, l.dbc, Stage::statement);
        SQLSetConnectAttr(l.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        l.in_transaction = false;
        return f;
    };
    Status r = done();
    try {
        r = work(*this);
    } catch (...) {
        finish(false);
        throw;
    }
    if (!r) {
        finish(false);
        return r;
    }
    if (auto f = finish(true)) return *f;
    return done();
}

}  // namespace remote
