#include "chart/online/slot_feed.h"

#include <algorithm>
#include <exception>

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "data/remote/odbc_connection.h"
#include "data/remote/settings.h"
#include "ui/timer.h"

namespace chart {

namespace {

void drop_slots(FeedState& feed, int& slot_count) {
    for (auto& row : feed.slot_quotes) row.fill(SlotQuote{});
    slot_count = 0;
    feed.slot_count_prev = 0;
}

SlotPass remote_pass(f_pan& w, ChartWork& s, remote::Market market, const std::string& mmdd) {
    SlotPass result = SlotPass::link_failed;
    try {
        auto settings = remote::server_settings(remote::Server::quotes);
        if (settings) {
            auto c = remote::Connection::open(*settings);
            if (c) {
                result = load_slot_pass(
                    s.feed, s.slot_count, market, mmdd,
                    [&](const std::string& key) { return remote::read_slot_data(*c, key); }, [] { ui::do_events(); });
            }
        }
    } catch (const std::exception&) {
        result = SlotPass::link_failed;
    }
    switch (result) {
    case SlotPass::loaded: show_feed_fault(w, s.feed, ""); break;
    case SlotPass::none_yet:
        if (s.slot_count == 0) show_feed_fault(w, s.feed, no_slot_text(mmdd));
        break;
    case SlotPass::link_failed: show_feed_fault(w, s.feed, kSlotLinkFault); break;
    }
    return result;
}

}  // namespace

std::string no_slot_text(std::string_view mmdd) {
    const std::string d(mmdd);
    return "即時主機尚無 " + d.substr(0, 2) + "/" + d.substr(std::min<std::size_t>(2, d.size())) + " 資料";
}

void parse_slot_data(FeedState& feed, std::string_view data, int slot, remote::Market market) {
    if (slot < 1 || slot >= kSlotColumns) return;
    const int first = market == remote::Market::listed ? 0 : kListedRows;
    remote::for_each_slot_record(data, [&](int n, const std::optional<remote::SlotRecord>& r) {
        const int position = first + n;
        if (!r || position > kQuoteRows) return;
        const int row = feed.quotes.row_of(feed.quotes.record_codes[static_cast<std::size_t>(position)]);
        if (row == 0) return;
        feed.slot_quotes[static_cast<std::size_t>(row)][static_cast<std::size_t>(slot)] =
            SlotQuote{r->open, r->high, r->low, r->close, r->volume};
    });
}

SlotPass load_slot_pass(FeedState& feed, int& slot_count, remote::Market market, const std::string& mmdd,
                        const SlotReader& read, const std::function<void()>& pump) {
    if (mmdd.size() != 4) return SlotPass::none_yet;
    if (feed.slot_mmdd != mmdd) {
        drop_slots(feed, slot_count);
        feed.slot_mmdd = mmdd;
    }
    int start = 0;
    if (market == remote::Market::listed) {
        feed.slot_count_prev = slot_count;
        start = std::max(slot_count, 1);
    } else {
        if (feed.slot_count_prev == 0) feed.slot_count_prev = 1;
        start = feed.slot_count_prev;
    }
    SlotPass result = SlotPass::none_yet;
    for (int slot = start; slot <= kLastSlot; ++slot) {
        auto row = read(remote::slot_key(mmdd, market, slot));
        if (!row) return SlotPass::link_failed;
        if (!*row) break;
        slot_count = std::max(slot_count, slot);
        parse_slot_data(feed, **row, slot, market);
        result = SlotPass::loaded;
        if (pump) pump();
    }
    return result;
}

SlotPass load_sql_sd(f_pan& w, ChartWork& work, const std::string& mmdd) {
    return remote_pass(w, work, remote::Market::listed, mmdd);
}

SlotPass load_sql_td(f_pan& w, ChartWork& work, const std::string& mmdd) {
    return remote_pass(w, work, remote::Market::otc, mmdd);
}

void show_feed_fault(f_pan& w, FeedState& feed, const std::string& text) {
    if (feed.fault == text) return;
    feed.fault = text;
    w.L_online_msg.set_caption(text);
    w.L_online_msg.set_visible(!text.empty());
}

}  // namespace chart
