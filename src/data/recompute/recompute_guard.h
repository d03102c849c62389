#pragma once
// Whether a recomputation run is going on, and the answer of a window that is
// asked to close meanwhile (the recomputation dialog itself, and the main
// window before it closes its windows).

namespace data {

// True while a recomputation run is working.
bool recompute_running();

// May the asking window close? True when no run is going on or its stop was
// already asked for. Otherwise asks the user (Yes / No); Yes asks the run to
// stop after the share it is working on and answers true, No answers false.
bool recompute_query_unload();

}  // namespace data
