// Real-time slot rows and the stock list pages of the strategy platform: a
// slot row spread over the list's positions, and a list page's cells taken
// into a list (and its file). Records that are no numbers are skipped.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "strategy/platform/rt_slots.h"
#include "strategy/platform/stock_lists.h"
#include "strategy/platform/universe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace strategy::platform;
    const std::string_view bytes = fuzz::bytes_of(data, size);
    static const auto base = [] {
        auto u = std::make_unique<Universe>();
        fill_list({"2330", "1101", "2317"}, ListKind::first, *u);
        fill_list({"6488"}, ListKind::second, *u);
        return u;
    }();
    {
        auto u = std::make_unique<Universe>(*base);
        auto store = std::make_unique<UniverseStore>();
        const int slot = size > 0 ? data[0] % 56 : 1;
        try {
            parse_rt_slot(*u, *store, size % 2 ? ListKind::first : ListKind::second, bytes, slot, "1130304");
            build_today_bars(*u, *store, "1130304");
        } catch (const std::exception&) {}
    }
    {
        const auto cells = extract_list_cells(bytes);
        FUZZ_CHECK(cells.size() <= 2000);
        auto u = std::make_unique<Universe>(*base);
        const std::string list_file = fuzz::as_file({}, "sys2.inf");
        try {
            (void)parse_stk_list(cells, ListKind::second, *u, list_file);
        } catch (const std::exception&) {}
        FUZZ_CHECK(u->universe_count <= kMaxPositions);
        (void)read_list_file(fuzz::as_file(bytes, "list.inf"));
    }
    return 0;
}
