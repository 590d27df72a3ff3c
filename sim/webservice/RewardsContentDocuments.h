// The content documents the stand-in answers out of the box for the rewards introduction, the
// product shop and the device promotion, and the small picture it serves under "/images/".
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace sim::rewardscontent {

// The "data" of "/rewards-onboarding" in English (United States): one reward step of 5000 points
// worth 5 "USD", the starting items 100, 250 and 1000, and the categories "bloodPressure",
// "ekg" and "weight" in that order.
platform::Dictionary onboardingData();
// The shop's catalogue: five products, the second and the fourth marked "afib" (true), each with
// a picture under "/images/" of `base`.
platform::Array shopProducts(const std::string& base);
// Three products for the promotion to recommend (the stand-in offers them once told to).
platform::Array upsellProducts(const std::string& base);
// The picture names served under "/images/".
bool isPictureName(const std::string& name);
// The "data" of "/static-contents" of type "premiumReport" in the locale's language (English
// for a language it has not): "mainHeader" (naming "{AppName}"), three "features",
// "subHeader1" and "subHeader1Content".
platform::Dictionary premiumReportContents(const std::string& locale);
// The product picture of that name (one of isPictureName's): a PNG of 480 × 400 pixels, the
// product drawn in the app's colours on a clear ground ("video-" names: a video's still, the
// product on an opaque pale ground).
std::string picturePNG(const std::string& name);

}  // namespace sim::rewardscontent
