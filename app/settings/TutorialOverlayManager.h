// TutorialOverlayManager: the catalogue of tutorial steps, read from the bundle's
// "TutorialSettings" property list: one entry per tutorial screen, each with its steps. A step's
// name is its key and also the user default that records it was shown. The shared instance reads
// the catalogue when it is made; loadTutorialOverlayDetails() appends a fresh read (callers empty
// the list first to localise the texts again). A missing or malformed file leaves the catalogue
// empty; a wrong value type in a step counts as missing. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

// The text alignment of a step's labels.
enum class OverlayTextAlignment { left = 0, center = 1, right = 2 };

// help: replayed from a screen's help button, nothing marked as shown; data: shown once the
// screen's data is there, skipping steps already shown and marking each one closed.
enum class TutorialFetchType { help = 0, data = 1 };

struct TutorialOverlayDetailItem {
  // The step's key and the user-default key of its shown mark.
  std::string name;
  std::string title;
  std::string description;
  std::string secondDescription;
  std::string descriptionEU;
  OverlayTextAlignment alignment = OverlayTextAlignment::left;
  int64_t cornerRadius = 0;
  // Its position in a manager's list once added; -1 before.
  int64_t serialNumber = -1;

  // From one step dictionary: "title" and the descriptions localised, a backslash-n in a
  // description made a line break; "alignment" 1 centre, 2 right, anything else left.
  static TutorialOverlayDetailItem fromDictionary(const platform::Dictionary& dictionary);
  // Steps are the same step when their names are.
  bool operator==(const TutorialOverlayDetailItem& other) const { return name == other.name; }
};

struct TutorialOverlayDetails {
  std::vector<TutorialOverlayDetailItem> messages;
  // The raw value of the screen's TutorialScreenName; empty when missing.
  std::string screenName;

  static TutorialOverlayDetails fromDictionary(const platform::Dictionary& dictionary);
};

class TutorialOverlayManager {
 public:
  static constexpr const char* plistFileExtension = "plist";
  static constexpr const char* tutorialSettingsFile = "TutorialSettings";

  static TutorialOverlayManager& shared();

  // Appends the catalogue's entries, in file order, to tutorialOverlayDetailList.
  void loadTutorialOverlayDetails();

  std::vector<TutorialOverlayDetails> tutorialOverlayDetailList;
};

}  // namespace vantaline
