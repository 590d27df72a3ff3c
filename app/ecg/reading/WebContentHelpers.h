// Helpers of the app's web views that show HTML fragments (the terms and consent pages): a
// fragment wrapped in a page with a fixed, unscalable viewport; a style sheet that makes
// telephone numbers, dates and addresses turned into links by system 13 look like the
// surrounding text; and a text replacement that applies on system 13 only.
#pragma once

#include <optional>
#include <string>

namespace platform::ui {
class WebView;
}

namespace vantaline {

// The fragment in "<html><header>(viewport)</header><body>...</body></html>", loaded with the
// base address.
void loadHTMLBody(platform::ui::WebView& webView,
                  const std::string& fragment,
                  const std::optional<std::string>& baseURL);
// On system major version 13 only: adds the neutral style sheet to the page (not waited for).
void neutraliseDataDetectorStyles(platform::ui::WebView& webView);
// Every literal occurrence of `of` replaced by `with` on system major version 13; otherwise (or
// when the version cannot be read) the text unchanged.
std::string replacingOccurrencesOnIOS13(const std::string& text,
                                        const std::string& of,
                                        const std::string& with);
// The first non-empty "."-separated part of the version as a decimal whole number (an optional
// leading sign); none when it is not one.
std::optional<long long> majorSystemVersion(const std::string& version);

}  // namespace vantaline
