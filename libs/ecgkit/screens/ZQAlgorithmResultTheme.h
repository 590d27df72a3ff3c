// ZQAlgorithmResultTheme: how the result screens, the PDF and the app present a determination:
// its result type (1 "no_analysis", 2 "unclassified", 3 "too_short", 4 "too_long", 5 "normal",
// 6 "afib", 7 "bradycardia", 8 "tachycardia", 9 "unreadable", 0 any other text or none), and per
// type its titles, colour, description, disclaimer and additional text. Texts are localised texts
// of the kit bundle; the watch forms differ where a watch user is sent to the phone. This is the
// one table of result presentation: the evaluation, the result views and the report all read it.
//
// KVQAlgorithmResultStringSpec: the three texts of a description (each may be absent).
// ZQRecordingResult: a determination as a value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"

namespace ritmova {

enum ZQAlgorithmResultType : uint64_t {
  ZQAlgorithmResultTypeUnsupported = 0,
  ZQAlgorithmResultTypeNoAnalysis = 1,
  ZQAlgorithmResultTypeUnclassified = 2,
  ZQAlgorithmResultTypeTooShort = 3,
  ZQAlgorithmResultTypeTooLong = 4,
  ZQAlgorithmResultTypeNormal = 5,
  ZQAlgorithmResultTypeAtrialFibrillation = 6,
  ZQAlgorithmResultTypeBradycardia = 7,
  ZQAlgorithmResultTypeTachycardia = 8,
  ZQAlgorithmResultTypeUnreadable = 9,
};

class KVQAlgorithmResultStringSpec {
 public:
  KVQAlgorithmResultStringSpec(std::optional<std::string> algorithmDescription,
                               std::optional<std::string> disclaimer,
                               std::optional<std::string> additionalInformation)
      : algorithmDescription_(std::move(algorithmDescription)),
        disclaimer_(std::move(disclaimer)),
        additionalInformation_(std::move(additionalInformation)) {}
  const std::optional<std::string>& algorithmDescription() const { return algorithmDescription_; }
  const std::optional<std::string>& disclaimer() const { return disclaimer_; }
  const std::optional<std::string>& additionalInformation() const { return additionalInformation_; }

 private:
  std::optional<std::string> algorithmDescription_;
  std::optional<std::string> disclaimer_;
  std::optional<std::string> additionalInformation_;
};

class ZQRecordingResult {
 public:
  static std::shared_ptr<ZQRecordingResult> resultFromAlgorithmDetermination(
      std::optional<std::string> determination) {
    return std::shared_ptr<ZQRecordingResult>(new ZQRecordingResult(std::move(determination)));
  }
  const std::optional<std::string>& algorithmDetermination() const { return determination_; }

 private:
  explicit ZQRecordingResult(std::optional<std::string> d) : determination_(std::move(d)) {}
  std::optional<std::string> determination_;
};

class ZQAlgorithmResultTheme {
 public:
  using Determination = std::optional<std::string>;

  // Type 0 for a text the analysis does not report, or none.
  static ZQAlgorithmResultType algorithmResultTypeForEcgAlgorithmDetermination(
      const Determination& determination);

  // By type. Titles do not depend on the watch flag.
  static std::string titleForAlgorithmResultType(ZQAlgorithmResultType type,
                                                 bool abbreviated,
                                                 bool forWatch);
  static platform::graphics::Color colorForAlgorithmResultType(ZQAlgorithmResultType type);
  // A new spec on every call.
  static std::shared_ptr<KVQAlgorithmResultStringSpec> descriptionSpecForAlgorithmResultType(
      ZQAlgorithmResultType type,
      bool forWatch);
  // The description, then "\n\n" and the disclaimer when there is one, then "\n\n" and the
  // additional text when there is one.
  static std::string descriptionForAlgorithmResultType(ZQAlgorithmResultType type, bool forWatch);

  // By determination text.
  // The short title ("Too long").
  static std::string titleForAlgorithmDetermination(const Determination& determination,
                                                    bool forWatch);
  // The long title ("Recording is too long to analyze").
  static std::string descriptiveTitleForAlgorithmDetermination(const Determination& determination,
                                                               bool forWatch);
  static platform::graphics::Color colorForAlgorithmDetermination(
      const Determination& determination);
  static std::shared_ptr<KVQAlgorithmResultStringSpec> descriptionSpecForAlgorithmDetermination(
      const Determination& determination,
      bool forWatch);
  static std::string analysisDescriptionForAlgorithmDetermination(
      const Determination& determination,
      bool forWatch);
  // The heart-attack disclaimer with the app's name, for the types that carry it.
  static std::optional<std::string> disclaimerForAlgorithmDetermination(
      const Determination& determination,
      bool forWatch);
  static std::optional<std::string> additionalInformationForAlgorithmDetermination(
      const Determination& determination,
      bool forWatch);
  static std::string descriptionForAlgorithmDetermination(const Determination& determination,
                                                          bool forWatch);
};

}  // namespace ritmova
