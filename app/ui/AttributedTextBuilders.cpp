#include "ui/AttributedTextBuilders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/FatalError.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Regex.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace textbuilders {

using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::Rect;
using platform::graphics::TextAttachment;
using platform::graphics::TextAttributes;

constexpr double kLargestSide = 30;

Color darkText() {
  return colorFromHexString("#0A1F44", 1);
}

std::string removingAll(std::string text, const std::string& marker) {
  if (marker.empty())
    return text;
  size_t at = 0;
  while ((at = text.find(marker, at)) != std::string::npos)
    text.erase(at, marker.size());
  return text;
}

std::string cleanText(const std::string& text, const std::string& start, const std::string& end) {
  return removingAll(removingAll(text, start), end);
}

// A literal text as a pattern.
std::string literalPattern(const std::string& text) {
  std::string out = "\\Q";
  size_t at = 0, found;
  while ((found = text.find("\\E", at)) != std::string::npos) {
    out += text.substr(at, found - at) + "\\E\\\\E\\Q";
    at = found + 2;
  }
  return out + text.substr(at) + "\\E";
}

AttributedString attachmentText(std::optional<platform::graphics::Image> image,
                                Rect bounds,
                                std::string accessibilityLabel = {}) {
  TextAttachment attachment;
  attachment.image = std::move(image);
  attachment.bounds = bounds;
  attachment.accessibilityLabel = std::move(accessibilityLabel);
  return AttributedString::withAttachment(std::move(attachment));
}

// Replaces each occurrence of the placeholder (as many as the pattern matches) by the attachment.
AttributedString replacingPlaceholder(const std::string& text,
                                      const std::string& placeholder,
                                      const AttributedString& attachment) {
  AttributedString result(text);
  auto pattern = platform::Regex::create(placeholder);
  if (!pattern) {
    platform::Log::write(platform::LogLevel::Debug, "[App]", pattern.error().description());
    return result;
  }
  size_t matches = pattern->numberOfMatches(text);
  for (size_t i = 0; i < matches; ++i) {
    size_t at = result.string().find(placeholder);
    if (at == std::string::npos || placeholder.empty())
      break;
    result.replaceCharacters(at, placeholder.size(), attachment);
  }
  return result;
}

}  // namespace textbuilders

platform::ui::TextRange markedTextRange(const std::string& text,
                                        const std::string& startMarker,
                                        const std::string& endMarker) {
  using namespace textbuilders;
  std::string part;
  size_t start = text.find(startMarker);
  size_t end = text.find(endMarker);
  if (start != std::string::npos && end != std::string::npos && end >= start + startMarker.size())
    part = text.substr(start + startMarker.size(), end - start - startMarker.size());
  std::string cleanPart = cleanText(part, startMarker, endMarker);
  if (cleanPart.empty())
    return {textNotFound, 0};
  size_t found = cleanText(text, startMarker, endMarker).find(cleanPart);
  if (found == std::string::npos)
    return {textNotFound, 0};
  return {found, cleanPart.size()};
}

platform::graphics::AttributedString linkAttributedString(
    const std::string& text,
    const std::string& startMarker,
    const std::string& endMarker,
    const std::optional<platform::graphics::Color>& linkColor,
    double fontSize) {
  using namespace textbuilders;
  auto font = fontNamed("Lato-Regular", fontSize);
  AttributedString result(cleanText(text, startMarker, endMarker), TextAttributes(font));
  auto range = markedTextRange(text, startMarker, endMarker);
  if (range.location != textNotFound)
    result.modifyAttributes(range.location, range.length, [&](TextAttributes& a) {
      a.font = font;
      a.underline = true;
      if (linkColor)
        a.foregroundColor = *linkColor;
    });
  return result;
}

platform::graphics::AttributedString boldAttributedString(const std::string& text,
                                                          const std::string& startMarker,
                                                          const std::string& endMarker,
                                                          double fontSize) {
  using namespace textbuilders;
  std::vector<std::string> parts;
  if (!startMarker.empty() && !endMarker.empty()) {
    size_t at = 0;
    while (true) {
      size_t start = text.find(startMarker, at);
      if (start == std::string::npos)
        break;
      size_t end = text.find(endMarker, start + startMarker.size());
      if (end == std::string::npos)
        break;
      parts.push_back(text.substr(start + startMarker.size(), end - start - startMarker.size()));
      at = end + endMarker.size();
    }
  }
  std::string clean = cleanText(text, startMarker, endMarker);
  AttributedString result(clean);
  for (const auto& part : parts) {
    size_t found = part.empty() ? std::string::npos : clean.find(part);
    if (found == std::string::npos)
      continue;
    result.modifyAttributes(found, part.size(), [&](TextAttributes& a) {
      a.font = fontNamed("Lato-Bold", fontSize);
      a.foregroundColor = darkText();
    });
  }
  return result;
}

platform::graphics::AttributedString twoLineAttributedString(
    const std::string& text,
    const std::string& separator,
    const platform::graphics::Font& firstFont,
    const platform::graphics::Font& secondFont) {
  using namespace textbuilders;
  // At most one split at a space, empty pieces dropped.
  size_t begin = text.find_first_not_of(' ');
  std::string first, rest;
  if (begin != std::string::npos) {
    size_t space = text.find(' ', begin);
    first = text.substr(begin, space == std::string::npos ? std::string::npos : space - begin);
    rest = space == std::string::npos ? first : text.substr(space + 1);
    if (rest.empty())
      rest = first;
  }
  AttributedString result(first + separator + rest, TextAttributes(firstFont, darkText()));
  if (!rest.empty()) {
    auto pattern = platform::Regex::create(literalPattern(rest), platform::Regex::caseInsensitive);
    if (pattern)
      if (auto match = pattern->firstMatch(text))
        result.modifyAttributes(match->range().location, match->range().length,
                                [&](TextAttributes& a) { a.font = secondFont; });
  }
  return result;
}

platform::graphics::AttributedString imageAttributedString(
    const std::string& text,
    const std::vector<std::string>& patterns,
    const std::vector<std::string>& imageNames,
    bool replacingMatch,
    int yOffset,
    platform::graphics::Size size,
    bool usingImageSize) {
  using namespace textbuilders;
  AttributedString result(text);
  for (size_t i = 0; i < patterns.size(); ++i) {
    auto pattern = platform::Regex::create(patterns[i]);
    if (!pattern)
      fatalError("String+Extensions: the pattern \"" + patterns[i] +
                 "\" does not compile: " + pattern.error().description());
    const std::string name = i < imageNames.size() ? imageNames[i] : std::string();
    auto image = platform::ui::imageNamed(name);
    Rect bounds(0, -10, kLargestSide, kLargestSide);
    if (image) {
      double w, h;
      if (usingImageSize) {
        w = std::min(std::trunc(image->size().width), kLargestSide);
        h = std::min(std::trunc(image->size().height), kLargestSide);
      } else {
        w = std::isfinite(size.width) ? std::trunc(size.width) : 0;
        h = std::isfinite(size.height) ? std::trunc(size.height) : 0;
      }
      // Only a 30-point-tall icon sits 10 points below the baseline; a shorter one, narrow or a
      // wide badge, sits 3 below it so that it stays centred on the letters instead of hanging.
      double y = yOffset != 0 ? yOffset : (w < kLargestSide || h < kLargestSide ? -3 : -10);
      if (name == "AfibText") {
        w = 60;
        y = -3;
      }
      bounds = Rect(0, y, w, h);
    }
    AttributedString attachment = attachmentText(image, bounds);
    // Matches are found in the text as it stands; each edit moves the later ones.
    std::optional<size_t> insertionPoint;
    std::ptrdiff_t shift = 0;
    for (const auto& match : pattern->allMatches(result.string())) {
      size_t location = size_t(std::ptrdiff_t(match.range().location) + shift);
      size_t length = match.range().length;
      if (!replacingMatch) {
        location += length;
        length = 0;
      }
      insertionPoint = location;
      result.replaceCharacters(location, length, attachment);
      shift += std::ptrdiff_t(attachment.length()) - std::ptrdiff_t(length);
    }
    // A pattern that does not occur adds nothing (a space at the start would indent the
    // first line).
    if (!replacingMatch && insertionPoint)
      result.insert(*insertionPoint, AttributedString(" "));
  }
  return result;
}

platform::graphics::AttributedString bluetoothLogoAttributedString(const std::string& text,
                                                                   const std::string& placeholder) {
  using namespace textbuilders;
  std::string label =
      platform::Bundle::main().localizedString("def_connection", std::string("Connection text"));
  return replacingPlaceholder(
      text, placeholder,
      attachmentText(platform::ui::imageNamed("BluetoothLogo"), Rect(0, -10, 30, 30), label));
}

platform::graphics::AttributedString iconAttributedString(const std::string& text,
                                                          const std::string& placeholder,
                                                          const std::string& imageName) {
  using namespace textbuilders;
  return replacingPlaceholder(
      text, placeholder,
      attachmentText(platform::ui::imageNamed(imageName), Rect(0, -3.5, 14, 14)));
}

std::optional<platform::graphics::AttributedString> htmlAttributedString(
    const std::string& text,
    const platform::graphics::Color& color) {
  auto read = platform::ui::attributedStringFromHTML(text);
  if (!read)
    return std::nullopt;
  read->modifyAttributes(0, read->length(),
                         [&](platform::graphics::TextAttributes& a) { a.foregroundColor = color; });
  return *read;
}

platform::graphics::AttributedString attributedString(const std::string& text,
                                                      const std::string& appending,
                                                      const platform::graphics::Color& color) {
  platform::graphics::TextAttributes attributes(fontNamed("Lato-Regular", 15), color);
  platform::graphics::AttributedString result(text, attributes);
  result.append(appending, attributes);
  return result;
}

double height(const std::string& text,
              double constrainedToWidth,
              const platform::graphics::Font& font) {
  platform::graphics::AttributedString measured(text, platform::graphics::TextAttributes(font));
  double largest = std::numeric_limits<double>::max();
  return std::ceil(measured.boundingSize({constrainedToWidth, largest}).height);
}

double heightBeyondLine(const std::string& text,
                        double constrainedToWidth,
                        const platform::graphics::Font& font,
                        double line) {
  if (text.empty() || constrainedToWidth <= 0)
    return 0;
  return std::max(0.0, height(text, constrainedToWidth, font) - line);
}

double width(const std::string& text,
             double constrainedToHeight,
             const platform::graphics::Font& font) {
  platform::graphics::AttributedString measured(text, platform::graphics::TextAttributes(font));
  double largest = std::numeric_limits<double>::max();
  return std::ceil(measured.boundingSize({largest, constrainedToHeight}).width);
}

bool tapInLabelTextRange(const platform::ui::TapGestureRecognizer& tap,
                         const platform::ui::Label& label,
                         platform::ui::TextRange range) {
  using platform::graphics::LineBreakMode;
  if (!label.hasAttributedText() || label.attributedText().empty())
    return false;
  platform::graphics::AttributedString text = label.attributedText();
  // Laid out in the fonts the label draws: the label's own where the text names none.
  text.modifyAttributes(0, text.length(), [&](platform::graphics::TextAttributes& attributes) {
    if (!attributes.font)
      attributes.font = label.font();
  });
  auto style = text.paragraphStyle();
  LineBreakMode mode = label.lineBreakMode();
  bool wraps = mode == LineBreakMode::byWordWrapping || mode == LineBreakMode::byCharWrapping;
  // A label of several lines wraps its text whatever its mode; one line never wraps.
  if (label.numberOfLines() == 1)
    style.lineBreakMode = wraps ? LineBreakMode::byTruncatingTail : mode;
  else
    style.lineBreakMode =
        mode == LineBreakMode::byCharWrapping ? mode : LineBreakMode::byWordWrapping;
  text.setParagraphStyle(style);
  platform::graphics::Size box = label.bounds().size;
  platform::graphics::Rect used = text.usedRect(box);
  platform::graphics::Point location = tap.locationInView(&label);
  // Across, the text sits in the middle only when the label centres it; up and down the label
  // always draws it in the middle of its height.
  const double factor =
      label.textAlignment() == platform::graphics::TextAlignment::center ? 0.5 : 0;
  double offsetX = (box.width - used.size.width) * factor - used.origin.x;
  double offsetY = (box.height - used.size.height) * 0.5 - used.origin.y;
  auto index = text.characterIndexAt({location.x - offsetX, location.y - offsetY}, box);
  if (!index || range.location == textNotFound)
    return false;
  return *index >= range.location && *index - range.location < range.length;
}

}  // namespace vantaline
