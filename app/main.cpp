// vantaline: the application. The composition root: it reads the command line, reports the
// platform it set up (sandbox folders, resources), registers every subsystem's classes and
// records, installs the services the subsystems ask of each other, launches the application with
// its delegate (window and splash screen) and runs the main run loop until SIGINT or SIGTERM, when
// the delegate is told of the termination.
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/Application.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "shell/StartUp.h"

namespace {

// Blocks the stop signals in every thread made from here on, and stops the main run loop from a
// thread of its own when one arrives.
void stopOnSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread([stops] {
    int received = 0;
    sigwait(&stops, &received);
    platform::DispatchQueue::main()->async([] { platform::RunLoop::main().stop(); });
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = vantaline::startUpArguments("vantaline", argc, argv); status >= 0)
    return status;
  stopOnSignals();
  vantaline::printStartUpSummary(stdout);
  std::fflush(stdout);
  auto delegate = vantaline::launchApplication();
  platform::RunLoop::main().run();
  platform::ui::Application::shared().terminate();
  return 0;
}
