/*
 * Builds a scrolling page of wrapped texts with two ways on: a link button and a tappable label
 * for a new account. loadView creates the views, viewDidLoad fills in the texts and tap handlers,
 * and viewWillLayoutSubviews stacks the views by measured height, so loadView has to come first.
 * Both tap handlers record the action, check the network through the sharing screen's helper and
 * then open a page outside the app. Linking also stores a flag and pushes the sharing screen in
 * its introduction mode.
 */
#include "devices/telehealth/ZLTIntroductionViewController.h"

#include <initializer_list>
#include <limits>

#include "analytics/WQAnalytics.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "devices/telehealth/ZLTURLSchemeManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace zltintro {

constexpr const char* kInk = "#0A1F44";

// Zero lines means no limit, so a long translation wraps and heightOf can measure its full height.
std::shared_ptr<platform::ui::Label> label(FontStyle style, double size) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFont(appFont(style, size));
  made->setTextColor(colorFromHexString(kInk, 1));
  made->setNumberOfLines(0);
  return made;
}

// The text with the first occurrence of each part in bold.
platform::graphics::AttributedString withBoldParts(const std::string& text,
                                                   std::initializer_list<std::string> parts,
                                                   double size) {
  platform::graphics::AttributedString styled(
      text, platform::graphics::TextAttributes(appFont(FontStyle::regular, size),
                                               colorFromHexString(kInk, 1)));
  for (const auto& part : parts) {
    // An empty part would be found at position 0, so it is treated as not found. A part the
    // translation does not contain is skipped and the text stays regular there.
    const size_t at = part.empty() ? std::string::npos : text.find(part);
    if (at == std::string::npos)
      continue;
    styled.modifyAttributes(at, part.size(), [size](platform::graphics::TextAttributes& a) {
      a.font = appFont(FontStyle::bold, size);
    });
  }
  return styled;
}

// The width is fixed and the height unbounded, so the result is the height the wrapped text needs.
double heightOf(const platform::ui::Label& label, double width) {
  return label.sizeThatFits({width, std::numeric_limits<double>::infinity()}).height;
}

}  // namespace zltintro

void ZLTIntroductionViewController::loadView() {
  // The frame is only a starting size; the layout pass reads the real width from the view's
  // bounds.
  auto root = std::make_shared<platform::ui::ScrollView>(platform::ui::Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  headingLabel = zltintro::label(FontStyle::bold, 20);
  disclaimerMessageLabel1 = zltintro::label(FontStyle::regular, 15);
  disclaimerMessageLabel2 = zltintro::label(FontStyle::regular, 15);
  disclaimerMessageLabel3 = zltintro::label(FontStyle::regular, 15);
  descriptionLabel = zltintro::label(FontStyle::regular, 15);
  createZLTAccountLabel = zltintro::label(FontStyle::regular, 13);
  createZLTAccountLabel->setTextAlignment(platform::ui::TextAlignment::center);
  linkMyZLTButton = std::make_shared<platform::ui::Button>();
  linkMyZLTButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  linkMyZLTButton->setTitleColor(platform::graphics::Color::whiteColor());
  // Half of the 44 height that viewWillLayoutSubviews gives the button, which makes its ends fully
  // round.
  linkMyZLTButton->layer()->cornerRadius = 22;
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           headingLabel, disclaimerMessageLabel1, disclaimerMessageLabel2, disclaimerMessageLabel3,
           descriptionLabel, linkMyZLTButton, createZLTAccountLabel})
    root->addSubview(view);
  setView(root);
}

void ZLTIntroductionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto title = zltintro::label(FontStyle::regular, 15);
  // The label helper allows any number of lines; the navigation bar title has to stay on one and
  // shrinks to half size at most.
  title->setNumberOfLines(1);
  title->setText(localized("link_your_zlt_account_text"));
  title->adjustsFontSizeToFitWidth = true;
  title->minimumScaleFactor = 0.5;
  navigationItem().titleView = title;
  setBackButton();

  // The same two phrases serve as the captions of the link button and the account label and as the
  // bold parts of the description, so the description points at the controls by their exact
  // wording.
  const std::string linkText = localized("link_my_zlt_account_text");
  const std::string createText = localized("create_new_zlt_account_text");
  auto description =
      zltintro::withBoldParts(localized("zlt_intro_footer_descrption"), {linkText, createText}, 15);
  // Appended after the bold parts are set, so the search for them covers the footer text and not
  // the disclaimer.
  description.append("\n\n" + localized("velmo_zlt_disclaimer_message"));
  descriptionLabel->setAttributedText(description);

  createZLTAccountLabel->setAttributedText(platform::graphics::AttributedString(
      createText, platform::graphics::TextAttributes(appFont(FontStyle::bold, 13),
                                                     colorFromHexString(zltintro::kInk, 1))
                      .withUnderline()));
  createZLTAccountLabel->setUserInteractionEnabled(true);
  // The screen owns the label and the button, and these own their handlers. A shared pointer in
  // the handlers would close that ring and keep the screen alive for good.
  std::weak_ptr<ZLTIntroductionViewController> weak = sharedOf(*this);
  createZLTAccountLabel->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->createZLTAccountTapped();
      }));

  linkMyZLTButton->setTitle(linkText);
  linkMyZLTButton->titleLabel()->adjustsFontSizeToFitWidth = true;
  linkMyZLTButton->titleLabel()->minimumScaleFactor = 0.5;
  linkMyZLTButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                             [weak](platform::ui::Control&) {
                               if (auto screen = weak.lock())
                                 screen->linkMyZLTTapped();
                             });

  headingLabel->setText(replacingAppNamePlaceholder(localized("zlt_intro_title")));
  disclaimerMessageLabel1->setText(localized("zlt_intro_point1_text"));
  disclaimerMessageLabel2->setText(localized("zlt_intro_point2_text"));
  disclaimerMessageLabel3->setText(localized("zlt_intro_point3_text"));
}

// Stacks the views from the top with a running y. For a view 375 wide the content is 327 wide,
// with 24 on either side; a heading 30 high is placed at 24 and the first point then starts at 24
// + 30 + 20 = 74.
void ZLTIntroductionViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double width = view()->bounds().width() - 48;
  double y = 24;
  auto place = [&](platform::ui::View& item, double height, double gap) {
    item.setFrame(platform::ui::Rect(24, y, width, height));
    y += height + gap;
  };
  place(*headingLabel, zltintro::heightOf(*headingLabel, width), 20);
  for (const auto& point :
       {disclaimerMessageLabel1, disclaimerMessageLabel2, disclaimerMessageLabel3})
    place(*point, zltintro::heightOf(*point, width), 14);
  // Widens the gap after the last point from 14 to 24.
  y += 10;
  place(*descriptionLabel, zltintro::heightOf(*descriptionLabel, width), 24);
  place(*linkMyZLTButton, 44, 16);
  place(*createZLTAccountLabel, zltintro::heightOf(*createZLTAccountLabel, width), 24);
  // By now y includes the gap of 24 below the last label, which becomes the bottom margin of the
  // scrolled content.
  if (auto scroll = std::dynamic_pointer_cast<platform::ui::ScrollView>(view()))
    scroll->setContentSize({view()->bounds().width(), y});
}

// The action is recorded before the network check, so a tap made offline counts too.
void ZLTIntroductionViewController::createZLTAccountTapped() {
  WQAnalytics::shared().trackAction("CREATE_ZLT_ACTION", screenName, {});
  if (!ZLTShareDataViewController::isReachableElseAlert(*this))
    return;
  openExternalURL(ZLTURLSchemeManager::configuration().createZLTURL);
}

void ZLTIntroductionViewController::linkMyZLTTapped() {
  WQAnalytics::shared().trackAction("ZLT_SETTING_LINK_ACTION", screenName, {});
  if (!ZLTShareDataViewController::isReachableElseAlert(*this))
    return;
  // Set after the network check, so a tap that ends in the no-connection alert does not mark the
  // introduction as shown.
  platform::UserDefaults::standard()->setBool(true, ZLTManagerConstants::introScreenShownKey);
  openExternalURL(ZLTURLSchemeManager::shared().authorizationURL());
  // The introduction type makes the sharing screen draw its switches as off until the account is
  // linked.
  showZLTShareData(ZLTShareViewType::introductionScreen);
}

}  // namespace vantaline
