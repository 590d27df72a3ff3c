// vantaline-sim: the application's start, then the road of a blood-pressure reading on simulated
// devices (no real Bluetooth radio is needed): the communication library on the simulated radio
// transfers the readings of a simulated monitor and each one is printed with the transfer's end.
// Then the application starts headless beside the simulated radio and the web-service stand-in,
// and pictures of its first screens are written to a new folder, which is printed.
#include <cstdio>

#include "platform/foundation/Files.h"
#include "shell/StartUp.h"
#include "sim/demo/HeadlessAppStart.h"
#include "sim/demo/SimulatedTransferDemo.h"

int main(int argc, char** argv) {
  if (const int status = vantaline::startUpArguments("vantaline-sim", argc, argv); status >= 0)
    return status;
  vantaline::printStartUpSummary(stdout);
  std::printf("\n");
  const int transfer = sim::runSimulatedTransferDemo(stdout);
  std::printf("\n");
  const int start = sim::runHeadlessAppStart(
      stdout, platform::files::makeTemporaryDirectory("vantaline-screens"));
  return transfer != 0 ? transfer : start;
}
