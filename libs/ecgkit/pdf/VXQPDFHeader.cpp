/*
 * Turns the recording's values into finished texts once, in the constructor, and afterwards only
 * measures and places them. drawInRect reserves a strip for the logo, splits the remaining width
 * into two columns and fills each from the top through drawTitle, whose result is the y of the
 * next row. The details line is placed from the bottom edge instead, independent of the rows.
 * defaultHeight needs no rectangle, so the page can be laid out before anything is drawn.
 */
#include "VXQPDFHeader.h"

#include <algorithm>

#include "interface/KVQLocalizedString.h"
#include "interface/KVQStringFormat.h"
#include "interface/KVQUtils.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ImageAsset.h"
#include "ui/ZQImage.h"

namespace ritmova {

using platform::graphics::LineBreakMode;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace {

// The colon is added here, so the localized words are expected without one.
std::string titled(const std::string& title) {
  return kvqFormat("%@:", {title});
}

// Treats an empty text like an absent one, so that its row is left out and no title stands without
// a value.
std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
  return text && !text->empty() ? text : std::nullopt;
}

// A lookup and not a multiplication: a further scale needs its own case here, or it is printed as
// 25.
std::string paperSpeed(int64_t percent) {
  return percent == 50 ? "12.5" : percent == 200 ? "50" : "25";
}

// Works like paperSpeed, around a base of 10 for 100 %.
std::string gain(int64_t percent) {
  return percent == 50 ? "5" : percent == 200 ? "20" : "10";
}

}  // namespace

VXQPDFHeader::VXQPDFHeader(const Text& firstName,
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
                           const Text& logoName) {
  // The kit's logo stands in for a missing name only; if a given name yields no image, logoImage
  // stays empty and no logo is drawn.
  logoImage = logoName ? platform::ui::imageNamed(*logoName) : kvq_imageNamed("ritmova_logo");

  patientTitleText = titled(KVQLocalizedString::patient());
  recordedTitleText = titled(KVQLocalizedString::recorded());
  heartRateTitleText = titled(KVQLocalizedString::heartRate());
  durationTitleText = titled(KVQLocalizedString::duration());
  tagsTitleText = titled(KVQLocalizedString::tags());
  notesTitleText = titled(KVQLocalizedString::notes());
  algorithmResultTitleText = titled(KVQLocalizedString::lumetricCapitalized());
  disclaimerTitleText = titled(KVQLocalizedString::disclaimer());

  // Joins the parts that are present: "Ann", "Lee", "1980-01-02" and "44" become "Ann Lee,
  // 1980-01-02 (44)". Each separator depends on the text built so far, so a missing or empty first
  // name leaves no leading blank. An age without a date of birth is not printed.
  std::string patient;
  if (firstName)
    patient += *firstName;
  if (lastName) {
    if (!patient.empty())
      patient += " ";
    patient += *lastName;
  }
  if (dateOfBirth) {
    if (!patient.empty())
      patient += ", ";
    // Without an age the date keeps its trailing blank.
    patient += kvqFormat(
        "%@ %@", {*dateOfBirth, age && !age->empty() ? kvqFormat("(%@)", {*age}) : std::string()});
  }
  // With no part at all patientText stays absent, which makes drawInRect skip the row.
  if (!patient.empty())
    patientText = patient;

  recordedText = recordedAt;
  heartRateText = KVQUtils::stringForHeartRate(heartRate, true);
  durationText = KVQUtils::formatECGDurationString(durationMiliseconds);
  tagsText = nonEmpty(tags);
  notesText = nonEmpty(notes);
  algorithmResultText = nonEmpty(algorithmResult);
  // Not passed through nonEmpty: an empty disclaimer counts as present, but drawTitle draws
  // nothing for it and no row follows that it could push down.
  disclaimerText = disclaimer;

  // The arguments are all strings, so the number is converted first even though the format says
  // %ld. The trailing blanks separate this part from the scale that is appended last.
  std::string details = kvqFormat(
      "%@: %ldHz    ", {KVQLocalizedString::mainsFrequency(), std::to_string(mainsFrequency)});
  // The filter goes in front of the text built so far, giving the order filter, mains frequency,
  // scale. Any filter type other than 1 is named as the standard one.
  details = kvqFormat("%@, %@", {filterType == 1 ? KVQLocalizedString::enhancedFilter()
                                                 : KVQLocalizedString::standardFilter(),
                                 details});
  recordingDetailsText = kvqFormat("%@%@: %@%@, %@%@",
                                   {details, KVQLocalizedString::scale(), paperSpeed(xScalePercent),
                                    KVQLocalizedString::millimetersPerSecond(), gain(yScalePercent),
                                    KVQLocalizedString::millimetersPerMillivolt()});
}

// The mode applies to the value alone; the title keeps its truncation at the tail. The row takes
// the taller of the two line heights even when the title or value is empty, so rows keep an even
// spacing: at y 20 with heights of 10 and 9 the result is 30.
double VXQPDFHeader::drawTitle(const std::string& title,
                               double titleWidth,
                               const Text& content,
                               double contentWidth,
                               LineBreakMode mode,
                               Point offset,
                               platform::graphics::GraphicsContext& context) const {
  const auto titleAttributes = VXQPDFComponents::titleFontAttributes();
  const auto valueAttributes =
      VXQPDFComponents::textAttributesForFont(VXQPDFComponents::regularFont(), mode);
  const double titleHeight = titleAttributes.lineHeight();
  const double valueHeight = valueAttributes.lineHeight();
  if (!title.empty())
    context.drawText(titleAttributes.string(title),
                     Rect(offset.x, offset.y, titleWidth, titleHeight));
  if (content && !content->empty())
    context.drawText(valueAttributes.string(*content),
                     Rect(offset.x + titleWidth, offset.y, contentWidth, valueHeight));
  return offset.y + std::max(titleHeight, valueHeight);
}

void VXQPDFHeader::drawInRect(const Rect& rect, platform::graphics::GraphicsContext& context) {
  context.saveGState();
  // 30 mm are about 85 points. The height follows from the image's proportions, so a 200 x 100
  // image is drawn about 85 x 42.5.
  const double logoWidth = pdfMillimetres(30);
  // The width is the divisor below, so an image without width must not get through.
  if (logoImage && logoImage->size().width > 0) {
    const auto size = logoImage->size();
    context.drawImage(*logoImage, Rect(rect.maxX() - logoWidth, rect.minY(), logoWidth,
                                       logoWidth * size.height / size.width));
  }
  // The strip is set aside even when there is no logo, so the columns do not shift.
  const double textWidth = rect.size.width - logoWidth;
  const double gap = pdfMillimetres(8);
  const auto titles = VXQPDFComponents::titleFontAttributes();
  const auto values = VXQPDFComponents::regularFontAttributes();

  const double leftTitle =
      std::max({titles.widthOf(patientTitleText), titles.widthOf(recordedTitleText),
                titles.widthOf(heartRateTitleText)}) +
      pdfMillimetres(10);
  // The left column starts as half of the width that remains after the gap: with 400 points and
  // titles of 90, the value gets 400 / 2 - 90 = 110.
  double leftValue = (textWidth - gap) / 2 - leftTitle;
  // The recording time may widen its column at the expense of the right one, as long as it then
  // fits completely. In the example a time of 150 points raises the value from 110 to 150 and
  // leaves 160 for the right column; one of 320 exceeds the limit of 310, so the split stays even
  // and the time is truncated.
  if (recordedText) {
    const double recordedWidth = values.widthOf(*recordedText);
    if (recordedWidth > leftValue && recordedWidth <= textWidth - gap - leftTitle)
      leftValue = recordedWidth;
  }
  const double x = rect.minX();
  double y = rect.minY();
  // An absent patient takes no row, and the rows below move up.
  if (patientText)
    y = drawTitle(patientTitleText, leftTitle, patientText, leftValue,
                  LineBreakMode::byTruncatingMiddle, {x, y}, context);
  y = drawTitle(recordedTitleText, leftTitle, recordedText, leftValue,
                LineBreakMode::byTruncatingTail, {x, y}, context);
  y = drawTitle(heartRateTitleText, leftTitle, heartRateText, leftValue,
                LineBreakMode::byTruncatingTail, {x, y}, context);
  drawTitle(durationTitleText, leftTitle, durationText, leftValue, LineBreakMode::byTruncatingTail,
            {x, y}, context);

  // Computed after the widening above, since it depends on the final leftValue.
  const double rightX = x + leftTitle + leftValue + gap;
  const double rightWidth = std::max(0.0, x + textWidth - rightX);
  const double rightTitle = std::max({titles.widthOf(notesTitleText), titles.widthOf(tagsTitleText),
                                      titles.widthOf(algorithmResultTitleText)}) +
                            pdfMillimetres(10);
  const double rightValue = std::max(0.0, rightWidth - rightTitle);
  // The right column starts again at the top edge; each row present moves y down for the next.
  y = rect.minY();
  if (tagsText)
    y = drawTitle(tagsTitleText, rightTitle, tagsText, rightValue, LineBreakMode::byTruncatingTail,
                  {rightX, y}, context);
  if (notesText)
    y = drawTitle(notesTitleText, rightTitle, notesText, rightValue,
                  LineBreakMode::byTruncatingTail, {rightX, y}, context);
  if (algorithmResultText)
    y = drawTitle(algorithmResultTitleText, rightTitle, algorithmResultText, rightValue,
                  LineBreakMode::byTruncatingTail, {rightX, y}, context);
  // With an empty title of width 0 the disclaimer starts at the column's left edge and can use its
  // full width.
  if (disclaimerText)
    drawTitle("", 0, disclaimerText, rightWidth, LineBreakMode::byTruncatingTail, {rightX, y},
              context);

  // Anchored to the bottom right corner by its own measured size, so extra height in the rectangle
  // opens up between the rows and this line.
  const auto small = VXQPDFComponents::smallFontAttributes();
  const auto detailsSize = small.sizeOf(recordingDetailsText);
  context.drawText(small.string(recordingDetailsText),
                   Rect(rect.maxX() - detailsSize.width, rect.maxY() - detailsSize.height,
                        detailsSize.width, detailsSize.height));
  context.restoreGState();
}

// With title lines of 10 points and a details line of 8 this gives 4 * 10 + 8 = 48. The logo's
// height is not part of the sum.
double VXQPDFHeader::defaultHeight() const {
  const auto titles = VXQPDFComponents::titleFontAttributes();
  // Every title is one line of the title font, so the left column's four rows are the taller.
  return 4 * titles.lineHeight() +
         VXQPDFComponents::smallFontAttributes().sizeOf(recordingDetailsText).height;
}

}  // namespace ritmova
