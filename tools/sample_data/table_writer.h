#pragma once
// Writes rows into one table through one prepared statement. The columns are
// named by the writer; the table's definition (data/db/schema.h) decides which
// of them the table has, so a column the schema has dropped or renamed is left
// out (and reported) instead of failing the build.

#include <set>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/db/schema.h"

namespace sample {

class TableWriter {
public:
    TableWriter(db::Connection& c, const db::TableDef& def, std::vector<std::string> columns);

    // One row; values in the order of the columns given to the constructor.
    void add(const db::Params& values);
    long rows() const { return rows_; }

    // Columns that some writer named and that its table does not have ("table.column").
    static const std::set<std::string>& missing_columns();
    static void clear_missing_columns();
    static void note_missing(const std::string& what);

private:
    std::vector<std::size_t> keep_;  // positions of the columns the table has (filled first)
    db::Statement stmt_;
    bool all_ = true;
    db::Params buf_;
    long rows_ = 0;
};

// Runs `body` inside one transaction on the connection.
template <class F>
void in_transaction(db::Connection& c, F&& body) {
    db::Transaction tx(c);
    body();
    tx.commit();
}

}  // namespace sample
