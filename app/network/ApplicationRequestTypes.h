// The small families of the app, the devices and the account around them. Every case sends the
// access token; optional values are inserted only when present.
//  - ApplicationRequestType: the version check (GET "/force-update"); it also carries the stored
//    access token as the query item "accessToken", which the service reads there.
//  - DeviceRequestType: saving and fetching the user's paired-device records.
//  - DevicePairingInstructionRequestType: e-mailed pairing instructions, and whether the user got
//    or opened them.
//  - LogRequestType: the zipped pairing logs.
//  - FeatureIdeaRequestType: an idea the user typed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "network/RequestTypeProtocol.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ApplicationRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "ApplicationRequestType";
  enum class Case { forceUpdate };

  explicit ApplicationRequestType(Case requestCase = Case::forceUpdate)
      : requestCase(requestCase) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
};

class DeviceRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "DeviceRequestType";
  enum class Case { saveDevice, getDevice };

  explicit DeviceRequestType(Case requestCase, platform::Dictionary details = {})
      : requestCase(requestCase), details(std::move(details)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  platform::Dictionary details;
};

class DevicePairingInstructionRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "DevicePairingInstructionRequestType";
  enum class Case { sendEmailPairingInstructions, trackDevicePairingInstructions };

  static DevicePairingInstructionRequestType sendEmailPairingInstructions(std::string deviceModel);
  static DevicePairingInstructionRequestType trackDevicePairingInstructions(
      bool sendEmail,
      std::optional<std::string> deviceModel);
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  bool sendEmail = false;
  std::optional<std::string> deviceModel;

 private:
  explicit DevicePairingInstructionRequestType(Case requestCase) : requestCase(requestCase) {}
};

class LogRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "LogRequestType";
  enum class Case { sharePairingLogs };

  // The Base64 text of the log archive.
  explicit LogRequestType(std::string details)
      : requestCase(Case::sharePairingLogs), details(std::move(details)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  std::string details;
};

class FeatureIdeaRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "FeatureIdeaRequestType";
  enum class Case { sendUserFeatureIdea };

  FeatureIdeaRequestType(std::string functionalArea,
                         std::string featureIdea,
                         std::string featureCode)
      : requestCase(Case::sendUserFeatureIdea),
        functionalArea(std::move(functionalArea)),
        featureIdea(std::move(featureIdea)),
        featureCode(std::move(featureCode)) {}
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

  Case requestCase;
  std::string functionalArea;
  std::string featureIdea;
  std::string featureCode;
};

}  // namespace vantaline
