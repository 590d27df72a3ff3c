/*
 * Builds a whole page around an HTML fragment for a web view and offers two corrections, a style
 * sheet and a text replacement. Both corrections ask isSystem13(), which parses the platform's
 * version string on each call, so nothing is cached and the helpers can be called in whatever
 * order the page needs.
 */
#include "ecg/reading/WebContentHelpers.h"

#include <cerrno>
#include <cstdlib>

#include "platform/app/Device.h"
#include "platform/ui/WebView.h"

namespace vantaline {

namespace {

constexpr const char* kPageStart =
    "<html><header><meta name='viewport' content='width=device-width, initial-scale=1.0, "
    "maximum-scale=1.0, minimum-scale=1.0, user-scalable=no'></header><body>";
constexpr const char* kPageEnd = "</body></html>";

// Spliced into a single-quoted JavaScript string below, so it must hold no single quote, backslash
// or line break.
constexpr const char* kNeutralStyles =
    "*[x-apple-data-detectors],  /* iOS */     .x-gmail-data-detectors,    /* Gmail */     "
    ".x-gmail-data-detectors *,     .aBn {         border-bottom: 0 !important;         "
    "cursor: default !important;         color: inherit !important;         "
    "text-decoration: none !important;         font-size: inherit !important;         "
    "font-family: inherit !important;         font-weight: inherit !important;         "
    "line-height: inherit !important;     }";

bool isSystem13() {
  // An empty optional never equals 13, so an unreadable version counts as another system.
  return majorSystemVersion(platform::Device::systemVersion()) == 13;
}

}  // namespace

std::optional<long long> majorSystemVersion(const std::string& version) {
  size_t start = 0;
  while (start < version.size() && version[start] == '.')
    ++start;
  // "13.5.1" gives "13", and so does "..13"; without a further dot substr stops at the end.
  const std::string first = version.substr(start, version.find('.', start) - start);
  if (first.empty())
    return std::nullopt;
  size_t digits = (first[0] == '+' || first[0] == '-') ? 1 : 0;
  if (digits == first.size())
    return std::nullopt;
  // strtoll alone would read "13b" as 13 and skip leading blanks, so the characters are checked
  // first.
  for (size_t i = digits; i < first.size(); ++i)
    if (first[i] < '0' || first[i] > '9')
      return std::nullopt;
  // strtoll sets errno on overflow but never clears it; an old ERANGE would reject a good number.
  errno = 0;
  const long long value = std::strtoll(first.c_str(), nullptr, 10);
  if (errno == ERANGE)
    return std::nullopt;
  return value;
}

void loadHTMLBody(platform::ui::WebView& webView,
                  const std::string& fragment,
                  const std::optional<std::string>& baseURL) {
  webView.loadHTMLString(kPageStart + fragment + kPageEnd, baseURL.value_or(""));
}

void neutraliseDataDetectorStyles(platform::ui::WebView& webView) {
  if (!isSystem13())
    return;
  webView.evaluateJavaScript(std::string("var style = document.createElement('style'); "
                                         "style.innerHTML = '") +
                             kNeutralStyles + "'; document.head.appendChild(style)");
}

std::string replacingOccurrencesOnIOS13(const std::string& text,
                                        const std::string& of,
                                        const std::string& with) {
  // An empty pattern matches everywhere without moving `from` on, so the loop would not end.
  if (of.empty() || !isSystem13())
    return text;
  std::string out;
  size_t from = 0;
  // Matches do not overlap and inserted text is not searched: "aaa" with "aa" to "b" gives "ba".
  for (size_t at = text.find(of); at != std::string::npos; at = text.find(of, from)) {
    out.append(text, from, at - from).append(with);
    from = at + of.size();
  }
  return out.append(text, from, std::string::npos);
}

}  // namespace vantaline
