// Small helpers for the app's HTML pages: the viewport wrapper every locally built page is loaded
// in, the data-detector styling switch, the phone-number styling of texts, and HTML escaping of
// texts placed in a page.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/WebView.h"

namespace vantaline {

// Wraps the HTML body in a page with a fixed, unscalable viewport and loads it with no base
// address.
void loadHTMLWithViewport(platform::ui::WebView& webView, const std::string& html);
// The wrapped page loadHTMLWithViewport loads.
std::string htmlWithViewport(const std::string& html);
// On system major version 13 only: turns off the underline and colour the system gives detected
// phone numbers and addresses (a script in the page); nothing elsewhere.
void hideDataDetectorStyling(platform::ui::WebView& webView);
// Every occurrence of the phone number replaced by its styled form on system major version 13;
// the text unchanged on every other version (and for an empty number).
std::string styledPhoneNumberText(const std::string& text,
                                  const std::string& phoneNumber,
                                  const std::string& styledPhoneNumber);
// The system's major version (the leading number of its version text; 0 when there is none).
int systemMajorVersion();
// The text with &, <, >, " and ' written as character references.
std::string escapeHTML(std::string_view text);

}  // namespace vantaline
