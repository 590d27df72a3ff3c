// SimulatedTransferDemo: what `vantaline-sim` shows after the application's start: the road of a
// blood-pressure reading on simulated devices.
// It starts the communication library on the simulated radio, next to a simulated standard
// blood-pressure monitor holding a few readings, scans for it, connects, transfers the readings
// through the library's public interface and prints each one and the transfer's end code.
#pragma once

#include <cstdio>

namespace sim {

// Runs the whole road on a virtual clock (started at the current wall time) and in a temporary
// sandbox, both put back afterwards. Returns 0 when the readings arrived and the transfer ended
// with success, 1 otherwise.
int runSimulatedTransferDemo(std::FILE* out);

}  // namespace sim
