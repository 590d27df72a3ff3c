// VXQPDFHeader: the top of every page of the ECG report: the logo at the top right; on the left
// the patient, the recording time, heart rate and duration; on the right the tags, notes, the
// analysis result and an optional disclaimer; at the bottom right one line of recording details
// (mains frequency, filter and scale). Every row is one line, a longer value is truncated. Its
// height does not depend on which values are present.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VXQPDFComponents.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"

namespace ritmova {

class VXQPDFHeader : public VXQPDFComponentProtocol {
 public:
  using Text = std::optional<std::string>;

  // The logo is the application's image of that name, or the kit's "ritmova_logo" without a
  // name. The scale line names 12.5, 25 or 50 mm/s and 5, 10 or 20 mm/mV, for 50 %, any other
  // percent and 200 %.
  VXQPDFHeader(const Text& firstName,
               const Text& lastName,
               const Text& dateOfBirth,
               const Text& age,
               const Text& recordedAt,
               int64_t heartRate,
               int64_t durationMiliseconds,
               const Text& tags,
               const Text& notes,
               const Text& algorithmResult,
               const Text& disclaimer,
               int64_t mainsFrequency,
               int64_t filterType,
               int64_t xScalePercent,
               int64_t yScalePercent,
               const Text& logoName);

  void drawInRect(const platform::graphics::Rect& rect,
                  platform::graphics::GraphicsContext& context) override;
  double defaultHeight() const override;
  // One row at the offset: the title, then the value in its column; answers the row's bottom.
  double drawTitle(const std::string& title,
                   double titleWidth,
                   const Text& content,
                   double contentWidth,
                   platform::graphics::LineBreakMode mode,
                   platform::graphics::Point offset,
                   platform::graphics::GraphicsContext& context) const;

  std::optional<platform::graphics::Image> logoImage;
  std::string patientTitleText;
  Text patientText;
  std::string recordedTitleText;
  Text recordedText;
  std::string heartRateTitleText;
  Text heartRateText;
  std::string durationTitleText;
  Text durationText;
  std::string tagsTitleText;
  Text tagsText;
  std::string notesTitleText;
  Text notesText;
  std::string algorithmResultTitleText;
  Text algorithmResultText;
  // Kept for the application; never drawn.
  std::string disclaimerTitleText;
  Text disclaimerText;
  std::string recordingDetailsText;
};

}  // namespace ritmova
