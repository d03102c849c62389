#include "data/exchange/page_reading.h"

#include <unordered_map>

namespace data::exchange::detail {

void refuse(std::string what) { throw Refusal{std::move(what)}; }

int PageTable::column(std::string_view key, int occurrence) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key && occurrence-- == 0) return static_cast<int>(i);
    return -1;
}

int PageTable::count(std::string_view key) const {
    int n = 0;
    for (const std::string& k : keys) n += k == key;
    return n;
}

int PageTable::need(std::string_view key) const {
    const int c = column(key);
    if (c < 0) refuse("缺少欄位「" + std::string(key) + "」");
    return c;
}

int PageTable::need_any(std::initializer_list<std::string_view> names) const {
    for (std::string_view k : names)
        if (const int c = column(k); c >= 0) return c;
    refuse("缺少欄位「" + std::string(*names.begin()) + "」");
}

std::string row_name(std::size_t i) { return "第 " + std::to_string(i + 1) + " 列"; }

const std::vector<common::JsonValue>& PageTable::row(std::size_t i) const {
    const common::JsonValue& r = data->items[i];
    if (r.is_array() && r.items.size() == keys.size()) return r.items;
    const std::string where = title.empty() ? row_name(i) : "「" + title + "」" + row_name(i);
    if (!r.is_array()) refuse(where + "不是一列資料");
    refuse(where + "有 " + std::to_string(r.items.size()) + " 欄，表頭有 " + std::to_string(keys.size()) + " 欄");
}

bool OpenedPage::any_rows() const {
    for (const PageTable& t : tables)
        if (t.rows() > 0) return true;
    return false;
}

const PageTable* OpenedPage::table_with(std::initializer_list<std::string_view> names) const {
    for (const PageTable& t : tables) {
        bool all = true;
        for (std::string_view k : names) all = all && t.has(k);
        if (all) return &t;
    }
    return nullptr;
}

Answer answer_of(const ReportDef& def, AnswerKind kind, std::string message) {
    Answer a;
    a.kind = kind;
    a.message = std::string(def.caption) + "：" + message;
    return a;
}

Answer refused_answer(const ReportDef& def, const std::string& what) {
    return answer_of(def, AnswerKind::refused, what);
}

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// A table of an object holding "fields" and "data" arrays; nullopt for an
// empty slot ({}) or anything else.
std::optional<PageTable> table_of(const common::JsonValue& node, const common::JsonValue* fields,
                                  const common::JsonValue* data, std::string title) {
    if (!fields || !fields->is_array()) return std::nullopt;
    PageTable t;
    t.node = &node;
    t.title = std::move(title);
    for (const common::JsonValue& f : fields->items) t.keys.push_back(header_key(cell_text(f)));
    if (data && !data->is_array() && !data->is_null()) refuse("表「" + t.title + "」的資料不是陣列");
    t.data = data && data->is_array() ? data : nullptr;
    return t;
}

std::string title_of(const common::JsonValue& node, std::string_view key = "title") {
    const common::JsonValue* t = node.find(key);
    return t ? clean_name(cell_text(*t)) : std::string();
}

// Every table of an answer: the rwd form's "tables", a single table's
// "fields"/"data", or the numbered "fieldsN"/"dataN" of the older form.
std::vector<PageTable> tables_of(const common::JsonValue& root) {
    std::vector<PageTable> out;
    if (const common::JsonValue* tables = root.find("tables")) {
        if (!tables->is_array()) refuse("回應的「tables」不是陣列");
        for (const common::JsonValue& t : tables->items) {
            if (!t.is_object()) continue;
            if (auto table = table_of(t, t.find("fields"), t.find("data"), title_of(t))) out.push_back(*table);
        }
    }
    if (auto single = table_of(root, root.find("fields"), root.find("data"), title_of(root))) out.push_back(*single);
    for (const common::JsonMember& m : root.members) {
        if (m.key.size() <= 6 || m.key.compare(0, 6, "fields") != 0) continue;
        const std::string n = m.key.substr(6);
        if (n.find_first_not_of("0123456789") != std::string::npos) continue;
        if (auto table = table_of(root, &m.value, root.find("data" + n), title_of(root, "subtitle" + n)))
            out.push_back(*table);
    }
    return out;
}

std::optional<common::Date> date_of(const common::JsonValue* v) {
    if (!v) return std::nullopt;
    return read_page_date(cell_text(*v));
}

void check_echo(const common::Date& asked, const common::JsonValue* v, std::string_view which) {
    const std::string shown = cell_text(*v);
    const auto d = read_page_date(shown);
    if (!d) refuse("回應的" + std::string(which) + "「" + shown + "」不是日期");
    if (*d != asked) refuse("回應的日期 " + shown_date(*d) + " 不是查詢的日期 " + shown_date(asked));
}

}  // namespace

OpenedPage open_answer(const ReportDef& def, std::string_view body, const common::Date& asked, Echo echo) {
    OpenedPage page;
    if (body.size() > kMaxAnswerBytes) {
        page.not_data = refused_answer(def, "回應過大（" + std::to_string(body.size()) + " 位元組）");
        return page;
    }
    if (looks_like_block_page(body)) {
        page.not_data = answer_of(def, AnswerKind::blocked, "網站因安全性考量拒絕了查詢，稍後再試");
        return page;
    }
    if (looks_like_html(body)) {
        page.not_data = answer_of(def, AnswerKind::blocked, "回應是網頁而不是資料（網站拒絕了查詢，或網址已變更）");
        return page;
    }
    common::JsonLimits limits;
    limits.max_bytes = kMaxAnswerBytes;
    page.root = std::make_unique<common::JsonValue>(common::parse_json(body, limits));
    const common::JsonValue& root = *page.root;
    if (!root.is_object()) refuse("回應不是 JSON 物件");
    if (root.members.empty()) {
        page.not_data = answer_of(def, AnswerKind::no_data, "沒有資料（非交易日）");
        return page;
    }
    if (const common::JsonValue* stat = root.find("stat")) {
        const std::string s = clean_name(cell_text(*stat));
        if (contains(s, "沒有符合條件的資料") || contains(s, "查無資料")) {
            page.not_data = answer_of(def, AnswerKind::no_data, "沒有資料（非交易日）");
            return page;
        }
        if (contains(s, "日期小於")) {
            page.not_data = answer_of(def, AnswerKind::too_early, s);
            return page;
        }
        if (contains(s, "日期大於")) {
            page.not_data = answer_of(def, AnswerKind::too_late, s);
            return page;
        }
        if (s != "OK" && s != "ok" && s != "Ok") refuse("交易所回應「" + s + "」");
    }
    page.tables = tables_of(root);
    switch (echo) {
    case Echo::envelope: {
        const common::JsonValue* d = root.find("date");
        if (!d) refuse("回應沒有資料日期");
        check_echo(asked, d, "日期");
        break;
    }
    case Echo::tpex: {
        bool seen = false;
        if (const common::JsonValue* d = root.find("date")) {
            check_echo(asked, d, "日期");
            seen = true;
        }
        for (const PageTable& t : page.tables) {
            if (t.node == &root) continue;
            if (const common::JsonValue* d = t.date()) {
                check_echo(asked, d, "表日期");
                seen = true;
            }
        }
        if (!seen) refuse("回應沒有資料日期");
        break;
    }
    case Echo::rows:
        if (const common::JsonValue* d = root.find("date"); d && date_of(d) && *date_of(d) != asked)
            check_echo(asked, d, "日期");
        break;
    }
    return page;
}

bool kept_code(std::string_view code) {
    if (code.empty() || code.size() > 4) return false;
    for (char c : code) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return false;
    }
    return true;
}

Figure sum(Figure a, Figure b) {
    if (!a) return b;
    if (!b) return a;
    return *a + *b;
}

void check_row_date(const common::JsonValue& cell, const common::Date& asked, std::size_t row) {
    const std::string shown = cell_text(cell);
    const auto d = read_page_date(shown);
    if (!d) refuse(row_name(row) + "的日期「" + shown + "」不是日期");
    if (*d != asked) refuse(row_name(row) + "的日期 " + shown_date(*d) + " 不是查詢的日期 " + shown_date(asked));
}

void check_groups(const PageTable& t, const std::vector<std::string_view>& expected,
                  std::initializer_list<std::string_view> relevant) {
    const common::JsonValue* groups = t.node ? t.node->find("groups") : nullptr;
    if (!groups || !groups->is_array()) return;
    std::vector<std::string> titles;
    for (const common::JsonValue& g : groups->items) {
        const common::JsonValue* title = g.find("title");
        if (!title) continue;
        const std::string s = clean_name(cell_text(*title));
        for (std::string_view r : relevant)
            if (contains(s, r)) {
                titles.push_back(s);
                break;
            }
    }
    if (titles.empty()) return;
    if (titles.size() != expected.size())
        refuse("欄位分組有 " + std::to_string(titles.size()) + " 組，應為 " + std::to_string(expected.size()) + " 組");
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (!contains(titles[i], expected[i]))
            refuse("第 " + std::to_string(i + 1) + " 組欄位是「" + titles[i] + "」，應為「" + std::string(expected[i]) +
                   "」");
}

void merge_indices(std::vector<IndexDay>& into, std::vector<IndexDay>&& from) {
    std::unordered_map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < into.size(); ++i) at.emplace(into[i].name, i);
    for (IndexDay& d : from) {
        const auto it = at.find(d.name);
        if (it == at.end()) {
            at.emplace(d.name, into.size());
            into.push_back(std::move(d));
            continue;
        }
        IndexDay& old = into[it->second];
        for (auto [to, f] : {std::pair{&old.open, &d.open}, std::pair{&old.high, &d.high}, std::pair{&old.low, &d.low}})
            if (*f) *to = *f;
        // A published change and its close are kept against a counted one.
        if (old.change && !old.change_counted && (!d.change || d.change_counted)) continue;
        if (d.close) old.close = d.close;
        if (d.change) {
            old.change = d.change;
            old.change_counted = d.change_counted;
        }
    }
}

}  // namespace data::exchange::detail
