/*
 * Counts outside work as busy in the engine from construction until the first end() or the
 * destructor.
 */
#include "platform/dispatch/ExternalWork.h"

#include "platform/dispatch/DispatchEngine.h"

namespace platform {

using dispatch::detail::Engine;

std::shared_ptr<ExternalWork> ExternalWork::begin() {
  return std::make_shared<ExternalWork>(Token{});
}

ExternalWork::ExternalWork(Token) {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  engine.addBusyLocked();
}

ExternalWork::~ExternalWork() {
  end();
}

void ExternalWork::end() {
  // The exchange lets one caller through, so the count taken in the constructor is released
  // exactly once.
  if (ended_.exchange(true))
    return;
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  engine.releaseBusyLocked();
}

}  // namespace platform
