// NetworkSettings: the network settings read at run time.
//  - VANTALINE_WEBSERVICE_URL: a base address that replaces the region's web-service address
//    (how a run points the app at another server, such as the stand-in in sim/webservice).
//  - VANTALINE_EXTRA_CA_FILE: a PEM file of certificate authorities trusted for https besides the
//    system's. Verification of certificates and host names is never turned off.
// Each is read from the environment when it is set and not empty. Tests set them for the process
// instead (the setters); the setters' values go away between tests.
#pragma once

#include <optional>
#include <string>

namespace platform::net {

class NetworkSettings {
 public:
  static constexpr const char* webServiceURLVariable = "VANTALINE_WEBSERVICE_URL";
  static constexpr const char* extraCAFileVariable = "VANTALINE_EXTRA_CA_FILE";

  static std::optional<std::string> webServiceBaseURL();
  static std::optional<std::string> extraTrustedCAFile();

  // A value overrides the environment (the empty text: no setting); nullopt goes back to it.
  static void setWebServiceBaseURL(std::optional<std::string> url);
  static void setExtraTrustedCAFile(std::optional<std::string> path);
};

}  // namespace platform::net
