// DemoCloudUpload: the cloud leg of `vantaline-sim`: the demo user signs in at a running
// web-service stand-in and the readings of the simulated transfer are stored as the user's
// blood-pressure readings and uploaded through the synchronisation scheduler.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "sim/demo/SimulatedTransferDemo.h"

namespace sim {

struct DemoCredentials {
  std::string emailAddress;
  std::string password;
};

// The first user of a web-service stand-in settings file ({"users": [{"emailAddress": ...,
// "password": ...}]}); none when the file cannot be read or names no user.
std::optional<DemoCredentials> demoCredentials(const std::string& settingsFile);

// Signs the user in at `baseURL` and uploads the readings, on a virtual clock (started at the
// current wall time) in a temporary sandbox, both put back afterwards. Returns 0 when the web
// service accepted every reading, 1 otherwise.
int uploadTransferredReadings(std::FILE* out,
                              const std::vector<TransferredReading>& readings,
                              const std::string& baseURL,
                              const DemoCredentials& credentials);

}  // namespace sim
