// Long work away from the windows: it runs on a worker thread while the
// program's windows keep painting. The call returns when the work is done,
// so callers stay as simple as with work done in place; meanwhile the user's
// keys, clicks and window closes wait (nothing may change what the work will
// be used for), and the mouse shows the program busy.
#pragma once

#include <functional>

namespace backgroundwork {

// Runs `work` on a worker thread and waits for it, keeping the windows
// painted. `work` must not touch widgets; QObjects it creates for the caller
// must be moved to the caller's thread before it returns.
void run(const std::function<void()> &work);

} // namespace backgroundwork
