// Switching the app's language for a test: Arabic, whose views made from then on lay out right to
// left, or back to English.
#pragma once

#include "platform/ui/View.h"
#include "region/RegionSettingsManager.h"

namespace apptest {

inline void speakArabic(bool arabic) {
  vantaline::RegionSettingsManager::shared().setAppLanguage(arabic ? "ar" : "en-US");
  platform::ui::View::setDefaultSemanticContentAttribute(
      arabic ? platform::ui::SemanticContentAttribute::forceRightToLeft
             : platform::ui::SemanticContentAttribute::unspecified);
}

// As speakArabic, and the views' layout direction follows: right to left in Arabic, left to right
// in English.
inline void speakArabicLaidOut(bool arabic) {
  speakArabic(arabic);
  platform::ui::View::setDefaultLayoutDirection(
      arabic ? platform::ui::UserInterfaceLayoutDirection::rightToLeft
             : platform::ui::UserInterfaceLayoutDirection::leftToRight);
}

}  // namespace apptest
