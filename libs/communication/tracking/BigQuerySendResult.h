// BigQuerySendResult: the insert callback of every tracking record a session sends; it only
// writes the outcome to the Bluetooth LE layer's log.
#pragma once

#include "tracking/BQInsertCallback.h"

namespace velmo {

class BigQuerySendResult : public BQInsertCallback {
 public:
  void didBQInsertSuccess() override;
  void didBQInsertError(const std::optional<platform::Error>& error) override;
};

}  // namespace velmo
