/*
 * Formats the footer's texts ahead of time and lays them out from the top of the given rectangle.
 * The constructor makes the lines that stay the same on every page, while updateWithCurrentPage
 * renews the page text. That call must come before drawInRect on each page: until the first one
 * the page text is empty, and afterwards it keeps the last numbers given.
 */
#include "VXQPDFFooter.h"

#include <algorithm>

#include "interface/KVQLocalizedString.h"
#include "interface/KVQStringFormat.h"
#include "platform/graphics/GraphicsContext.h"

namespace ritmova {

using platform::graphics::Rect;

VXQPDFFooter::VXQPDFFooter(const std::string& recorderSoftware,
                           const std::string& ecgUuid,
                           const std::optional<std::string>& disclaimer)
    : identificationText_(
          kvqFormat(KVQLocalizedString::pdfCopyrightFormat(), {recorderSoftware, ecgUuid})) {
  if (disclaimer)
    disclaimerText_ = kvqFormat("*%@", {*disclaimer});
}

void VXQPDFFooter::updateWithCurrentPage(int64_t page, int64_t totalPages) {
  pageOfText_ = kvqFormat(KVQLocalizedString::pageOfFormat(),
                          {std::to_string(page), std::to_string(totalPages)});
}

void VXQPDFFooter::drawInRect(const Rect& rect, platform::graphics::GraphicsContext& context) {
  context.saveGState();
  const auto small = VXQPDFComponents::smallFontAttributes();
  double y = rect.minY();
  // Without a disclaimer the identification line moves up to the top edge.
  if (disclaimerText_) {
    const double height = small.sizeOf(*disclaimerText_).height;
    context.drawText(small.string(*disclaimerText_), Rect(rect.minX(), y, rect.size.width, height));
    y += height;
  }
  const auto pageSize = small.sizeOf(pageOfText_);
  const double identificationHeight = small.sizeOf(identificationText_).height;
  // The page text takes its width first and the identification gets the rest: 460 of 500 points
  // beside a page text of 40. The maximum prevents a negative width in a narrow rectangle.
  context.drawText(
      small.string(identificationText_),
      Rect(rect.minX(), y, std::max(0.0, rect.size.width - pageSize.width), identificationHeight));
  context.drawText(small.string(pageOfText_),
                   Rect(rect.maxX() - pageSize.width, y, pageSize.width, pageSize.height));
  context.restoreGState();
}

// The page text shares the identification row, so its height is compared and not added: 8-point
// rows with a disclaimer give max(8, 16) = 16.
double VXQPDFFooter::defaultHeight() const {
  const auto small = VXQPDFComponents::smallFontAttributes();
  const double disclaimer = disclaimerText_ ? small.sizeOf(*disclaimerText_).height : 0;
  return std::max(small.sizeOf(pageOfText_).height,
                  small.sizeOf(identificationText_).height + disclaimer);
}

}  // namespace ritmova
