#include "history/HistoryViewController.h"

#include <string>

#include "platform/foundation/UserDefaults.h"

namespace vantaline {

namespace historyranges {

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace historyranges

void HistoryViewController::clearCustomDateRanges() {
  auto defaults = platform::UserDefaults::standard();
  for (const std::string& key : defaults->dictionaryRepresentation().keys())
    if (historyranges::endsWith(key, "HistoryCustomStartDate") ||
        historyranges::endsWith(key, "HistoryCustomEndDate"))
      defaults->removeObjectForKey(key);
  defaults->synchronize();
}

}  // namespace vantaline
