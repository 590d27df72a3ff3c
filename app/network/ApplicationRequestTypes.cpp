#include "network/ApplicationRequestTypes.h"

#include "network/RegionAddresses.h"
#include "network/RequestFamily.h"

namespace vantaline {

class ApplicationDataRequestDataProvider
    : public RequestFamilyDataProvider<ApplicationRequestType, ApplicationDataRequestDataProvider> {
 public:
  static RequestRoute route(const ApplicationRequestType&) {
    return {HTTPMethod::get, "/force-update", true};
  }
  static std::optional<platform::Dictionary> parameters(const ApplicationRequestType&) {
    using namespace requestparameters;
    platform::Dictionary members{
        {"appType", kPlatform}, {kAppKey, kAppMarker}, {"locale", appLanguage()}};
    const auto& region = regionAddresses();
    const auto country = region.selectedCountry ? region.selectedCountry() : std::nullopt;
    if (country && !country->empty())
      members.set("country", *country);
    members.set("accessToken", storedAccessToken());
    return members;
  }
};

std::unique_ptr<RequestDataProviderProtocol> ApplicationRequestType::dataProvider() const {
  return std::make_unique<ApplicationDataRequestDataProvider>();
}

class DeviceRequestDataProvider
    : public RequestFamilyDataProvider<DeviceRequestType, DeviceRequestDataProvider> {
 public:
  static RequestRoute route(const DeviceRequestType& request) {
    return {request.requestCase == DeviceRequestType::Case::saveDevice ? HTTPMethod::post
                                                                       : HTTPMethod::get,
            "/user-device", true};
  }
  static std::optional<platform::Dictionary> parameters(const DeviceRequestType& request) {
    if (request.requestCase == DeviceRequestType::Case::saveDevice)
      return request.details;
    return platform::Dictionary{{requestparameters::kAppKey, requestparameters::kAppMarker}};
  }
};

std::unique_ptr<RequestDataProviderProtocol> DeviceRequestType::dataProvider() const {
  return std::make_unique<DeviceRequestDataProvider>();
}

DevicePairingInstructionRequestType
DevicePairingInstructionRequestType::sendEmailPairingInstructions(std::string deviceModel) {
  DevicePairingInstructionRequestType request(Case::sendEmailPairingInstructions);
  request.deviceModel = std::move(deviceModel);
  return request;
}

DevicePairingInstructionRequestType
DevicePairingInstructionRequestType::trackDevicePairingInstructions(
    bool sendEmail,
    std::optional<std::string> deviceModel) {
  DevicePairingInstructionRequestType request(Case::trackDevicePairingInstructions);
  request.sendEmail = sendEmail;
  request.deviceModel = std::move(deviceModel);
  return request;
}

class DevicePairingInstructionDataProvider
    : public RequestFamilyDataProvider<DevicePairingInstructionRequestType,
                                       DevicePairingInstructionDataProvider> {
 public:
  using Case = DevicePairingInstructionRequestType::Case;
  static RequestRoute route(const DevicePairingInstructionRequestType& request) {
    return {HTTPMethod::post,
            request.requestCase == Case::sendEmailPairingInstructions ? "/send-device-pair-email"
                                                                      : "/device-pair-email",
            true};
  }
  static std::optional<platform::Dictionary> parameters(
      const DevicePairingInstructionRequestType& request) {
    using namespace requestparameters;
    platform::Dictionary members{{"locale", appLanguage()}, {"platform", kPlatform}};
    if (request.requestCase == Case::sendEmailPairingInstructions) {
      members.set("phoneModel", kPlatform);
      members.set("deviceModel", request.deviceModel.value_or(""));
      return members;
    }
    members.set("sendEmail", request.sendEmail);
    members.set("phoneModel", kPlatform);
    if (request.deviceModel)
      members.set("deviceModel", *request.deviceModel);
    return members;
  }
};

std::unique_ptr<RequestDataProviderProtocol> DevicePairingInstructionRequestType::dataProvider()
    const {
  return std::make_unique<DevicePairingInstructionDataProvider>();
}

class LogRequestDataProvider
    : public RequestFamilyDataProvider<LogRequestType, LogRequestDataProvider> {
 public:
  static RequestRoute route(const LogRequestType&) { return {HTTPMethod::post, "/logs", true}; }
  static std::optional<platform::Dictionary> parameters(const LogRequestType& request) {
    return platform::Dictionary{{requestparameters::kAppKey, requestparameters::kAppMarker},
                                {"file", request.details},
                                {"type", "td-pairing-logs"},
                                {"fileType", "zip"}};
  }
};

std::unique_ptr<RequestDataProviderProtocol> LogRequestType::dataProvider() const {
  return std::make_unique<LogRequestDataProvider>();
}

class FeatureIdeaDataProvider
    : public RequestFamilyDataProvider<FeatureIdeaRequestType, FeatureIdeaDataProvider> {
 public:
  static RequestRoute route(const FeatureIdeaRequestType&) {
    return {HTTPMethod::post, "/feature-idea", true};
  }
  static std::optional<platform::Dictionary> parameters(const FeatureIdeaRequestType& request) {
    return platform::Dictionary{{"functionalArea", request.functionalArea},
                                {"idea", request.featureIdea},
                                {"featureCode", request.featureCode},
                                {"locale", requestparameters::appLanguage()}};
  }
};

std::unique_ptr<RequestDataProviderProtocol> FeatureIdeaRequestType::dataProvider() const {
  return std::make_unique<FeatureIdeaDataProvider>();
}

}  // namespace vantaline
