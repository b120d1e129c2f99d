// Memory-bound passes over large blocks (the page faults of fresh planes, their fills and
// first copies) split into bands that a few threads run at once: one processor alone
// cannot keep the memory busy, and a few more than that gain nothing. The host (the
// stand-in for the host application) runs them on its own threads, outside the filter's
// calls; the filter itself stays on the thread that calls it.
#pragma once

#include <cstddef>
#include <functional>

namespace orv::Host {

// Runs band(begin, end) over the items [0, count), in bands of at least `least` items
// (all of them in one band, on the calling thread, when count is smaller than twice that),
// on the calling thread and on workers that the process keeps for such passes; returns
// when every band has run. band must not throw.
void RunInBands(size_t count, size_t least, const std::function<void(size_t begin, size_t end)>& band);

} // namespace orv::Host
