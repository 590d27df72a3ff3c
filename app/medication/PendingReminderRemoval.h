// Removes pending notifications kind after kind, each after the previous one is done.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vantaline {

void removePendingNotificationsInTurn(std::vector<std::string> texts,
                                      std::function<void()> completion);

}  // namespace vantaline
