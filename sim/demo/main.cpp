// vantaline-sim: the application's start, then the road of a blood-pressure reading on simulated
// devices (no real Bluetooth radio is needed): the communication library on the simulated radio
// transfers the readings of a simulated monitor and each one is printed with the transfer's end.
// Then the application starts headless beside the simulated radio and the web-service stand-in,
// and pictures of its first screens are written to a new folder, which is printed. With a
// web-service address (VANTALINE_WEBSERVICE_URL) and a stand-in settings file naming the demo user
// (VANTALINE_DEMO_SETTINGS), the user then signs in there and the transferred readings go up.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/net/NetworkSettings.h"
#include "shell/StartUp.h"
#include "sim/demo/DemoCloudUpload.h"
#include "sim/demo/HeadlessAppStart.h"
#include "sim/demo/SimulatedTransferDemo.h"

int main(int argc, char** argv) {
  if (const int status = vantaline::startUpArguments("vantaline-sim", argc, argv); status >= 0)
    return status;
  vantaline::printStartUpSummary(stdout);
  std::printf("\n");
  // The address given to the program, before the headless start puts its own stand-in's in place.
  const auto baseURL = platform::net::NetworkSettings::webServiceBaseURL();
  std::vector<sim::TransferredReading> readings;
  const int transfer = sim::runSimulatedTransferDemo(stdout, &readings);
  std::printf("\n");
  const int start = sim::runHeadlessAppStart(
      stdout, platform::files::makeTemporaryDirectory("vantaline-screens"));
  if (transfer != 0 || start != 0)
    return transfer != 0 ? transfer : start;
  const char* settingsFile = std::getenv("VANTALINE_DEMO_SETTINGS");
  if (!baseURL || !settingsFile)
    return 0;
  const auto credentials = sim::demoCredentials(settingsFile);
  if (!credentials) {
    std::fprintf(stderr, "vantaline-sim: %s names no demo user\n", settingsFile);
    return 1;
  }
  std::printf("\n");
  return sim::uploadTransferredReadings(stdout, readings, *baseURL, *credentials);
}
