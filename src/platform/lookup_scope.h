#pragma once
// One look at the disk for each folder and file a stretch of work looks up
// again and again (a drawing of the chart asks for the same settings files
// and folders many times): while a LookupScope is open on a thread, a path
// that platform::native_path or native_below looked up on that thread before
// within it is taken as found then, and so is a component of one that was
// not found in the case asked for (as found then, or as missing then); the
// disk is asked again once the outermost scope has closed. A file the work itself makes is made in the
// case asked for, which is what a component found missing gives. Scopes nest;
// other threads look at the disk as ever.

namespace platform {

class LookupScope {
public:
    LookupScope();
    ~LookupScope();
    LookupScope(const LookupScope&) = delete;
    LookupScope& operator=(const LookupScope&) = delete;
};

}  // namespace platform
