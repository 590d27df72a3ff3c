// What the dashboard's requests share to find the screens they open: a scene by storyboard and
// class name, and the region's blood-pressure guideline that picks the guideline screens.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline::dashboardscenes {

// The screen of that class from the storyboard (identifier = the class name); none when the
// storyboard has no such scene or the scene makes another class.
template <class T>
std::shared_ptr<T> scene(const std::string& storyboard, const std::string& className) {
  auto board = platform::ui::Storyboard::named(storyboard);
  if (!board || !board->contains(className))
    return nullptr;
  return board->instantiate<T>(className);
}

// The selected region's "bpGuidelines"; "AHA" without a blood-pressure section.
inline std::string bloodPressureGuideline() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->bpConfiguration)
    return "AHA";
  return settings->bpConfiguration->bpGuidelines;
}

}  // namespace vantaline::dashboardscenes
