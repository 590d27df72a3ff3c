/*
 * Turns the bundled property list into screens and their steps, localising texts as it reads, so
 * they stay in the language of that read until the list is loaded again. The shared instance loads
 * once when made, and each level builds its entries through the fromDictionary of the level below.
 */
#include "settings/TutorialOverlayManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"
#include "ui/Localization.h"

namespace vantaline {

namespace tutorialcatalogue {

// A missing key and a value that is not a string both give an empty text.
std::string textOf(const platform::Dictionary& dictionary, const std::string& key) {
  const platform::Value* value = dictionary.find(key);
  const std::string* text = value ? value->asString() : nullptr;
  return text ? *text : "";
}

// The localised text of the key's value, a backslash followed by n read as a line break.
std::string localizedDescription(const platform::Dictionary& dictionary, const std::string& key) {
  // Line breaks are converted after localising, so the lookup uses the raw key and escapes within
  // a translation are converted too. Two characters become one, and the search resumes just past
  // the new line break.
  std::string text = localized(textOf(dictionary, key));
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}

}  // namespace tutorialcatalogue

TutorialOverlayDetailItem TutorialOverlayDetailItem::fromDictionary(
    const platform::Dictionary& dictionary) {
  using tutorialcatalogue::localizedDescription;
  TutorialOverlayDetailItem item;
  item.name = tutorialcatalogue::textOf(dictionary, "name");
  item.title = localized(tutorialcatalogue::textOf(dictionary, "title"));
  item.description = localizedDescription(dictionary, "description");
  item.secondDescription = localizedDescription(dictionary, "secondDescription");
  item.descriptionEU = localizedDescription(dictionary, "descriptionEU");
  // Only an integer value counts; other types, and numbers besides 1 and 2, keep the default of
  // left.
  if (const auto* value = dictionary.find("alignment"); value && value->isInteger()) {
    const int64_t alignment = value->integerValue();
    if (alignment == 1)
      item.alignment = OverlayTextAlignment::center;
    else if (alignment == 2)
      item.alignment = OverlayTextAlignment::right;
  }
  if (const auto* value = dictionary.find("cornerRadius"); value && value->isInteger())
    item.cornerRadius = value->integerValue();
  return item;
}

TutorialOverlayDetails TutorialOverlayDetails::fromDictionary(
    const platform::Dictionary& dictionary) {
  TutorialOverlayDetails details;
  details.screenName = tutorialcatalogue::textOf(dictionary, "screenName");
  const platform::Value* value = dictionary.find("messages");
  if (!value || !value->asArray())
    return details;
  const platform::Array& messages = *value->asArray();
  // All messages are checked before one is converted: a single entry that is not a dictionary
  // leaves the screen with its name and no steps.
  for (const auto& message : messages)
    if (!message.asDictionary())
      return details;
  for (const auto& message : messages)
    details.messages.push_back(TutorialOverlayDetailItem::fromDictionary(*message.asDictionary()));
  return details;
}

TutorialOverlayManager& TutorialOverlayManager::shared() {
  static TutorialOverlayManager* instance = [] {
    auto* made = new TutorialOverlayManager();
    made->loadTutorialOverlayDetails();
    // Clears before loading because the load appends; the instance itself stays, so references to
    // it remain valid.
    platform::testing::registerReset("vantaline.TutorialOverlayManager", [made] {
      made->tutorialOverlayDetailList.clear();
      made->loadTutorialOverlayDetails();
    });
    return made;
  }();
  return *instance;
}

void TutorialOverlayManager::loadTutorialOverlayDetails() {
  auto path = platform::Bundle::main().pathForResource(tutorialSettingsFile, plistFileExtension);
  if (!path)
    return;
  auto root = platform::PropertyList::parseFile(*path);
  if (!root || !root->asArray())
    return;
  // The same all-or-nothing check for screens: one bad entry and nothing from the file is
  // appended.
  for (const auto& entry : *root->asArray())
    if (!entry.asDictionary())
      return;
  for (const auto& entry : *root->asArray())
    tutorialOverlayDetailList.push_back(
        TutorialOverlayDetails::fromDictionary(*entry.asDictionary()));
}

}  // namespace vantaline
