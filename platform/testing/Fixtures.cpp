/*
 * Follows the /proc/self/exe link to the running program, so the working directory does not
 * matter, and throws if the link cannot be read.
 */
#include "platform/testing/Fixtures.h"

#include <stdexcept>

namespace platform::testing {

std::filesystem::path fixturesFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec)
    throw std::runtime_error("fixturesFolder: the test program's path is unknown");
  return exe.parent_path() / "fixtures";
}

}  // namespace platform::testing
