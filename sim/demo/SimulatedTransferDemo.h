// SimulatedTransferDemo: what `vantaline-sim` shows after the application's start: the road of a
// blood-pressure reading on simulated devices.
// It starts the communication library on the simulated radio, next to a simulated standard
// blood-pressure monitor holding a few readings, scans for it, connects, transfers the readings
// through the library's public interface and prints each one and the transfer's end code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sim {

// One blood-pressure reading as the transfer delivered it.
struct TransferredReading {
  // Local time of the monitor, "yyyyMMddHHmmss".
  std::string startDate;
  int64_t systolic = 0;
  int64_t diastolic = 0;
  int64_t pulse = 0;
};

// Runs the whole road on a virtual clock (started at the current wall time) and in a temporary
// sandbox, both put back afterwards. Returns 0 when the readings arrived and the transfer ended
// with success, 1 otherwise. The readings are added to `readings` when it is given.
int runSimulatedTransferDemo(std::FILE* out, std::vector<TransferredReading>* readings = nullptr);

}  // namespace sim
