#include "chart/online/new_quotes.h"

#include <exception>

#include "chart/chart_state.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/download/page_cells.h"
#include "data/download/page_request.h"
#include "ui/dialogs.h"
#include "ui/timer.h"

namespace chart {

namespace {

void show_failure(const std::string& message) { ui::message_box(message, ui::Buttons::ok, ui::Icon::critical); }

}  // namespace

void Inet1_StateChanged(FeedState& feed, const platform::HttpRequest& Inet1, platform::HttpState state) {
    switch (state) {
    case platform::HttpState::cancelled: feed.rt_busy = 0; return;
    case platform::HttpState::error:
    case platform::HttpState::completed: break;
    default: return;
    }
    // An answer that is no success is no page of cells either.
    const data::PageResult r = data::page_result(Inet1.result());
    if (!r.ok) {
        show_failure(r.message());
        feed.rt_busy = 0;
        return;
    }
    try {
        common::write_file_bytes(db::folders().native_root_file("new.txt").string(),
                                 data::answer_file_text(Inet1.result().body));
    } catch (const std::exception& e) {
        show_failure(db::logged_message(e));
        feed.rt_busy = 0;
        return;
    }
    ui::do_events();
    parse_new_quotes(feed);
}

void parse_new_quotes(FeedState& feed) {
    try {
        data::PageRequester cells(data::download_cell_limit, {}, "new");
        cells.parse_td_cells_file();
    } catch (const std::exception&) {
        // No page to read: new1.txt stays as it was.
    }
    feed.rt_busy = 0;
}

}  // namespace chart
