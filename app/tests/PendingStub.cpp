// Stands in for the transfer-date reading until the date formatter is available: every date text
// reads as unreadable (0).
#include "ui/Utilities.h"

double vantaline::Utilities::timeInterval(const std::optional<std::string>&) {
  return 0;
}
