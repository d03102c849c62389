#include "data/download/exchange_download.h"

#include <cctype>
#include <mutex>

#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/exchange/history_reach.h"
#include "data/exchange/request_queue.h"

namespace data {

namespace {

// The import through the program's request queue.
class RealExchangeImport : public ExchangeImport {
public:
    RealExchangeImport(const std::filesystem::path& data_dir, const common::Date& today, exchange::RequestQueue& queue)
        : run_(data_dir, queue, today) {}

    exchange::ImportResult run() override {
        run_.options = options;
        run_.on_progress = on_progress;
        run_.on_log = on_log;
        return run_.run();
    }
    void stop() override { run_.stop(); }

private:
    exchange::ImportRun run_;
};

std::mutex factory_mutex;
ExchangeImportFactory& factory_slot() {
    static ExchangeImportFactory f;
    return f;
}

constexpr common::Date kFirstQuoteDay{2004, 2, 11};

}  // namespace

std::unique_ptr<ExchangeImport> make_exchange_import(const std::filesystem::path& data_dir, const common::Date& today) {
    ExchangeImportFactory f;
    {
        std::lock_guard lock(factory_mutex);
        f = factory_slot();
    }
    if (f) return f(data_dir, today);
    return make_real_exchange_import(data_dir, today, exchange::request_queue());
}

std::unique_ptr<ExchangeImport> make_real_exchange_import(const std::filesystem::path& data_dir,
                                                          const common::Date& today, exchange::RequestQueue& queue) {
    // A pace set in sources.inf (a copy of the pages on one's own network).
    if (const auto pace = exchange::read_sources(data_dir).pace_ms) {
        exchange::Pace p = queue.pace();
        p.per_site = std::chrono::milliseconds{*pace};
        queue.set_pace(p);
    }
    return std::make_unique<RealExchangeImport>(data_dir, today, queue);
}

void set_exchange_import_factory(ExchangeImportFactory factory) {
    std::lock_guard lock(factory_mutex);
    factory_slot() = std::move(factory);
}

void ExchangeImportState::add_log(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

void ExchangeImportState::set_progress(const exchange::ImportProgress& p) {
    std::lock_guard lock(mutex_);
    progress_ = p;
}

void ExchangeImportState::finish(exchange::ImportResult result) {
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    finished_ = true;
}

ExchangeImportState::Taken ExchangeImportState::take() {
    std::lock_guard lock(mutex_);
    Taken t;
    t.lines.swap(lines_);
    t.progress = std::move(progress_);
    progress_.reset();
    t.result = std::move(result_);
    result_.reset();
    return t;
}

bool ExchangeImportState::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool data_folder_has_no_history() {
    try {
        if (db::latest_trading_date()) return false;
        auto user = db::open_db(db::Database::user);
        return !db::newest_day_table_date(user);
    } catch (const std::exception&) {
        return true;
    }
}

std::string history_question() {
    return "這個資料夾還沒有歷史資料，要從交易所補入幾年的資料？請輸入年數（預設 1 年）。\n\n"
           "每一年約需向交易所查詢 2,500 次，依交易所允許的速度約需 3.5 小時。"
           "補入的工作在背景進行，可隨時按「中止下載」停止，下次下載時會從停止處接著補。";
}

std::optional<int> parse_history_years(const std::string& answer, int max_years) {
    const std::string t = common::trim(answer);
    if (t.empty() || t.size() > 3) return std::nullopt;
    int years = 0;
    for (char ch : t) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        years = years * 10 + (ch - '0');
    }
    if (years < 1 || years > max_years) return std::nullopt;
    return years;
}

int max_history_years(const common::Date& today) {
    // Whole years since the first day, then a year more.
    int years = today.year - kFirstQuoteDay.year;
    if (common::Date{0, today.month, today.day} < common::Date{0, kFirstQuoteDay.month, kFirstQuoteDay.day}) --years;
    // A year more reaches back past the first day; the import stops there.
    return std::max(1, years + 1);
}

int read_history_years() { return exchange::read_history_years(db::folders().native_data); }

void write_history_years(int years) { exchange::write_history_years(db::folders().native_data, years); }

std::string time_left_text(std::chrono::seconds left) {
    using namespace std::chrono;
    if (left <= seconds(0)) return "";
    if (left < minutes(1)) return "不到 1 分鐘";
    const auto mins = duration_cast<minutes>(left + seconds(30));
    const auto h = mins.count() / 60, m = mins.count() % 60;
    if (h == 0) return "約 " + std::to_string(m) + " 分鐘";
    return "約 " + std::to_string(h) + " 小時 " + std::to_string(m) + " 分";
}

std::string exchange_summary(const exchange::ImportResult& r) {
    using exchange::ImportEnd;
    if (r.end == ImportEnd::failed || r.end == ImportEnd::no_folder)
        return "下載程序發生錯誤: " + (r.error.empty() ? std::string("交易所資料無法匯入") : r.error);
    std::string line = r.end == ImportEnd::stopped ? "本次下載已中止: " : "本次下載: ";
    line += "寫入 " + std::to_string(r.dates_written) + " 個交易日，無交易 " + std::to_string(r.holidays) + " 日";
    line += "，尚待下載 " + std::to_string(r.pending) + " 項";
    if (r.left_out > 0) line += "，未匯入的五、六碼代號 " + std::to_string(r.left_out) + " 個";
    line += "。";
    if (r.dates_written > 0 && r.recomputed) line += "新資料已寫入，技術資料已重算。";
    if (r.end == ImportEnd::stopped) line += "下次下載時會從中止處接著下載。";
    return line;
}

}  // namespace data
