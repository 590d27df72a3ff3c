/*
 * Fills the full-size graph screen from one recording and handles its controls. The record has to
 * be on ekgGraphViewModel before the view loads, because viewDidLoad reads it once for the toggles
 * and title and then for the result, widths and trace. A toggle tap takes the old state from the
 * button, updates the texts and image, changes the drawn trace and saves the choice through the
 * view model. The more/less control has no flag of its own: the height constraint's constant is
 * its state. Its title and arrow are placed by hand, so they are placed again after each layout
 * pass.
 */
#include "ecg/reading/EKGReadingGraphViewController.h"

#include <algorithm>
#include <cmath>

#include "RitmovaKitLite.h"
#include "analytics/WQAnalytics.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/reading/EKGCancelButton.h"
#include "ecg/reading/EKGScrollView.h"
#include "ecg/results/LumetricViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace vantaline {

namespace {

constexpr const char* kOwner = "EKGReadingGraphViewController";
constexpr const char* kInvertTitle = "ekg_result_detail_invert_label";
constexpr const char* kEnhanceTitle = "ekg_result_detail_enhance_label";
constexpr const char* kToggleColor = "2C66B0";

std::string upper(std::string text) {
  for (auto& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string stateText(bool on) {
  return upper(localized(on ? "def_on" : "def_off"));
}

}  // namespace

EKGReadingGraphViewController::EKGReadingGraphViewController()
    : ekgGraphViewModel(std::make_shared<EKGReadingGraphViewModel>()) {
  declareOutlet("ekgScrollView", ekgScrollView);
  declareOutlet("moreView", moreView);
  declareOutlet("moreViewHeight", moreViewHeight);
  declareOutlet("moreAndLessButton", moreAndLessButton);
  declareOutlet("lessMoreImageView", lessMoreImageView);
  declareOutlet("moreAndLessBackgroundButton", moreAndLessBackgroundButton);
  declareOutlet("ekgPaiResultView", ekgPaiResultView);
  declareOutlet("ekgPaiResultLabel", ekgPaiResultLabel);
  declareOutlet("ekgPaiResultWidthConstraint", ekgPaiResultWidthConstraint);
  declareOutlet("topInfoviewWidthConstraint", topInfoviewWidthConstraint);
  declareOutlet("ekgAverageHeartRateWidthConstraint", ekgAverageHeartRateWidthConstraint);
  declareOutlet("ekgAverageHeartRateLabel", ekgAverageHeartRateLabel);
  declareOutlet("invertLabel", invertLabel);
  declareOutlet("invertImageView", invertImageView);
  declareOutlet("graphInvertedButton", graphInvertedButton);
  declareOutlet("enhanceLabel", enhanceLabel);
  declareOutlet("enhanceImageView", enhanceImageView);
  declareOutlet("graphEnhancedButton", graphEnhancedButton);
  declareAction("informationActionButton:",
                [this](platform::Object*) { informationActionButton(); });
  declareAction("moreAndLessActionButton:",
                [this](platform::Object*) { moreAndLessActionButton(); });
  declareAction("enhanceActionButton:", [this](platform::Object* sender) {
    // The handler needs the button itself, since its tag holds the state; any other sender is
    // ignored.
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      enhanceActionButton(*button);
  });
  declareAction("invertActionButton:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      invertActionButton(*button);
  });
}

void EKGReadingGraphViewController::track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreenName, {});
}

void EKGReadingGraphViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpView();
  showResult();
}

void EKGReadingGraphViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Layout can put the title and arrow back where their constraints or masks want them, so the
  // hand-made placement is repeated here.
  layOutMoreToggle();
}

void EKGReadingGraphViewController::layOutMoreToggle() {
  // This can run before the outlets are connected or the button is in a bar; there is then nothing
  // to centre in.
  if (!moreAndLessButton || !lessMoreImageView || !moreAndLessButton->superview())
    return;
  constexpr double kGap = 4;
  auto title = moreAndLessButton->frame();
  auto arrow = lessMoreImageView->frame();
  // Rounded up so that the title is not cut short by a fraction of a point: 37.2 becomes 38.
  title.size.width = std::ceil(moreAndLessButton->intrinsicContentSize().width);
  const double barWidth = moreAndLessButton->superview()->bounds().size.width;
  // Half of what the bar has left after title, gap and arrow. With a bar of 375, a title of 40 and
  // an arrow of 12 this is 159.5, rounded to 160. Left to right, the title then starts at 160 and
  // the arrow at 204; right to left, the arrow starts at 160 and the title at 176.
  const double start = std::round((barWidth - title.size.width - kGap - arrow.size.width) / 2);
  const bool rightToLeft = moreAndLessButton->effectiveUserInterfaceLayoutDirection() ==
                           platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  if (rightToLeft) {
    arrow.origin.x = start;
    title.origin.x = start + arrow.size.width + kGap;
  } else {
    title.origin.x = start;
    arrow.origin.x = start + title.size.width + kGap;
  }
  moreAndLessButton->setFrame(title);
  lessMoreImageView->setFrame(arrow);
}

void EKGReadingGraphViewController::showToggle(platform::ui::Label& label,
                                               platform::ui::Button& button,
                                               const char* titleKey,
                                               bool on) {
  const std::string title = localized(titleKey);
  EKGReadingGraphViewModel::setToggleText(label, title, stateText(on));
  button.accessibilityLabel = title + " " + stateText(on);
  // The tap handlers read this tag to find the next state, so it has to change together with the
  // texts. A tap on a button with tag 0 calls this with on = true and leaves tag 1.
  button.setTag(on ? 1 : 0);
}

void EKGReadingGraphViewController::setUpView() {
  const auto& record = ekgGraphViewModel->ekgRecord;
  auto evaluation = ekgGraphViewModel->evaluationResult();
  // Without a record or an evaluation the trace counts as not inverted.
  const bool inverted = evaluation && evaluation->isInverted();
  auto& invertButton = requiredOutlet(graphInvertedButton, kOwner, "graphInvertedButton");
  showToggle(requiredOutlet(invertLabel, kOwner, "invertLabel"), invertButton, kInvertTitle,
             inverted);
  requiredOutlet(invertImageView, kOwner, "invertImageView")
      .setImage(platform::ui::imageNamed(inverted ? "InvertON" : "InvertOFF"));

  auto config = record ? record->config() : std::nullopt;
  // Only filter type 2 shows as OFF. A missing record or config, or another filter type, shows as
  // ON.
  const bool enhanced = !(config && config->filterType() == 2);
  showToggle(requiredOutlet(enhanceLabel, kOwner, "enhanceLabel"),
             requiredOutlet(graphEnhancedButton, kOwner, "graphEnhancedButton"), kEnhanceTitle,
             enhanced);
  requiredOutlet(enhanceImageView, kOwner, "enhanceImageView")
      .setImage(platform::ui::imageNamed(enhanced ? "EnhanceON" : "EnhanceOFF"));

  navigationItem().title = EKGReadingGraphViewModel::titleText(record);
  auto& more = requiredOutlet(moreAndLessButton, kOwner, "moreAndLessButton");
  // The title button and both toggle labels are hidden from accessibility because the buttons
  // beside them carry the same words: showToggle labels the toggle buttons, and the background
  // button is labelled below.
  more.isAccessibilityElement = false;
  enhanceLabel->isAccessibilityElement = false;
  invertLabel->isAccessibilityElement = false;
  more.setTitle(upper(localized("help_faq_more")));
  requiredOutlet(moreAndLessBackgroundButton, kOwner, "moreAndLessBackgroundButton")
      .accessibilityLabel = localized("help_faq_more");
  setUpNavigationBar();
}

void EKGReadingGraphViewController::setUpNavigationBar() {
  // The bar button's closure is kept by the controller's own navigation item, so a strong pointer
  // in it would keep the controller alive for good. shared_from_this also needs the controller to
  // be owned by a shared_ptr already, which rules out calling this from the constructor.
  std::weak_ptr<EKGReadingGraphViewController> weak =
      std::static_pointer_cast<EKGReadingGraphViewController>(shared_from_this());
  navigationItem().setLeftBarButtonItem(ekgCancelBarButton([weak] {
    if (auto self = weak.lock())
      self->cancelAction();
  }));
}

void EKGReadingGraphViewController::updateResultWidths() {
  std::string title;
  // The title is derived the same way as in showResult, so that the width measured here fits the
  // text set there. Change both together.
  if (auto kit = EKGConnectivityManager::shared().kitRecord(ekgGraphViewModel->ekgRecord))
    if (auto evaluation = kit->evaluationResult())
      title = capitalizedWords(evaluation->algorithmResultTitle());
  const double width = vantaline::width(title, 22, fontNamed("Lato-Bold", 16));
  auto& result = requiredOutlet(ekgPaiResultWidthConstraint, kOwner, "ekgPaiResultWidthConstraint");
  // The measured title plus a fixed 52. A title 100 wide gives 152; if the rate text measures
  // 61.2, its box is 62 + 24 = 86, and the whole top box becomes 238.
  result.setConstant(width + 52);
  // The rate and its unit ("73 bpm") whole beside the result, never narrower than the bare rate;
  // centred in its box, it keeps a 12-pt gap from the result.
  const double rate =
      std::max(50.0, std::ceil(vantaline::width(ekgGraphViewModel->averageHeartRateText(), 40,
                                                fontNamed("Lato-Bold", 20))) +
                         2 * 12);
  requiredOutlet(ekgAverageHeartRateWidthConstraint, kOwner, "ekgAverageHeartRateWidthConstraint")
      .setConstant(rate);
  requiredOutlet(topInfoviewWidthConstraint, kOwner, "topInfoviewWidthConstraint")
      .setConstant(result.constant() + rate);
  view()->layoutIfNeeded();
}

void EKGReadingGraphViewController::showResult() {
  // Widths are set and laid out before the texts they were measured for are put in.
  updateResultWidths();
  std::string title;
  // Stays unset without an evaluation, and the result view is then given no colour; the title is
  // empty in that case.
  std::optional<platform::graphics::Color> color;
  if (auto kit = EKGConnectivityManager::shared().kitRecord(ekgGraphViewModel->ekgRecord)) {
    if (auto evaluation = kit->evaluationResult()) {
      title = capitalizedWords(evaluation->algorithmResultTitle());
      color = evaluation->algorithmResultColor();
    }
  }
  requiredOutlet(ekgPaiResultLabel, kOwner, "ekgPaiResultLabel").setText(title);
  requiredOutlet(ekgAverageHeartRateLabel, kOwner, "ekgAverageHeartRateLabel")
      .setText(ekgGraphViewModel->averageHeartRateText());
  requiredOutlet(ekgPaiResultView, kOwner, "ekgPaiResultView").setBackgroundColor(color);
  auto& trace = requiredOutlet(ekgScrollView, kOwner, "ekgScrollView");
  // Must be set before configure, which reads it while building the trace.
  trace.displayModeSixLead = true;
  trace.configure(ekgGraphViewModel->ekgRecord, 100, 100);
}

void EKGReadingGraphViewController::enhanceActionButton(platform::ui::Button& sender) {
  // The tag still holds the state before the tap, so 0 means this tap switches enhancement on. The
  // tracked event names the state being left: switching on sends the OFF action.
  const bool enhanced = sender.tag() == 0;
  track(enhanced ? "EKG_GRAPH_ENHANCE_OFF_ACTION" : "EKG_GRAPH_ENHANCE_ON_ACTION");
  showToggle(requiredOutlet(enhanceLabel, kOwner, "enhanceLabel"), sender, kEnhanceTitle, enhanced);
  if (ekgScrollView && ekgScrollView->mainFileView) {
    auto& trace = *ekgScrollView->mainFileView;
    trace.reset();
    // The wanted filter is passed in explicitly, because the record is saved with it only further
    // down. The scales are those the trace already has.
    trace.renderEcg(
        EKGConnectivityManager::shared().traceRecord(ekgGraphViewModel->ekgRecord, enhanced),
        trace.xScale(), trace.yScale(), false);
    // The same colour that EKGScrollView::configure gives the trace, so a tap does not change how
    // the line looks.
    trace.setTraceColor(colorFromHexString("#0168B5", 1));
    trace.setNeedsDisplay();
  }
  // The view model asks for the opposite flag: enhanced means not the original filter.
  ekgGraphViewModel->setOriginalFilter(!enhanced);
  if (enhanceImageView)
    enhanceImageView->setImage(platform::ui::imageNamed(enhanced ? "EnhanceON" : "EnhanceOFF"));
}

void EKGReadingGraphViewController::invertActionButton(platform::ui::Button& sender) {
  // Works as in enhanceActionButton: tag 0 means this tap turns inversion on, and the event names
  // the state being left.
  const bool inverted = sender.tag() == 0;
  track(inverted ? "EKG_GRAPH_INVERT_OFF_ACTION" : "EKG_GRAPH_INVERT_ON_ACTION");
  showToggle(requiredOutlet(invertLabel, kOwner, "invertLabel"), sender, kInvertTitle, inverted);
  ekgGraphViewModel->setInverted(inverted);
  if (invertImageView)
    invertImageView->setImage(platform::ui::imageNamed(inverted ? "InvertON" : "InvertOFF"));
  if (ekgScrollView && ekgScrollView->mainFileView) {
    // invertECG takes no state, so it is called once per tap to keep the drawing in step with the
    // tag.
    ekgScrollView->mainFileView->invertECG();
    ekgScrollView->mainFileView->setNeedsDisplay();
  }
}

void EKGReadingGraphViewController::moreAndLessActionButton() {
  auto& height = requiredOutlet(moreViewHeight, kOwner, "moreViewHeight");
  // Exactly kCollapsedHeight counts as collapsed. At 50 a tap expands to 100; at 100, or at
  // another height set in the storyboard, it collapses to 50.
  const bool collapse = height.constant() != kCollapsedHeight;
  track(collapse ? "EKG_GRAPH_LESS_ACTION" : "EKG_GRAPH_MORE_ACTION");
  const std::string title = localized(collapse ? "help_faq_more" : "ekg_result_detail_less_label");
  auto& button = requiredOutlet(moreAndLessButton, kOwner, "moreAndLessButton");
  button.setTitleColor(colorFromHexString(kToggleColor, 1));
  button.setTitle(title);
  // The new title has a different width, so the pair is centred again at once.
  layOutMoreToggle();
  if (moreAndLessBackgroundButton)
    moreAndLessBackgroundButton->accessibilityLabel = title;
  if (lessMoreImageView)
    lessMoreImageView->setImage(
        platform::ui::imageNamed(collapse ? "EKGGraphUpArrow" : "EKGGraphDownArrow"));
  const double target = collapse ? kCollapsedHeight : kExpandedHeight;
  if (collapse)
    height.setConstant(target);
  std::weak_ptr<EKGReadingGraphViewController> weak =
      std::static_pointer_cast<EKGReadingGraphViewController>(shared_from_this());
  // The closure holds the controller weakly and checks the constraint again, so it does nothing if
  // the screen has gone. layoutIfNeeded has to run inside the block for the height change to be
  // animated.
  platform::ui::View::animate(0.3, [weak, target] {
    auto self = weak.lock();
    if (!self || !self->moreViewHeight)
      return;
    self->moreViewHeight->setConstant(target);
    self->view()->layoutIfNeeded();
  });
}

void EKGReadingGraphViewController::informationActionButton() {
  auto information = platform::ui::Storyboard::named("EKGRecording")
                         ->instantiate<LumetricViewController>("LumetricViewController");
  // Leaves before tracking, so no event is sent for a screen that could not be created.
  if (!information)
    return;
  track("EKG_GRAPH_INFORMATION_ACTION");
  if (auto* navigation = navigationController())
    navigation->pushViewController(information, true);
}

void EKGReadingGraphViewController::cancelAction() {
  track("EKG_FULL_GRAPH_VIEW_CANCEL_ACTION");
  dismiss(true);
}

}  // namespace vantaline
