// AppMaintenanceData: the maintenance status document ({"underMaintenance": Bool}, the member
// required) at the selected region's maintenance address, and the check that every sending path
// of WebService hangs on its answers: a 403 or 408 status fetches the document (other statuses
// and failures without an HTTP answer do not); when it says true, every request still running on
// the web client's default HTTP session is cancelled (each answered once, as a failure) and
// "inMaintainance" is posted without object on the thread that received the document (not the
// main queue: observers move there themselves). A document that is missing, not JSON or without
// the member prints "Maintenamce URl data decode error" and changes nothing; no maintenance
// address, or one that forms no URL, fetches nothing. Each trigger fetches on its own; the
// fetches share one HTTP session of their own, without the app's headers.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Data.h"

namespace vantaline {

struct AppMaintenanceData {
  static constexpr const char* inMaintainanceNotification = "inMaintainance";

  bool underMaintenance = false;

  // None unless the bytes are a JSON object whose "underMaintenance" is a Bool.
  static std::optional<AppMaintenanceData> decode(const platform::Data& body);
};

// The trigger: the status of a finished request, none when it got no HTTP answer.
void checkMaintenance(std::optional<int64_t> statusCode);
void fetchMaintenanceStatus();
void handleMaintenanceStatus(const std::optional<platform::Data>& body);

}  // namespace vantaline
