// ZQAlgorithmResultTheme: how the result screens, the PDF and the app present a determination:
// its result type (1 "no_analysis", 2 "unclassified", 3 "too_short", 4 "too_long", 5 "normal",
// 6 "afib", 7 "bradycardia", 8 "tachycardia", 9 "unreadable", 0 any other text or none), and per
// type its titles, colour, description, disclaimer and additional text. Texts are localised texts
// of the kit bundle; the watch forms differ where a watch user is sent to the phone.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Color.h"

namespace ritmova {

class ZQAlgorithmResultTheme {
 public:
  using Determination = std::optional<std::string>;

  static int algorithmResultTypeForEcgAlgorithmDetermination(const Determination& determination);
  // The short title ("Too long").
  static std::string titleForAlgorithmDetermination(const Determination& determination,
                                                    bool forWatch);
  // The long title ("Recording is too long to analyze").
  static std::string descriptiveTitleForAlgorithmDetermination(const Determination& determination,
                                                               bool forWatch);
  static platform::graphics::Color colorForAlgorithmDetermination(
      const Determination& determination);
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
  // The description, then "\n\n" and the disclaimer when there is one, then "\n\n" and the
  // additional text when there is one.
  static std::string descriptionForAlgorithmDetermination(const Determination& determination,
                                                          bool forWatch);
};

}  // namespace ritmova
