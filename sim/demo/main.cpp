// vantaline-sim: the application's start, then the road of a blood-pressure reading on simulated
// devices (no real Bluetooth radio is needed): the communication library on the simulated radio
// transfers the readings of a simulated monitor and each one is printed with the transfer's end.
// Then the application starts headless beside the simulated radio and the web-service stand-in,
// and pictures of its first screens are written to a new folder, which is printed. With a
// web-service address (VANTALINE_WEBSERVICE_URL) and a stand-in settings file naming the demo user
// (VANTALINE_DEMO_SETTINGS), the user then signs in there and the transferred readings go up.
// The log of the whole run goes to Documents/Logs/vantaline-sim.log of the sandbox, whose path
// the summary prints; the console shows it only with --verbose.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Reset.h"
#include "shell/StartUp.h"
#include "sim/demo/DemoCloudUpload.h"
#include "sim/demo/HeadlessAppStart.h"
#include "sim/demo/SimulatedTransferDemo.h"

namespace {

// Every line of the log, as the console would print it, into one file of the run.
class RunLogFile final : public platform::LogSink {
 public:
  explicit RunLogFile(const std::filesystem::path& path) : out_(path, std::ios::app) {}
  bool isOpen() const { return out_.is_open(); }
  void write(const platform::LogRecord& record) override {
    std::lock_guard lock(mutex_);
    out_ << record.line() << '\n';
    out_.flush();
  }

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

}  // namespace

int main(int argc, char** argv) {
  // The log goes to the run's log file; the console shows it only with --verbose.
  if (const int status =
          vantaline::startUpArguments("vantaline-sim", argc, argv, platform::LogLevel::Fatal);
      status >= 0)
    return status;
  const std::filesystem::path logFolder = platform::Sandbox::documents() / "Logs";
  std::error_code made;
  std::filesystem::create_directories(logFolder, made);
  const std::filesystem::path logPath = logFolder / "vantaline-sim.log";
  auto logFile = std::make_shared<RunLogFile>(logPath);
  if (logFile->isOpen())
    platform::Log::addSink(logFile);
  // The headless start runs the app in harnesses that return the log to its defaults; the run's
  // log file and console level come back after each of them.
  const platform::LogLevel consoleLevel = platform::Log::consoleMinimumLevel();
  platform::testing::registerAfterReset("vantaline-sim.runLog", [consoleLevel, logFile] {
    platform::Log::setConsoleMinimumLevel(consoleLevel);
    if (logFile->isOpen())
      platform::Log::addSink(logFile);
  });
  vantaline::printStartUpSummary(stdout);
  std::printf("  log:       %s\n", logFile->isOpen() ? logPath.c_str() : "(none)");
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
