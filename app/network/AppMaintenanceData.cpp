#include "network/AppMaintenanceData.h"

#include "network/RegionAddresses.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HttpSession.h"
#include "platform/net/URL.h"

namespace vantaline {

namespace maintenance {

// The session of the status requests, separate from the web client's.
const std::shared_ptr<platform::net::HttpSession>& statusSession() {
  static auto* session =
      new std::shared_ptr<platform::net::HttpSession>(platform::net::HttpSession::create());
  return *session;
}

}  // namespace maintenance

std::optional<AppMaintenanceData> AppMaintenanceData::decode(const platform::Data& body) {
  auto parsed = platform::Json::parse(body.toString());
  if (!parsed || !parsed->isDictionary())
    return std::nullopt;
  platform::Value member = (*parsed)["underMaintenance"];
  if (!member.isBool())
    return std::nullopt;
  return AppMaintenanceData{member.boolValue()};
}

void checkMaintenance(std::optional<int64_t> statusCode) {
  if (statusCode == 403 || statusCode == 408)
    fetchMaintenanceStatus();
}

void fetchMaintenanceStatus() {
  const auto& region = regionAddresses();
  std::string address = region.maintenanceURL ? region.maintenanceURL() : std::string();
  if (!platform::net::URL::parse(address))
    return;
  auto request = maintenance::statusSession()->request(address, "GET");
  request->response(
      platform::DispatchQueue::global(), [](const platform::net::DataResponse& response) {
        handleMaintenanceStatus(response.response ? std::optional(response.response->body)
                                                  : std::nullopt);
      });
  request->resume();
}

void handleMaintenanceStatus(const std::optional<platform::Data>& body) {
  if (!body || body->empty())
    return;
  auto status = AppMaintenanceData::decode(*body);
  if (!status) {
    platform::Log::write(platform::LogLevel::Debug, "[WebService]",
                         "Maintenamce URl data decode error");
    return;
  }
  if (!status->underMaintenance)
    return;
  platform::net::HttpSession::defaultSession()->cancelAllRequests();
  platform::NotificationCenter::defaultCenter().post(
      AppMaintenanceData::inMaintainanceNotification);
}

}  // namespace vantaline
