/*
 * Shows one insight as an icon above a small web page made from its message. Each configure builds
 * a new web view, fits the message to the user, sets it into the HTML template and loads the page;
 * prepareForReuse takes the old web view out, so a reused cell does not stack a second one on it.
 * The cell is also the web view's navigation delegate: a tapped link goes to the openInsights
 * callback instead of loading inside the card.
 */
#include "insights/InsightCollectionViewCell.h"

#include <cstdio>

#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TextCase.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ControlActions.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "ui/WebViewExtensions.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace insightcell {

// The search goes on behind the inserted text, so a replacement that contains the searched word is
// not replaced again. An empty search text would match at every position and the loop would not
// end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty())
    return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

constexpr double kIconSide = 48;
constexpr double kGap = 16;

}  // namespace insightcell

// The placeholders are filled by position in configure: three font names, the size, then the text.
// A change in their number or order must be made there too.
const std::string& InsightCollectionViewCell::htmlTemplate() {
  static const std::string html =
      "<style>\n"
      "@font-face\n"
      "{\n"
      "    font-family: '%@';\n"
      "    src: url(%@.ttf);\n"
      "}\n"
      "</style>\n"
      "<meta name=\"viewport\" content=\"initial-scale=1.0\"/>\n"
      "<span style=\"font-family: '%@'; font-size: %f; color: #FFFFFF\">%@</span>";
  return html;
}

std::string InsightCollectionViewCell::personalizedText(const std::string& message) {
  std::string text = message;
  const std::string email = UserProfileManager::currentUserEmail();
  // Without the settings (none stored, or a database that does not open) the words stay.
  if (auto settings = UserWatchSettings::find(email)) {
    const std::string km = platform::lowercased(localized("def_km"));
    const std::string miles = platform::lowercased(localized("def_miles"));
    // A non-zero unit puts the word for miles in place of the one for kilometres, zero the
    // reverse. Only the lower-case words are looked for.
    if (settings->integer(UserWatchSettings::kDistanceUnit) != 0)
      insightcell::replaceAll(text, km, miles);
    else
      insightcell::replaceAll(text, miles, km);
  }
  // The name is escaped because the text becomes HTML: a "<" in it must show as a character. It
  // goes in after the unit words are swapped, so a name containing one of them stays as it is.
  if (auto profile = UserProfile::fetch(email))
    insightcell::replaceAll(text, "%username%", escapeHTML(profile->name()));
  return adaptedToTimeOfDay(text);
}

InsightCollectionViewCell::InsightCollectionViewCell() {
  setBackgroundColor(platform::graphics::Color::clear());
  insightIconImageView = std::make_shared<platform::ui::ImageView>();
  insightIconImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  insightsDetailWebContainerView = std::make_shared<platform::ui::View>();
  insightsDetailWebContainerView->setBackgroundColor(platform::graphics::Color::clear());
  contentView()->addSubview(insightIconImageView);
  contentView()->addSubview(insightsDetailWebContainerView);
}

void InsightCollectionViewCell::layoutSubviews() {
  platform::ui::CollectionViewCell::layoutSubviews();
  using insightcell::kGap;
  using insightcell::kIconSide;
  const auto size = contentView()->bounds().size;
  insightIconImageView->setFrame(
      platform::ui::Rect((size.width - kIconSide) / 2, kGap, kIconSide, kIconSide));
  // The text starts below the icon and its two gaps, at 16 * 2 + 48 = 80. A cell lower than 96
  // would give a negative height, hence the floor of zero.
  const double top = kGap * 2 + kIconSide;
  insightsDetailWebContainerView->setFrame(platform::ui::Rect(
      kGap, top, std::max(0.0, size.width - 2 * kGap), std::max(0.0, size.height - top - kGap)));
}

void InsightCollectionViewCell::setUpWebView() {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutRelation;
  insightDetails =
      std::make_shared<platform::ui::WebView>(insightsDetailWebContainerView->bounds());
  insightsDetailWebContainerView->addSubview(insightDetails);
  // Otherwise the constraints made from the view's own frame would compete with the four edge
  // constraints below. The view is added to its container first, since constraints between two
  // views need a common ancestor when activated.
  insightDetails->setTranslatesAutoresizingMaskIntoConstraints(false);
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> edges;
  for (auto attribute : {LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::top,
                         LayoutAttribute::bottom})
    edges.push_back(
        platform::ui::LayoutConstraint::create(insightDetails, attribute, LayoutRelation::equal,
                                               insightsDetailWebContainerView, attribute));
  platform::ui::LayoutConstraint::activate(edges);
  // A shared pointer to this cell exists only after construction, so this step cannot move to the
  // constructor.
  insightDetails->setNavigationDelegate(
      std::static_pointer_cast<platform::ui::WebViewNavigationDelegate>(sharedOf(*this)));
  insightDetails->setBackgroundColor(platform::graphics::Color::clear());
}

void InsightCollectionViewCell::configure(const InsightCellViewModel& model) {
  setUpWebView();
  cellModel = model;
  insightIconImageView->setImage(model.image ? platform::ui::imageNamed(*model.image)
                                             : std::nullopt);
  if (!model.message) {
    insightDetails->loadHTMLString("");
    return;
  }
  const platform::graphics::Font font = fontNamed("Lato-Bold", 15);
  const std::string text = personalizedText(*model.message);
  const std::string& page = htmlTemplate();
  // The template is split at "%f" because the formatter is given text arguments only; the size is
  // printed separately, as in "15.000000", and joined between the halves. The + 2 skips the
  // placeholder itself.
  const size_t sizeAt = page.find("%f");
  char size[32];
  std::snprintf(size, sizeof size, "%f", font.pointSize());
  const std::string html =
      Utilities::formatted(page.substr(0, sizeAt), {font.name(), font.name(), font.name()}) + size +
      Utilities::formatted(page.substr(sizeAt + 2), {text});
  // The bundle's address lets the page's font face find the font file shipped there.
  insightDetails->loadHTMLString(
      html, "file://" + platform::Bundle::main().resourcePath().string() + "/");
}

void InsightCollectionViewCell::prepareForReuse() {
  platform::ui::CollectionViewCell::prepareForReuse();
  // There is no web view until the first configure.
  if (insightDetails)
    insightDetails->removeFromSuperview();
}

bool InsightCollectionViewCell::decidePolicyForNavigation(platform::ui::WebView&,
                                                          const std::string& url,
                                                          platform::ui::NavigationType type) {
  // Loading the card's own page is a navigation too and must be let through; only a tapped link is
  // held back.
  if (type != platform::ui::NavigationType::linkActivated)
    return true;
  if (openInsights)
    openInsights(url.empty() ? std::nullopt : std::optional<std::string>(url));
  return false;
}

void InsightCollectionViewCell::didFinishNavigation(platform::ui::WebView& webView) {
  // The scripts act on the loaded document, so they wait for the navigation to finish. They turn
  // off text selection and the long-press menu, so the page behaves like a plain label.
  webView.evaluateJavaScript("document.documentElement.style.webkitUserSelect='none'");
  webView.evaluateJavaScript("document.documentElement.style.webkitTouchCallout='none'");
}

}  // namespace vantaline
