/*
 * Builds the list of ECG recorders to offer and the texts and pictures shown for each. A list call
 * reads the region's supported types, parses the bundled entries into models, and keeps an entry
 * only when it is enabled and its type is supported; the manager itself keeps no result between
 * calls. The image lookup is shared by the whole process and guarded by a mutex. Until
 * setCatalogueImageLookup has run, deviceImage gives nothing for models of category 0.
 */
#include "ecg/EKGDeviceModel.h"

#include <algorithm>
#include <mutex>

#include "data/UserEKGSettings.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGDevice.h"
#include "platform/ui/ImageAsset.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Localization.h"

namespace vantaline {

namespace ekgdevicemodel {

// Allocated once and never destroyed, so it can still be locked while other static objects are
// torn down at exit.
std::mutex& lookupMutex() {
  static std::mutex* m = new std::mutex();
  return *m;
}

EKGDeviceModel::CatalogueImageLookup& lookup() {
  static EKGDeviceModel::CatalogueImageLookup* installed =
      new EKGDeviceModel::CatalogueImageLookup();
  return *installed;
}

// Writes the field only when the key holds a text, so a missing or mistyped key leaves the default
// the caller put there.
void readText(const platform::Dictionary& d, const char* key, std::string& field, bool localise) {
  if (const std::string* s = d[key].asString())
    field = localise ? localized(*s) : *s;
}

// With no selected region, or a region without a device configuration, the types come from a
// configuration built from an empty dictionary. The list is returned by value, so it outlives that
// temporary.
std::vector<std::string> supportedTypes() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->devicesConfiguration
             ? settings->devicesConfiguration->supportedEKGDevices
             : RegionDevicesConfiguration(platform::Dictionary()).supportedEKGDevices;
}

std::optional<platform::graphics::Image> catalogueImage(const std::string& identifier) {
  EKGDeviceModel::CatalogueImageLookup find;
  {
    // The lookup is copied under the lock and called after its release, so a slow lookup holds up
    // no other thread and one that calls setCatalogueImageLookup does not deadlock on this
    // non-recursive mutex.
    std::lock_guard lock(lookupMutex());
    find = lookup();
  }
  if (!find)
    return std::nullopt;
  auto name = find(identifier);
  if (!name)
    return std::nullopt;
  return platform::ui::imageNamed(*name);
}

}  // namespace ekgdevicemodel

void EKGDeviceModel::setCatalogueImageLookup(CatalogueImageLookup lookup) {
  std::lock_guard lock(ekgdevicemodel::lookupMutex());
  ekgdevicemodel::lookup() = std::move(lookup);
}

EKGDeviceModel EKGDeviceModel::fromDictionary(const platform::Dictionary* dictionary) {
  EKGDeviceModel model;
  // The localised fields start from the localisation of their empty default.
  model.name = localized(model.name);
  model.identifier = localized(model.identifier);
  model.secondaryIdentifier = localized(model.secondaryIdentifier);
  model.disclaimerMessage = localized(model.disclaimerMessage);
  model.instructionsNote = localized(model.instructionsNote);
  if (!dictionary)
    return model;
  const platform::Dictionary& d = *dictionary;
  using ekgdevicemodel::readText;
  readText(d, "name", model.name, true);
  readText(d, "image", model.image, false);
  readText(d, "identifier", model.identifier, true);
  readText(d, "secondaryIdentifier", model.secondaryIdentifier, true);
  // A category that is not an integer stays 0, which makes deviceImage use the catalogue lookup
  // instead of `image`.
  if (d["category"].isInteger())
    model.category = d["category"].longLongValue();
  readText(d, "deviceType", model.deviceType, false);
  if (d["enabled"].isBool())
    model.enabled = d["enabled"].boolValue();
  readText(d, "instructionalVideo", model.instructionalVideo, false);
  if (const platform::Array* steps = d["introductionMessages"].asArray()) {
    // The steps are collected aside and taken over only when the whole list has the right shape:
    // with three steps, one number among the texts of the second leaves introductionMessages
    // empty, not two steps long.
    std::vector<std::map<std::string, std::string>> read;
    bool shaped = true;
    for (const auto& step : *steps) {
      const platform::Dictionary* entry = step.asDictionary();
      if (!entry) {
        shaped = false;
        break;
      }
      std::map<std::string, std::string> texts;
      for (const auto& key : entry->keys()) {
        const std::string* text = (*entry)[key].asString();
        if (!text) {
          shaped = false;
          // This leaves only the loop over the keys. The incomplete step is still pushed below,
          // but `shaped` keeps the whole list from being used.
          break;
        }
        texts[key] = *text;
      }
      read.push_back(std::move(texts));
    }
    if (shaped)
      model.introductionMessages = std::move(read);
  }
  readText(d, "disclaimerMessage", model.disclaimerMessage, true);
  readText(d, "instructionManualUrl", model.instructionManualUrl, false);
  readText(d, "instructionsNote", model.instructionsNote, true);
  return model;
}

std::optional<platform::graphics::Image> EKGDeviceModel::deviceImage() const {
  if (category != 0)
    return platform::ui::imageNamed(image);
  if (auto first = ekgdevicemodel::catalogueImage(identifier))
    return first;
  if (secondaryIdentifier.empty())
    return std::nullopt;
  return ekgdevicemodel::catalogueImage(secondaryIdentifier);
}

std::string EKGDeviceModel::instructionsMessage() const {
  std::string out = localized("ekg_device_model_instruction_message_title");
  for (size_t i = 0; i < introductionMessages.size(); ++i) {
    auto found = introductionMessages[i].find("description");
    if (found == introductionMessages[i].end())
      continue;
    // The number is the step's place in the list, not a count of printed lines: if the second of
    // three steps has no "description", the output shows 1 and 3.
    out += "\n" + std::to_string(i + 1) + ". " + localized(found->second) + ".";
  }
  return out + "\n\n\n" + instructionsNote;
}

std::string EKGDeviceModel::description() const {
  std::string steps;
  for (const auto& step : introductionMessages)
    for (const auto& [key, value] : step)
      steps += (steps.empty() ? "" : ", ") + key + "=" + value;
  return "name: " + name + "\nimage: " + image + "\nidentifier: " + identifier +
         "\ncategory: " + std::to_string(category) + "\nenabled: " + (enabled ? "true" : "false") +
         "\ninstructional video: " + instructionalVideo + "\nintroduction messages: " + steps +
         "\ninstructions note: " + instructionsNote + "\ndisclaimer: " + disclaimerMessage +
         "\nmanual address: " + instructionManualUrl;
}

EKGDeviceManager& EKGDeviceManager::shared() {
  static EKGDeviceManager* manager = new EKGDeviceManager();
  return *manager;
}

std::vector<EKGDeviceModel> EKGDeviceManager::availableEKGDevices() const {
  const auto supported = ekgdevicemodel::supportedTypes();
  std::vector<EKGDeviceModel> out;
  for (const auto& entry : EKGDataManager::loadPropertyList("EKGDeviceModels")) {
    // An entry that is not a dictionary arrives as a null pointer and gives a model with `enabled`
    // false, so the next test drops it.
    EKGDeviceModel model = EKGDeviceModel::fromDictionary(entry.asDictionary());
    if (!model.enabled)
      continue;
    if (std::find(supported.begin(), supported.end(), model.deviceType) != supported.end())
      out.push_back(std::move(model));
  }
  return out;
}

bool EKGDeviceManager::isTessaroDeviceSelected() const {
  auto settings = UserEKGSettings::current();
  return settings && settings->deviceType() == KVQDeviceTypeTessaroOne;
}

bool EKGDeviceManager::isPartnerRecorderSupported() const {
  const auto supported = ekgdevicemodel::supportedTypes();
  return std::any_of(supported.begin(), supported.end(), [](const std::string& type) {
    return type == KVQDeviceTypeMobile || type == KVQDeviceTypeQuillon;
  });
}

}  // namespace vantaline
