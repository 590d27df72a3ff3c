// The reset registry: singletons and class-level state register a function that returns them to
// their first-use state, so each test starts clean. Test fixtures call resetAll(); production
// code never does.
#pragma once

#include <functional>
#include <string>

namespace platform::testing {

// Registers a reset under a name; registering the same name again replaces the earlier one.
void registerReset(const std::string& name, std::function<void()> reset);
// Registers a step that runs after every reset of resetAll() (a test program's common set-up,
// such as installing the services its code under test asks for); the same name replaces.
void registerAfterReset(const std::string& name, std::function<void()> step);
// Runs every registered reset in registration order, then every after-reset step.
void resetAll();

}  // namespace platform::testing
