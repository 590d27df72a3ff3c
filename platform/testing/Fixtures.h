// Where a test program finds its fixture files: the "fixtures" folder beside the program, which
// the build links to the component's tests/fixtures folder. Found the same way when the program is
// run by hand or by CTest, from any build folder.
#pragma once

#include <filesystem>

namespace platform::testing {

// The fixture folder of the running test program.
std::filesystem::path fixturesFolder();

}  // namespace platform::testing
