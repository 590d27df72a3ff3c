#include "ui/WebViewExtensions.h"

#include <cctype>

#include "platform/app/Device.h"

namespace vantaline {

namespace {

constexpr const char* kDataDetectorScript =
    "var s=document.createElement('style');"
    "s.innerHTML='a[data-detected]{color:inherit !important;"
    "text-decoration:none !important;}';"
    "document.head.appendChild(s);";

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty())
    return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string htmlWithViewport(const std::string& html) {
  return "<html><header><meta name='viewport' content='width=device-width, initial-scale=1.0, "
         "maximum-scale=1.0, minimum-scale=1.0, user-scalable=no'></header><body>" +
         html + "</body></html>";
}

void loadHTMLWithViewport(platform::ui::WebView& webView, const std::string& html) {
  webView.loadHTMLString(htmlWithViewport(html));
}

int systemMajorVersion() {
  const std::string version = platform::Device::systemVersion();
  int major = 0;
  size_t i = 0;
  for (;
       i < version.size() && std::isdigit(static_cast<unsigned char>(version[i])) && major < 100000;
       ++i)
    major = major * 10 + (version[i] - '0');
  return i == 0 ? 0 : major;
}

void hideDataDetectorStyling(platform::ui::WebView& webView) {
  if (systemMajorVersion() == 13)
    webView.evaluateJavaScript(kDataDetectorScript);
}

std::string styledPhoneNumberText(const std::string& text,
                                  const std::string& phoneNumber,
                                  const std::string& styledPhoneNumber) {
  std::string result = text;
  if (systemMajorVersion() == 13)
    replaceAll(result, phoneNumber, styledPhoneNumber);
  return result;
}

std::string escapeHTML(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace vantaline
