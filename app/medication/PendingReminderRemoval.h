// The removal chains of pending reminder notifications: kind after kind, each after the previous
// one is done, then the chain's completion (usually planning again). Chains run one at a time in
// the order they were started: a chain begins only once the one before it has finished its
// completion, so a later removal never takes the requests an earlier chain has just planned.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vantaline {

// Queues a chain that removes the pending requests whose identifier contains each text in turn,
// then calls the completion (when given) with true on the centre's queue.
void removePendingNotificationsInTurn(std::vector<std::string> texts,
                                      std::function<void(bool)> completion);

// Queues other work on the same chain order: it runs once the chains before it have ended and
// calls `end` when done; the next chain waits for that.
void runInReminderNotificationOrder(std::function<void(std::function<void()> end)> chain);

}  // namespace vantaline
