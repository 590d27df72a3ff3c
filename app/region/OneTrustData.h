// OneTrustData: the consent data the consent-management client answers a start with (also the
// cached answer and the offline data files). Only "culture" / "MobileData" / "ucPurposesData" /
// "purposes" is read; keys are matched exactly, a missing required key or a value of the wrong
// kind fails the whole decoding. OneTrustPurpose: one purpose of that data.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct OneTrustPurpose {
  struct OneTrustLanguage {
    std::string name;
    std::string description;
    std::string language;
    bool isDefault = false;  // "default"

    static platform::Result<OneTrustLanguage> decode(const platform::Value& value);
  };
  struct OneTrustAttributes {
    std::optional<std::vector<std::string>> urlMap;
    std::optional<std::vector<std::string>> tdFeature;

    static platform::Result<OneTrustAttributes> decode(const platform::Value& value);
  };

  std::string id;
  std::string status;
  std::string label;
  std::vector<OneTrustLanguage> languages;
  OneTrustAttributes attributes;

  // The feature tags: the first text of tdFeature split at every "," (no trimming); none without
  // a list or with an empty one. Texts after the first are not read.
  std::vector<std::string> featureTags() const;
  // One tag equals the name exactly.
  bool hasTag(std::string_view tag) const;
  bool isAnalytics() const { return hasTag("analytics"); }

  static platform::Result<OneTrustPurpose> decode(const platform::Value& value);
};

struct OneTrustData {
  struct OneTrustUCPurpose {
    std::optional<std::vector<OneTrustPurpose>> purposes;  // missing or null: absent
  };
  struct OneTrustMobileData {
    OneTrustUCPurpose ucPurposesData;
  };
  struct OneTrustCulture {
    OneTrustMobileData MobileData;
  };
  OneTrustCulture culture;

  static platform::Result<OneTrustData> decode(const platform::Value& value);
  // Parses the JSON text and decodes it.
  static platform::Result<OneTrustData> decodeJson(std::string_view json);
};

}  // namespace vantaline
