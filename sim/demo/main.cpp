// vantaline-sim: the application's start, then the road of a blood-pressure reading on simulated
// devices (no real Bluetooth radio is needed): the communication library on the simulated radio
// transfers the readings of a simulated monitor and each one is printed with the transfer's end.
#include <cstdio>

#include "shell/StartUp.h"
#include "sim/demo/SimulatedTransferDemo.h"

int main(int argc, char** argv) {
  if (const int status = vantaline::startUpArguments("vantaline-sim", argc, argv); status >= 0)
    return status;
  vantaline::printStartUpSummary(stdout);
  std::printf("\n");
  return sim::runSimulatedTransferDemo(stdout);
}
