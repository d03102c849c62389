#include "data/db/sql_functions.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "common/numbers.h"
#include "data/db/connection.h"

namespace db {

namespace {

struct Registered {
    std::string name;
    int arg_count;
    SqlFunction fn;
    bool deterministic;
};

Value val_function(const std::vector<Value>& args) {
    const Value& v = args.at(0);
    switch (v.type()) {
    case Value::Kind::null: return {};
    case Value::Kind::integer:
    case Value::Kind::real: return Value(v.as_real());
    case Value::Kind::text: return Value(common::val(v.as_text()));
    }
    return {};
}

// Never destroyed: a connection opened on another thread while the program
// ends installs them too.
std::vector<Registered>& registry() {
    static auto* r = new std::vector<Registered>{{"val", 1, &val_function, true}};
    return *r;
}

Value from_sqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    default: {
        const auto* p = sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        return Value(p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string());
    }
    }
}

void call_function(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto fn = reinterpret_cast<SqlFunction>(sqlite3_user_data(ctx));
    try {
        std::vector<Value> args;
        args.reserve(static_cast<std::size_t>(argc));
        for (int i = 0; i < argc; ++i) args.push_back(from_sqlite(argv[i]));
        const Value r = fn(args);
        switch (r.type()) {
        case Value::Kind::null: sqlite3_result_null(ctx); break;
        case Value::Kind::integer: sqlite3_result_int64(ctx, r.as_integer()); break;
        case Value::Kind::real: sqlite3_result_double(ctx, r.as_real()); break;
        case Value::Kind::text: {
            const std::string s = r.as_text();
            sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "SQL function failed", -1);
    }
}

}  // namespace

void register_sql_function(std::string name, int arg_count, SqlFunction fn, bool deterministic) {
    auto& r = registry();
    for (auto& e : r) {
        if (e.name == name && e.arg_count == arg_count) {
            e.fn = fn;
            e.deterministic = deterministic;
            return;
        }
    }
    r.push_back({std::move(name), arg_count, fn, deterministic});
}

void install_sql_functions(sqlite3* db) {
    for (const auto& e : registry()) {
        int flags = SQLITE_UTF8;
        if (e.deterministic) flags |= SQLITE_DETERMINISTIC;
        sqlite3_create_function_v2(db, e.name.c_str(), e.arg_count, flags, reinterpret_cast<void*>(e.fn),
                                   &call_function, nullptr, nullptr, nullptr);
    }
}

}  // namespace db
