/*
 * Fills and lays out the AFib pop-up and the dashboard strip, both loaded from nibs, and passes
 * the user's taps on to their delegates. For each view create() sets a frame, then loads the nib
 * and throws if an outlet is missing, so the later methods use the outlets unchecked. In the
 * pop-up, configure() turns the flags into texts, hidden states and the link area's height, and
 * layoutSubviews() stacks the card from just those. configure() also decides navigateToHistory,
 * which okTapped() reads, so it has to run before the pop-up is shown.
 */
#include "vitals/bloodpressure/afib/AfibView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "history/HistoryNotesServices.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace vantaline {

namespace {

// The localised text with each AFib placeholder replaced by its icon, sized by the image.
platform::graphics::AttributedString afibIconText(const std::string& key, bool withBlackIcon) {
  // The two lists are matched by position, so the black icon goes to the front of both. With it
  // they read black, text in both lists; an insert in one alone would swap the icons.
  std::vector<std::string> patterns{"PLACEHOLDER_AFIB_ICON_TEXT"};
  std::vector<std::string> images{"AfibTextIcon"};
  if (withBlackIcon) {
    patterns.insert(patterns.begin(), "PLACEHOLDER_AFIB_BLACK_ICON");
    images.insert(images.begin(), "AfibBlackIcon");
  }
  return imageAttributedString(localized(key), patterns, images, true, 0, {}, true);
}

std::string twoParagraphs(const char* first, const char* second) {
  return localized(first) + "\n\n" + localized(second);
}

}  // namespace

AfibView::AfibView() {
  // The outlets and actions are declared by name before setup() loads the nib, since loading fills
  // these members through the names. A name changed here must change in the nib too.
  declareOutlet("title", title);
  declareOutlet("messageLabel", messageLabel);
  declareOutlet("checkboxButton", checkboxButton);
  declareOutlet("learnMoreButton", learnMoreButton);
  declareOutlet("dontShowDialogLabel", dontShowDialogLabel);
  declareOutlet("exploreOptionsButton", exploreOptionsButton);
  declareOutlet("okButton", okButton);
  declareOutlet("linkStackView", linkStackView);
  declareOutlet("linkStackViewHeight", linkStackViewHeight);
  declareAction("checkboxButton:", [this](platform::Object*) { checkboxTapped(); });
  declareAction("okButton:", [this](platform::Object*) { okTapped(); });
  declareAction("cancelButton:", [this](platform::Object*) { cancelTapped(); });
  declareAction("learnMoreButton:", [this](platform::Object*) { learnMoreTapped(); });
  declareAction("exploreOptionsButton:", [this](platform::Object*) { exploreOptionsTapped(); });
}

std::shared_ptr<AfibView> AfibView::create() {
  auto view = std::make_shared<AfibView>();
  // The frame comes before setup(), which sizes the content from bounds(); the flexible width and
  // height then carry later size changes to the content.
  view->setFrame({0, 0, 375, 667});
  view->setup();
  return view;
}

void AfibView::setup() {
  auto content = loadViewFromNib(*this, "AfibView");
  // One check here stands for all later uses: a nib without one of the outlets fails at creation
  // instead of at the first tap or layout.
  if (!content || !title || !messageLabel || !checkboxButton || !learnMoreButton ||
      !dontShowDialogLabel || !exploreOptionsButton || !okButton || !linkStackView ||
      !linkStackViewHeight)
    throw std::logic_error("AfibView: the nib lacks an outlet");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  checkboxButton->setTitle("☑", platform::ui::ControlState::selected);
  // The two links read as one pair: rows of a finger's height, together in the middle of their
  // area, the rest of the area split above and below them.
  constexpr double linkRowHeight = 44;
  // With the 120-point area and two rows of 44 this is (120 - 88) / 2 = 16 points above and below
  // the links.
  const double linkMargin = (linkAreaHeight - 2 * linkRowHeight) / 2;
  linkStackView->spacing = 0;
  linkStackView->isLayoutMarginsRelativeArrangement = true;
  linkStackView->setLayoutMargins({linkMargin, 0, linkMargin, 0});
  // With no duration and with swipe, tap and background hiding all off, the pop-up stays until one
  // of the tap handlers hides it, so the reminder key is not passed over by a stray touch.
  popupConfig.position = platform::ui::MessagePosition::center;
  popupConfig.duration = std::nullopt;
  popupConfig.swipeToHide = false;
  popupConfig.tapToHide = false;
  popupConfig.dimBackground = true;
  popupConfig.dimTapHides = false;
}

void AfibView::configure(bool showsDontShowOption) {
  // The title, both links and the check box belong to a detection; without one they are hidden and
  // layoutSubviews() closes the gaps.
  for (platform::ui::View* view : std::initializer_list<platform::ui::View*>{
           title.get(), dontShowDialogLabel.get(), learnMoreButton.get(),
           exploreOptionsButton.get(), checkboxButton.get()})
    view->setHidden(!isAfibDetected);

  title->setText(localized("bp_dashboard_afib_detected_dialog_title"));
  std::string okKey = "def_goto_history";
  // This case has to come first: with a detection and dontShowAfibReadingToUser set, the next
  // condition holds as well and would give the text for a single detection. An older reading, with
  // isNewReading false, falls through to that next case and keeps the button that leads to the
  // history.
  if (isNewReading && dontShowAfibReadingToUser && hasMultipleAfibReadings) {
    title->setText(localized("multiple_afib_detected_popup_title"));
    messageLabel->setText(twoParagraphs("multiple_afib_detected_popup_first_message",
                                        "multiple_afib_detected_popup_second_message"));
    okKey = "def_ok";
    navigateToHistory = false;
  } else if (isAfibDetected && dontShowAfibReadingToUser) {
    messageLabel->setText(twoParagraphs("bp_dashboard_afib_detected_dialog_message",
                                        "multiple_afib_detected_popup_second_message"));
    navigateToHistory = true;
  } else if (isAfibDetected) {
    messageLabel->setText(twoParagraphs("bp_dashboard_afib_detected_dialog_message",
                                        "bp_dashboard_afib_detected_dialog_second_message"));
    navigateToHistory = true;
  } else {
    // The only message set as attributed text, because it carries the icons. There is nothing to
    // look up in the history, so OK just closes.
    messageLabel->setAttributedText(afibIconText("bp_dashboard_no_afib_detected_message", true));
    okKey = "def_ok";
    navigateToHistory = false;
  }
  okButton->setTitle(localized(okKey));

  // Comes after the loop above so that this link stays hidden for a Canadian user even when AFib
  // was detected.
  exploreOptionsButton->setHidden(UserProfileManager::isCanadaUser());
  dontShowDialogLabel->setText(localized("def_dont_show_message"));
  learnMoreButton->setEditTitle("learn_more_atrial_fibrillation");
  exploreOptionsButton->setEditTitle("bp_dashboard_afib_detected_dialog_second_link_text");
  linkStackView->setHidden(!isAfibDetected);
  // layoutSubviews() takes the link area's height from this constant, so it has to follow
  // isAfibDetected together with the hidden state.
  linkStackViewHeight->setConstant(isAfibDetected ? linkAreaHeight : 0);
  // This step can only hide. A true flag does not bring the check box back when the loop above has
  // hidden it for want of a detection.
  if (!showsDontShowOption) {
    checkboxButton->setHidden(true);
    dontShowDialogLabel->setHidden(true);
  }
  setNeedsLayout();
}

void AfibView::layoutSubviews() {
  platform::ui::MessageView::layoutSubviews();
  // The card is whatever view holds the OK button; the frames below are in its coordinates.
  auto card = okButton->superview();
  if (!card)
    return;
  constexpr double inset = 20;
  const double width = card->bounds().size.width - 2 * inset;
  auto place = [&](platform::ui::View& view, double x, double y, double w, double h) {
    view.setFrame({x, y, w, h});
  };
  // The running top edge of the next part. With the title, a message 100 high, the links and the
  // check box it goes 44, 96, 196, 320, 362, and the button starts at 376. The card is then 376 +
  // 44 + 16 = 436 high, and in a view 667 high its top is at 116.
  double y = 44;
  if (!title->isHidden()) {
    place(*title, inset, y, width, 48);
    y += 48 + 4;
  }
  // The large height leaves the text unbounded, and rounding up keeps a fraction of a point from
  // cutting the last line.
  const double messageHeight = std::ceil(messageLabel->sizeThatFits({width, 10000}).height);
  place(*messageLabel, inset, y, width, messageHeight);
  y += messageHeight;
  bool under = false;
  if (!linkStackView->isHidden() && linkStackViewHeight->constant() > 0) {
    y += 4;
    place(*linkStackView, inset, y, width, linkStackViewHeight->constant());
    y += linkStackViewHeight->constant();
    under = true;
  }
  if (!checkboxButton->isHidden() || !dontShowDialogLabel->isHidden()) {
    y += 10;
    place(*checkboxButton, inset, y, 32, 32);
    place(*dontShowDialogLabel, inset + 40, y, width - 40, 32);
    y += 32;
    under = true;
  }
  // The button stands 14 points below links or a check box, but 24 below a bare message.
  y += under ? 14 : 24;
  place(*okButton, inset, y, width, 44);
  const double cardHeight = y + 44 + 16;
  const auto frame = card->frame();
  // A card taller than the view starts at its top edge instead of at a negative position, which
  // would push the title out of sight.
  const double top = std::max(0.0, std::round((bounds().size.height - cardHeight) / 2));
  card->setFrame({frame.origin.x, top, frame.size.width, cardHeight});
}

void AfibView::checkboxTapped() {
  // The box is switched first and its opposite reported, since a ticked box means "don't show":
  // the first tap on an empty box passes false, the second true.
  checkboxButton->setSelected(!checkboxButton->isSelected());
  if (auto delegate = afibDelegate.lock())
    delegate->updateAfibDetectionNotification(!checkboxButton->isSelected());
}

void AfibView::settleReminder(const std::shared_ptr<AfibPopUpViewDelegate>& delegate) {
  // Without a delegate neither the cancel nor the key is touched, so a reminder that was owed
  // stays owed.
  if (!delegate)
    return;
  if (auto services = HistoryNotesServices::shared())
    services->reminderSyncActionCancel(ReminderType::measure, isNewReading);
  platform::UserDefaults::standard()->setBool(false, showReminderOnDashboardKey);
}

void AfibView::okTapped() {
  // Locked once and held to the end, so the delegate that opens the history is also the one
  // settleReminder() sees after the pop-up is hidden.
  auto delegate = afibDelegate.lock();
  if (navigateToHistory && delegate)
    delegate->showBloodPressureHistory();
  platform::ui::MessagePresenter::shared().hide();
  settleReminder(delegate);
}

void AfibView::cancelTapped() {
  auto delegate = afibDelegate.lock();
  platform::ui::MessagePresenter::shared().hide();
  settleReminder(delegate);
}

void AfibView::learnMoreTapped() {
  if (auto delegate = afibDelegate.lock())
    delegate->showAfibLearnMore();
  platform::ui::MessagePresenter::shared().hide();
  // Stores true for a new reading and false for an older one. Unlike in settleReminder(), the key
  // is written even when the delegate is gone.
  platform::UserDefaults::standard()->setBool(isNewReading, showReminderOnDashboardKey);
}

void AfibView::exploreOptionsTapped() {
  if (auto delegate = afibDelegate.lock())
    delegate->showAfibExploreOptions();
  platform::ui::MessagePresenter::shared().hide();
  platform::UserDefaults::standard()->setBool(isNewReading, showReminderOnDashboardKey);
}

BPDashboardAfibModeView::BPDashboardAfibModeView() {
  declareOutlet("cautionaryMessage", cautionaryMessage);
  declareOutlet("cautionImageView", cautionImageView);
  declareOutlet("cautionaryView", cautionaryView);
  declareOutlet("afibView", afibView);
  declareOutlet("afibModeButton", afibModeButton);
  declareOutlet("arrowImageView", arrowImageView);
  declareAction("afibModeButtonAction:", [this](platform::Object*) { afibModeButtonAction(); });
}

std::shared_ptr<BPDashboardAfibModeView> BPDashboardAfibModeView::create() {
  auto view = std::make_shared<BPDashboardAfibModeView>();
  view->setFrame({0, 0, 343, 44});
  view->setUpView();
  return view;
}

void BPDashboardAfibModeView::setUpView() {
  auto content = loadViewFromNib(*this, "BPDashboardAfibModeView");
  if (!content || !cautionaryMessage || !cautionImageView || !cautionaryView || !afibView ||
      !afibModeButton || !arrowImageView)
    throw std::logic_error("BPDashboardAfibModeView: the nib lacks an outlet");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  afibModeButton->titleLabel()->setFont(fontNamed("Lato-Bold", 16));
  // The arrow leads on from the title: laid out right to left it stands left of it, pointing left.
  if (auto chevron = themedviews::nextChevron())
    arrowImageView->setImage(*chevron);
}

void BPDashboardAfibModeView::showAfibModeReading() {
  // Turns the strip into plain text without a link. The attributed title that the no-AFib state
  // sets is removed before the plain one goes in, and touches are switched off until
  // finishLinkState() allows them again.
  cautionaryView->setHidden(true);
  afibView->setHidden(true);
  afibModeButton->setAttributedTitle(std::nullopt);
  afibModeButton->setTitle(capitalizedWords(localized("def_afib_mode")));
  afibModeButton->setTintColor(colorFromHexString(blueHex, 1));
  afibModeButton->setUserInteractionEnabled(false);
  arrowImageView->setHidden(true);
}

// Every state is applied in full: a strip that last showed an AFib-mode reading (already tinted
// blue, its link area hidden) must still show the no-AFib state of the next reading.
void BPDashboardAfibModeView::configure(bool isAfibDetected,
                                        bool showsCaution,
                                        bool isPPWConsentRequired) {
  // A detection outranks the caution: with both flags true the red link is shown.
  // isPPWConsentRequired changes only the wording of the detected state.
  if (isAfibDetected) {
    afibModeButton->setAttributedTitle(std::nullopt);
    afibModeButton->setTitle(localized(isPPWConsentRequired
                                           ? "bp_dashboard_afib_detected_dialog_title"
                                           : "bp_dashboard_possible_afib_detected_text"));
    finishLinkState(colorFromHexString(redHex, 1));
  } else if (showsCaution) {
    showCaution();
  } else {
    afibModeButton->setAttributedTitle(
        afibIconText("bp_dashboard_no_possible_afib_detected_text", false));
    finishLinkState(colorFromHexString(blueHex, 1));
  }
}

void BPDashboardAfibModeView::showCaution() {
  // The link and the caution exclude each other, so each state hides the other's view. The square
  // brackets passed below mark the bold part of the message.
  afibView->setHidden(true);
  cautionaryView->setHidden(false);
  cautionaryView->spacing = 4;
  cautionaryView->alignment = platform::ui::StackViewAlignment::center;
  cautionaryView->setNeedsLayout();
  cautionImageView->setImage(platform::ui::imageNamed("CautionImage"));
  cautionaryMessage->setFont(fontNamed("Lato-Regular", 16));
  cautionaryMessage->setTextColor(colorFromHexString("#0A1F44", 1));
  cautionaryMessage->setAttributedText(
      boldAttributedString(localized("bp_dashboard_cautionary_message"), "[", "]", 16));
}

void BPDashboardAfibModeView::finishLinkState(const platform::graphics::Color& color) {
  // Undoes what the AFib-mode and caution states change: tint, hidden views and touch. The layout
  // request is needed because a new title changes the link's own width, by which layoutSubviews()
  // centres it.
  afibModeButton->setTintColor(color);
  arrowImageView->setTintColor(color);
  afibView->setHidden(false);
  cautionaryView->setHidden(true);
  arrowImageView->setHidden(false);
  afibModeButton->setUserInteractionEnabled(true);
  afibModeButton->setSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  afibModeButton->imageEdgeInsets = {0, 8, 0, 0};
  setNeedsLayout();
}

void BPDashboardAfibModeView::layoutSubviews() {
  View::layoutSubviews();
  auto area = afibView->superview();
  if (!area)
    return;
  const auto own = afibView->intrinsicContentSize();
  const auto bounds = area->bounds();
  if (own.width <= 0)
    return;
  // In a strip 343 wide, a link of 200 starts at 71.5, while one of 400 is cut to 343 and starts
  // at 0. A link that reports no width keeps the frame it has.
  const double width = std::min(own.width, bounds.width());
  afibView->setFrame({(bounds.width() - width) / 2, 0, width, bounds.height()});
}

void BPDashboardAfibModeView::afibModeButtonAction() {
  if (delegate)
    delegate->showAfibView();
}

}  // namespace vantaline
