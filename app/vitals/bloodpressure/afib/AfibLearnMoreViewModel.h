// AfibLearnMoreViewModel: the address of the AFib learn-more web page, made afresh on every read
// (so each read carries a new time stamp) from the selected region's support section
// ("AFIB_LEARN_MORE_URL" with the page language and the time stamp filled in). An address that
// is no absolute URL gives the single-blank address, which loads nothing and stops nothing.
//
// LearnMoreViewModel: the rows (icon and text) of the remote-monitoring programme's learn-more
// list. Its creator sets the messages ("key" 1 to 5 picks the icon, "msg" the text);
// buildAttributes() appends one row per usable message, in order; it does not clear the list.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

class AfibLearnMoreViewModel {
 public:
  std::string learnMoreURL() const;
};

struct LearnMoreAttribute {
  std::string imageName;
  std::string attributeDetail;
};

class LearnMoreViewModel {
 public:
  std::vector<LearnMoreAttribute> learnMoreOnboardingAttributes;
  std::vector<platform::Dictionary> learnMoreOnboardingMessages;
  const std::vector<std::string> learnMoreOnboardingIconsNames = {
      "HalvernPhysician", "HalvernHealthKit", "HalvernCorvanta", "HalvernBluetooth",
      "HalvernMeasurements"};

  void buildAttributes();
};

}  // namespace vantaline
