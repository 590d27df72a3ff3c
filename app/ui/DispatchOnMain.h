// dispatchOnMain: runs a block on the main queue, at once (asynchronously) or once the given
// number of seconds has passed from now. The queue holds the block until it has run.
#pragma once

#include <functional>

namespace vantaline {

void dispatchOnMain(std::function<void()> block);
void dispatchOnMain(double afterSeconds, std::function<void()> block);

}  // namespace vantaline
