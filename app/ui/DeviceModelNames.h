// Device model names: the marketing name of the phone the app runs on, for the support mail.
// The hardware model identifier is mapped through a fixed table (exact, case-sensitive); an
// identifier the table does not know comes back as it is, and "i386" and "x86_64" (this machine)
// name the simulator: "Simulator " followed by the mapped text of the environment variable
// "SIMULATOR_MODEL_IDENTIFIER" ("iOS" when it is not set).
#pragma once

#include <string>

namespace vantaline {

std::string modelName(const std::string& identifier);
// The name of this device's machine identifier (platform::Device::machineIdentifier).
std::string deviceModelName();

}  // namespace vantaline
