// EKGDeviceModel: one ECG recorder the app offers, from an entry of the bundle list
// "EKGDeviceModels"; EKGDeviceManager reads that list, keeps the entries that are enabled and that
// the region supports, and answers whether the chosen recorder is the combined monitor's and
// whether the region offers any partner recorder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace vantaline {

class EKGDeviceModel {
 public:
  // An entry of the list; missing or mistyped keys keep the defaults (localised where the field
  // is localised).
  static EKGDeviceModel fromDictionary(const platform::Dictionary* dictionary);

  // A catalogue device's image name for an identifier; the device registry installs it.
  using CatalogueImageLookup = std::function<std::optional<std::string>(const std::string&)>;
  static void setCatalogueImageLookup(CatalogueImageLookup lookup);

  // Category other than 0: the bundle image `image`; 0: the catalogue's image for `identifier`,
  // else for `secondaryIdentifier`.
  std::optional<platform::graphics::Image> deviceImage() const;
  // The title, one numbered line per described step ("3. Rest."), two line feeds and the note.
  std::string instructionsMessage() const;
  // One labelled line per field, for logs.
  std::string description() const;

  std::string name;
  std::string image;
  std::string identifier;
  std::string secondaryIdentifier;
  int64_t category = 0;
  std::string deviceType;
  bool enabled = false;
  std::string instructionalVideo;
  std::vector<std::map<std::string, std::string>> introductionMessages;
  std::string disclaimerMessage;
  std::string instructionManualUrl;
  std::string instructionsNote;
};

class EKGDeviceManager {
 public:
  static EKGDeviceManager& shared();
  // The enabled entries whose device type the selected region supports, in the list's order.
  std::vector<EKGDeviceModel> availableEKGDevices() const;
  // The signed-in user's ECG settings name "KVQDeviceTypeTessaroOne".
  bool isTessaroDeviceSelected() const;
  // The region supports "KVQDeviceTypeMobile" or "KVQDeviceTypeQuillon".
  bool isPartnerRecorderSupported() const;
};

}  // namespace vantaline
