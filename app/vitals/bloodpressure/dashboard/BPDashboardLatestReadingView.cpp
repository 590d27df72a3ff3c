/*
 * Draws the latest blood-pressure reading as one scrolling tile and runs what hangs on it: the
 * AFib pop-up, the partner-app reminder and the tutorial steps. The tile shares one view model
 * with its top row, its card and the row of single measurements, so a reload replaces the data
 * once and the parts then read it. reloadView is the hub: it loads, decides what is hidden and
 * writes sizes into inactive constraints, from which layoutContent later stacks the visible parts.
 * Callbacks that answer later hold the tile weakly, and its host is reached through a weak
 * delegate.
 */
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "ui/ControlActions.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

#include <algorithm>
#include <string>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "data/UserAppSettings.h"
#include "history/HistoryNotesServices.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/BPGuideline.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/dashboard/BPDashBoardQuorelView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingServices.h"
#include "vitals/bloodpressure/dashboard/BPDashboardNocturnalReadingView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardTopView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/education/AfibLearnMoreViewController.h"
#include "vitals/bloodpressure/education/BloodPressureDashboardTutorialManager.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"

namespace vantaline {

namespace latestreadingview {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;

constexpr double kTopRowHeight = 44;
constexpr double kCardHeight = 330;
constexpr double kButtonHeight = 48;
constexpr double kMargin = 16;
constexpr const char* kLogCategory = "Vantaline/BloodPressure";
constexpr const char* kSyncStep = "TUTORIAL_OVERLAY_SYNC";

// A number the layout reads: the constraint only carries its constant and priority.
std::shared_ptr<LayoutConstraint> layoutValue(const std::shared_ptr<platform::ui::View>& view,
                                              LayoutAttribute attribute,
                                              double constant) {
  // The constraint stays inactive, so it does not position anything itself; layoutContent reads
  // its constant back and sets the frames. An active one would compete with those frames.
  auto made = LayoutConstraint::constant(view, attribute, constant);
  made->setActive(false);
  return made;
}

bool isPPW(const BloodPressure& reading) {
  return reading.deviceSeries() == "ppw";
}

// AFib notifications count as on without a settings record of the signed-in user.
std::optional<UserAppSettings> userAppSettings() {
  return UserAppSettings::find(UserProfileManager::currentUserEmail());
}

bool afibNotificationsOn() {
  auto settings = userAppSettings();
  return !settings || settings->afibDetectionNotification();
}

// The strip holds its delegate strongly; the tile holds the strip. The strip gets this forwarder,
// which holds the tile weakly, so neither keeps the other alive.
class AfibShowForwarder : public AfibViewShowDelegate {
 public:
  explicit AfibShowForwarder(std::weak_ptr<BPDashboardLatestReadingView> view)
      : view_(std::move(view)) {}
  // A call that comes after the tile is gone finds no view and does nothing.
  void showAfibView() override {
    if (auto view = view_.lock())
      view->showAfibView();
  }

 private:
  std::weak_ptr<BPDashboardLatestReadingView> view_;
};

}  // namespace latestreadingview

// Two steps are needed because setUpView uses shared_from_this, which works once a shared_ptr owns
// the tile; inside the constructor none does yet. A tile made without this function has its
// subviews but no readings, titles or taps.
std::shared_ptr<BPDashboardLatestReadingView> BPDashboardLatestReadingView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<BPDashboardLatestReadingView>(frame);
  view->setUpView();
  return view;
}

BPDashboardLatestReadingView::BPDashboardLatestReadingView(platform::ui::Rect frame)
    : View(frame), viewModel(std::make_shared<BloodPressureDashboardViewModel>()) {
  buildContent();
}

// The queued promotion holds the tile weakly and would find nothing to act on; cancelling it keeps
// it from running at all.
BPDashboardLatestReadingView::~BPDashboardLatestReadingView() {
  if (pendingPromotion_)
    pendingPromotion_->cancel();
}

// Creates the subviews and their layout numbers once, ahead of the first reload, so the later
// methods can use them without testing for null. The order of the addSubview calls settles which
// part is drawn over which; the place on screen comes from layoutContent.
void BPDashboardLatestReadingView::buildContent() {
  using latestreadingview::layoutValue;
  using platform::ui::LayoutAttribute;
  bloodPressureScrollView = std::make_shared<platform::ui::ScrollView>(bounds());
  bloodPressureScrollView->setAutoresizingMask(platform::ui::flexibleWidth |
                                               platform::ui::flexibleHeight);
  // Scrolled (by the user, or by a tutorial step to the manual-reading button), the card shows
  // only what lies in its own area, not over the tiles and the insight above it.
  bloodPressureScrollView->setClipsToBounds(true);
  addSubview(bloodPressureScrollView);
  auto& scroll = *bloodPressureScrollView;

  readingTopView = BPDashboardTopView::create();
  scroll.addSubview(readingTopView);
  bpDashboardReadingView = BPDashboardReadingView::create();
  scroll.addSubview(bpDashboardReadingView);

  bpAfibNoReadingView = std::make_shared<platform::ui::View>();
  // Hidden until updateAfibPlaceholder finds a result that has to be withheld.
  bpAfibNoReadingView->setHidden(true);
  noAfibReadingViewTitle = std::make_shared<platform::ui::Label>();
  noAfibReadingViewTitle->setNumberOfLines(0);
  noAfibReadingViewTitle->setTextAlignment(platform::ui::TextAlignment::center);
  noAfibReadingViewMessage = std::make_shared<platform::ui::Label>();
  noAfibReadingViewMessage->setNumberOfLines(0);
  noAfibReadingViewMessage->setTextAlignment(platform::ui::TextAlignment::center);
  seeMyTrendButton = std::make_shared<platform::ui::Button>();
  // The link's plain title is drawn in the link blue of its chevron, not in the system tint.
  seeMyTrendButton->setTitleColor(colorFromHexString("#0168B5", 1));
  arrowImageView = std::make_shared<platform::ui::ImageView>();
  arrowImageView->setImage(themedviews::nextChevron());
  arrowImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
           noAfibReadingViewTitle, noAfibReadingViewMessage, seeMyTrendButton, arrowImageView})
    bpAfibNoReadingView->addSubview(part);
  scroll.addSubview(bpAfibNoReadingView);

  quorelView = std::make_shared<BPDashBoardQuorelView>();
  scroll.addSubview(quorelView);
  nocturnalReadingView = std::make_shared<BPDashboardNocturnalReadingView>();
  scroll.addSubview(nocturnalReadingView);
  afibModeReadingView = BPDashboardAfibModeView::create();
  scroll.addSubview(afibModeReadingView);

  manualReadingButton = std::make_shared<CustomImageTextColorThemeButton>();
  myDiaryButton = std::make_shared<CustomImageTextColorThemeButton>();
  for (const auto& button : {manualReadingButton, myDiaryButton}) {
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 16));
    // The app's link blue, as the individual-readings link above them.
    button->setDayColor(colorFromHexString("#0168B5", 1));
    setCornerRadius(*button, 8);
    scroll.addSubview(button);
  }

  // These are starting values. updateAfibPlaceholder, updateQuorelViewHeight and updateModeViews
  // rewrite theirs on a reload, and on a pad layoutSubviews rewrites the card height and the side
  // margins.
  bpAfibNoReadingViewHeightConstraint =
      layoutValue(bpAfibNoReadingView, LayoutAttribute::height, placeholderHeight);
  afibModeReadingViewTopConstraint = layoutValue(afibModeReadingView, LayoutAttribute::top, 0);
  bpAfibNoReadingViewTopConstraint = layoutValue(bpAfibNoReadingView, LayoutAttribute::top, 8);
  noAfibReadingViewTitleTopConstraint =
      layoutValue(noAfibReadingViewTitle, LayoutAttribute::top, 10);
  selectionViewHeightConstant = layoutValue(readingTopView, LayoutAttribute::height, 0);
  bpReadingViewHeight =
      layoutValue(bpDashboardReadingView, LayoutAttribute::height, latestreadingview::kCardHeight);
  quorelViewHeightConstraint = layoutValue(quorelView, LayoutAttribute::height, rowHeight);
  quorelTopConstraint = layoutValue(quorelView, LayoutAttribute::top, 8);
  nocturnalReadingViewHeightConstraint =
      layoutValue(nocturnalReadingView, LayoutAttribute::height, 0);
  afibModeViewHeightConstraint = layoutValue(afibModeReadingView, LayoutAttribute::height, 0);
  // layoutContent takes the first element as the margin of both sides, so the two constants have
  // to stay equal.
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      layoutValue(bloodPressureScrollView, LayoutAttribute::leading, 0),
      layoutValue(bloodPressureScrollView, LayoutAttribute::trailing, 0)};
}

// The region setting decides here whether the add button is there, and reloads leave that choice
// alone. The first load passes false, so building the tile does not by itself schedule a
// partner-app reminder.
void BPDashboardLatestReadingView::setUpView() {
  auto configuration = RegionAppDisplaySettingsConfiguration::selected();
  manualReadingButton->setHidden(!configuration->bloodPressureAddEnabled);
  readingTopView->viewModel = viewModel;
  reloadView(false);
  // Comes after the first load because the listener is called at once with the current step, and a
  // step already waiting needs the loaded card to find its target.
  observeTutorialOverlay();
  manualReadingButton->setTitle(localized("bp_manual_reading"));
  myDiaryButton->setTitle(localized("bp_my_diary"));
  myDiaryButton->isAccessibilityElement = true;
  afibShowForwarder_ = std::make_shared<latestreadingview::AfibShowForwarder>(
      std::static_pointer_cast<BPDashboardLatestReadingView>(shared_from_this()));
  afibModeReadingView->delegate = afibShowForwarder_;
  // The pop-up logic keeps this answer from now on, while updateAfibPlaceholder and
  // updateModeViews ask for the consent rule afresh on each reload.
  dontShowAfibReading = ppwConsentRequired();
  wireTaps();
}

// The flag keeps the handlers to one set per tile, so a repeated call cannot make one tap act
// twice.
void BPDashboardLatestReadingView::wireTaps() {
  if (tapsWired_)
    return;
  tapsWired_ = true;
  auto weak = weakOf(*this);
  onButtonTap(*manualReadingButton, weak, &BPDashboardLatestReadingView::addManualReadingAction);
  onButtonTap(*myDiaryButton, weak, &BPDashboardLatestReadingView::myDiaryButtonAction);
}

bool BPDashboardLatestReadingView::ppwConsentRequired() const {
  return regionRequiresPPWConsent();
}

// True for a latest reading of the series "ppw" whose detection value is above 0; a value of 0 or
// no reading gives false. It does not say whether the result may be shown: callers combine it with
// ppwConsentRequired.
bool BPDashboardLatestReadingView::isPPWAfibLatestReading() const {
  const auto& latest = viewModel->latestReading;
  return latest && latestreadingview::isPPW(*latest) && latest->atrialFibrillationDetection() > 0;
}

// The pad values have to be written before layoutContent, which reads them in the same pass. In a
// tile 1000 points high the card may take 500 upright and 750 in landscape. That is a ceiling, as
// layoutContent lowers it to what the reading needs. On other devices the values from buildContent
// stay.
void BPDashboardLatestReadingView::layoutSubviews() {
  setBackgroundColor(colorFromHexString("#ffffff", 1));
  if (mainScreenIsPad()) {
    bpReadingViewHeight->setConstant(bounds().height() * (statusBarIsLandscape() ? 0.75 : 0.5));
    for (const auto& constraint :
         spaceConstraints.value_or(std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{}))
      constraint->setConstant(padHorizontalMargin(0.55, 0));
  }
  View::layoutSubviews();
  layoutContent();
}

void BPDashboardLatestReadingView::layoutContent() {
  using latestreadingview::kMargin;
  const double margin =
      spaceConstraints && !spaceConstraints->empty() ? spaceConstraints->front()->constant() : 0;
  const double width = bounds().width() - 2 * margin;
  double y = 0;
  // A hidden part is passed over together with its top gap, so the next one moves up without
  // leaving a hole. The inset comes off both sides: in a tile 375 wide without margin, an inset of
  // 16 gives x 16 and width 343.
  auto place = [&](platform::ui::View& view, double height, double top = 0, double inset = 0) {
    if (view.isHidden())
      return;
    y += top;
    view.setFrame({margin + inset, y, width - 2 * inset, height});
    y += height;
  };
  place(*readingTopView, latestreadingview::kTopRowHeight);
  // updateEmptyState switches this constraint, and its active state is the sign that the card
  // shows instructions instead of values.
  const bool instructions = bpDashboardReadingView->instructionHeightConstraint &&
                            bpDashboardReadingView->instructionHeightConstraint->isActive();
  // A reading never stands in more room than it takes: without the window block (North
  // America) the links follow the values instead of a blank band.
  // Without a reading the card is as tall as its instructions, so the line "tap the button
  // below" and the add button stand together.
  if (instructions) {
    // The card is laid out at its real width first, so that noReadingHeight is asked of a card
    // whose text has already been wrapped. The call to place then sets the final frame.
    bpDashboardReadingView->setFrame(
        {margin, y, width, BPDashboardReadingView::instructionViewHeight});
    bpDashboardReadingView->layoutIfNeeded();
  }
  // With a cap of 330, a reading that needs 280 points gets 280, and one that needs 400 gets 330.
  const double cardHeight = instructions ? bpDashboardReadingView->noReadingHeight()
                                         : std::min(bpReadingViewHeight->constant(),
                                                    bpDashboardReadingView->readingHeight());
  place(*bpDashboardReadingView, cardHeight);
  const double inner = width - 2 * kMargin;
  // The headline, its message and the trend link follow each other, each as tall as its text.
  const auto fitted = [inner](const platform::ui::Label& label) {
    // The height of 1e6 stands for no limit, so the label answers with the height of its whole
    // text.
    return label.sizeThatFits({inner, 1e6}).height;
  };
  // These frames are relative to the placeholder, so they count from its own top and not from y.
  // They are set even while it is hidden and take no room in the stack then.
  noAfibReadingViewTitle->setFrame({kMargin, noAfibReadingViewTitleTopConstraint->constant(), inner,
                                    fitted(*noAfibReadingViewTitle)});
  noAfibReadingViewMessage->setFrame({kMargin, noAfibReadingViewTitle->frame().maxY() + 8, inner,
                                      fitted(*noAfibReadingViewMessage)});
  // The trend link and its arrow read as one: the arrow right after the words (on their left
  // when laid out right to left), the pair centred.
  const double arrowSide = 20, arrowGap = 4;
  // The words give way before the arrow does: the link is limited to what leaves 24 points for gap
  // and arrow. In a width of 375, inner is 343; a link 120 wide starts at 16 + (343 - 120 - 24) /
  // 2 = 115.5 and the arrow ends at 259.5, which leaves 115.5 on the other side as well.
  const double linkWidth =
      std::min(inner - arrowSide - arrowGap, seeMyTrendButton->intrinsicContentSize().width);
  const double linkX = kMargin + (inner - linkWidth - arrowGap - arrowSide) / 2;
  const double linkY = noAfibReadingViewMessage->frame().maxY() + 8;
  seeMyTrendButton->setFrame(mirroredForLayoutDirection({linkX, linkY, linkWidth, 32}, width));
  // An arrow 20 high beside a link 32 high sits centred when it starts 6 points lower. Both frames
  // are mirrored within the same width, which keeps the pair together.
  arrowImageView->setFrame(mirroredForLayoutDirection(
      {linkX + linkWidth + arrowGap, linkY + 6, arrowSide, arrowSide}, width));
  // This row hides its content but not itself when there are no single measurements. It then takes
  // no room because updateQuorelViewHeight has set both its height and its gap to 0.
  place(*quorelView, quorelViewHeightConstraint->constant(), quorelTopConstraint->constant(),
        kMargin);
  place(*nocturnalReadingView, nocturnalReadingViewHeightConstraint->constant(), 0, kMargin);
  place(*afibModeReadingView, afibModeViewHeightConstraint->constant(),
        afibModeReadingViewTopConstraint->constant(), kMargin);
  // The placeholder of a withheld AFib result follows the AFib strip: the strip stands under the
  // reading's time, and the explanation of the hidden values under it.
  place(*bpAfibNoReadingView, bpAfibNoReadingViewHeightConstraint->constant(),
        bpAfibNoReadingViewTopConstraint->constant());
  // With both buttons shown, this part adds 16 + 48 + 12 + 48 = 124 points; a hidden add button
  // gives back its 64.
  place(*manualReadingButton, latestreadingview::kButtonHeight, 16, kMargin);
  place(*myDiaryButton, latestreadingview::kButtonHeight, 12, kMargin);
  // By now y is the bottom of the last visible part, and 24 points stay free under it.
  // scrollToBottom works from this size, so it is as current as the last layout pass.
  bloodPressureScrollView->setContentSize({bounds().width(), y + 24});
}

// The load has to come first, since the steps after it read the view model's latest reading.
// isUpdate goes on to the view model and, when true, also schedules the partner-app reminder. The
// tile must be owned by a shared_ptr, because the card gets it as its delegate.
void BPDashboardLatestReadingView::reloadView(bool isUpdate) {
  viewModel->reloadReadings(isUpdate);
  readingTopView->viewModel = viewModel;
  readingTopView->reloadView();
  updateAfibPlaceholder();
  auto& card = *bpDashboardReadingView;
  card.latestReading = viewModel->latestReading;
  card.viewModel = viewModel;
  card.delegate = std::static_pointer_cast<BPDashboardLatestReadingView>(shared_from_this());
  // Without a latest reading the card is not filled here; if there are no readings either,
  // updateEmptyState puts up the instructions.
  if (card.latestReading) {
    card.showReading();
    card.updateRequiredReadings();
    card.setupView();
  }
  if (auto host = delegate.lock())
    host->bloodPressureTileDidReload();
  updateEmptyState();
  quorelView->viewModel = viewModel;
  quorelView->reloadView();
  updateQuorelViewHeight();
  // Both rows start out hidden because updateModeViews shows what the reading calls for but does
  // not hide what an earlier reading had brought up.
  nocturnalReadingView->setHidden(true);
  afibModeReadingView->setHidden(true);
  updateModeViews();

  auto weak = weakOf(*this);
  // Repeated means two pulse-wave readings with AFib detected: only two such readings are read.
  BloodPressure::fetchValidReadingsAsync({.filter = BloodPressure::ppwAfibFilter(), .limit = 2},
                                         [weak](std::vector<BloodPressure> readings) {
                                           // The answer comes later, when another reading may be
                                           // the latest. Only the yes or no is carried over;
                                           // checkPPWAfibAlert looks at the view model again for
                                           // the rest.
                                           BloodPressureDataManager::hasRepeatedPPWAFib(
                                               readings, [weak](bool multiple) {
                                                 if (auto view = weak.lock())
                                                   view->checkPPWAfibAlert(multiple);
                                               });
                                         });
  // Runs on the main queue after this pass. A tutorial step that is up is shown again, so that it
  // is built from the reloaded card; without an overlay or a current step nothing is put up.
  platform::DispatchQueue::main()->async([weak] {
    auto view = weak.lock();
    if (!view)
      return;
    view->bpDashboardReadingView->isTutorialShown = true;
    if (view->tutorialOverlayView && view->currentTutorialOverlayItem)
      view->showTutorialOverlay(*view->currentTutorialOverlayItem);
  });
  updateAccessibilityElements();

  // Reloads in quick succession would otherwise queue one promotion each. Dropping the waiting one
  // leaves a single promotion, timed from the last update. As this stands before the isUpdate
  // test, a plain reload also drops a waiting promotion and sets no new one.
  if (pendingPromotion_)
    pendingPromotion_->cancel();
  pendingPromotion_.reset();
  if (!isUpdate)
    return;
  // Until the promotion is marked as shown in this run, the delayed work is the promotion;
  // afterwards it is the same-session reminder. Both test their conditions again when the delay is
  // over, since the reading or the settings may have changed.
  auto services = BPDashboardLatestReadingServices::shared();
  if (!services->isSivaroPromotionShown()) {
    pendingPromotion_ = platform::DispatchWorkItem::create([weak] {
      if (auto view = weak.lock())
        view->showSivaroPromotionOrReminder();
    });
    platform::DispatchQueue::main()->asyncAfter(partnerReminderDelay, pendingPromotion_);
  } else if (canOpenPartnerApp()) {
    platform::DispatchQueue::main()->asyncAfter(partnerReminderDelay, [weak] {
      if (auto view = weak.lock())
        view->showSivaroIHBReminderOnSameSession();
    });
  }
  setNeedsLayout();
}

// The list order is the order in which a screen reader steps through the tile: time, morning and
// evening block, level, values and finally the buttons. Without a latest reading the list stays as
// it is.
void BPDashboardLatestReadingView::updateAccessibilityElements() {
  if (!viewModel->latestReading)
    return;
  const auto& top = *readingTopView;
  const auto& card = *bpDashboardReadingView;
  accessibilityElements = {top.lastReadingTime,
                           top.manualReadingLabelText,
                           card.morningView,
                           card.eveningView,
                           card.morningEveningEditButton,
                           card.bpLevelBackgroundView,
                           card.guidelinesDisplayLabel,
                           card.backgroundImageView,
                           card.systolicLabel,
                           card.systolicValueLabel,
                           card.systolicUnitLabel,
                           card.diastolicLabel,
                           card.diastolicValueLabel,
                           card.diastolicUnitLabel,
                           card.pulseLabel,
                           card.pulseValueLabel,
                           card.pulseUnitLabel,
                           manualReadingButton,
                           myDiaryButton};
  for (const auto& button : {manualReadingButton, myDiaryButton})
    button->isAccessibilityElement = true;
}

// Puts an explanation in the card's place when the latest reading carries a detected AFib result
// that the consent rule withholds. Both branches write the same set of layout numbers, so a later
// reading outside the rule brings the ordinary layout back completely.
void BPDashboardLatestReadingView::updateAfibPlaceholder() {
  if (isPPWAfibLatestReading() && ppwConsentRequired()) {
    readingTopView->showReadingState();
    bpDashboardReadingView->setHidden(true);
    bpAfibNoReadingView->setHidden(false);
    // With the card hidden the strip would move up close to the top row. These 60 points keep them
    // apart, and another 60 below separate the explanation from the strip.
    afibModeReadingViewTopConstraint->setConstant(60);
    bpAfibNoReadingViewHeightConstraint->setConstant(placeholderHeight);
    // layoutContent does not look at the priority; it goes by the constant and by whether the view
    // is hidden.
    bpAfibNoReadingViewHeightConstraint->setPriority(1000);
    bpAfibNoReadingViewTopConstraint->setConstant(60);
    noAfibReadingViewTitleTopConstraint->setConstant(20);
    noAfibReadingViewTitle->setFont(fontNamed("Lato-Bold", 16));
    noAfibReadingViewTitle->setText(localized("no_afib_reading_view_title"));
    noAfibReadingViewMessage->setFont(fontNamed("Lato-Regular", 15));
    noAfibReadingViewMessage->setText(localized("no_afib_reading_view_message"));
    seeMyTrendButton->setAttributedTitle(
        platform::graphics::AttributedString(localized("def_see_my_trend")));
    arrowImageView->setTintColor(colorFromHexString("#0168B5", 1));
    // This branch can run on each reload, but the tap must be attached once, or one touch could
    // open the history several times.
    if (!trendTapWired_) {
      trendTapWired_ = true;
      onViewTap(*seeMyTrendButton, weakOf(*this), &BPDashboardLatestReadingView::heartImageTapped);
    }
    return;
  }
  afibModeReadingViewTopConstraint->setConstant(0);
  bpAfibNoReadingViewHeightConstraint->setConstant(placeholderHeight);
  bpAfibNoReadingViewHeightConstraint->setPriority(250);
  bpAfibNoReadingViewTopConstraint->setConstant(8);
  noAfibReadingViewTitleTopConstraint->setConstant(10);
  bpDashboardReadingView->setHidden(false);
  bpAfibNoReadingView->setHidden(true);
  updateQuorelViewHeight();
}

// Gives the row of single measurements its room or takes it away, gap included. Three measurements
// under a systolic value of 120 give rowHeight and a gap of 8; the same three under a systolic
// value of 0 give 0 and 0.
void BPDashboardLatestReadingView::updateQuorelViewHeight() {
  const auto& latest = viewModel->latestReading;
  if (latest && !latest->quorel().empty() && latest->systolic() != 0) {
    quorelViewHeightConstraint->setConstant(rowHeight);
    quorelTopConstraint->setConstant(8);
  } else {
    quorelTopConstraint->setConstant(0);
    quorelViewHeightConstraint->setConstant(0);
  }
  setNeedsLayout();
}

// Picks the row that goes with the reading, and the order of the tests is the order of precedence:
// a "ppw" reading in measurement mode 3 gets the nocturnal row and not the AFib strip. The caller
// has to hide both rows first.
void BPDashboardLatestReadingView::updateModeViews() {
  const auto& latest = viewModel->latestReading;
  const bool consent = ppwConsentRequired();
  // The conditions are ordered so that the device registry is asked only where consent is required
  // and a reading exists. Caution therefore implies a latest reading.
  const bool caution = consent && latest &&
                       BPDashboardLatestReadingServices::shared()->hasPairedPPWDevice(true, false);
  auto heights = [&](double nocturnal, double afib) {
    nocturnalReadingViewHeightConstraint->setConstant(nocturnal);
    afibModeViewHeightConstraint->setConstant(afib);
    setNeedsLayout();
  };
  if (latest && latest->measurementMode() >= 2 && latest->measurementMode() <= 4) {
    nocturnalReadingView->setHidden(false);
    // The strip gets a height too, but it is still hidden after a reload and layoutContent passes
    // it over.
    heights(rowHeight, rowHeight);
    return;
  }
  // A reading from another series, without caution, gets the strip just for a nonzero AFib mode;
  // otherwise both heights go to 0.
  if (latest && !latestreadingview::isPPW(*latest) && !caution) {
    if (latest->atrialFibrillationMode() != 0) {
      afibModeReadingView->setHidden(false);
      afibModeReadingView->showAfibModeReading();
      heights(rowHeight, rowHeight);
    } else {
      heights(0, 0);
    }
    return;
  }
  if (!latest && !caution) {
    heights(0, 0);
    return;
  }
  // What remains is a reading of the series "ppw" or one under caution. The strip learns whether
  // AFib was detected, and it gets the height cautionRowHeight where caution applies.
  afibModeReadingView->setHidden(false);
  afibModeReadingView->configure(latest && latest->atrialFibrillationDetection() > 0, caution,
                                 consent);
  heights(rowHeight, caution ? cautionRowHeight : rowHeight);
}

// Empty means that there is neither a list of readings nor a latest one; either of them is enough
// to leave this state. The diary button and the top row disappear with it, while the add button
// stays as the region setting left it.
void BPDashboardLatestReadingView::updateEmptyState() {
  auto& card = *bpDashboardReadingView;
  if (viewModel->readings.empty() && !viewModel->latestReading) {
    card.showNoReading();
    readingTopView->showNoReadingsState();
    quorelView->reloadView();
    updateQuorelViewHeight();
    updateModeViews();
    afibModeReadingView->setHidden(true);
    myDiaryButton->setHidden(true);
    readingTopView->setHidden(true);
    card.instructionHeightConstraint->setConstant(BPDashboardReadingView::instructionViewHeight);
    // From here layoutContent sizes the card by its instructions, until the other branch
    // deactivates the constraint.
    card.instructionHeightConstraint->setActive(true);
  } else {
    myDiaryButton->setHidden(false);
    readingTopView->setHidden(false);
    // The tap is attached once, and not before the card has its image. Without the image the flag
    // stays down and a later reload tries again.
    if (!cardTapWired_ && card.backgroundImageView) {
      cardTapWired_ = true;
      onViewTap(*card.backgroundImageView, weakOf(*this),
                &BPDashboardLatestReadingView::heartImageTapped);
    }
    if (card.backgroundImageView)
      card.backgroundImageView->setUserInteractionEnabled(true);
    card.instructionHeightConstraint->setConstant(0);
    card.instructionHeightConstraint->setActive(false);
  }
  setNeedsLayout();
}

// --- Buttons and taps ---

void BPDashboardLatestReadingView::addManualReadingAction() {
  addManualReading();
}

void BPDashboardLatestReadingView::myDiaryButtonAction() {
  openMyDiary();
}

// The press is recorded even when there is no host to open the screen. showBloodPressureGuidelines
// and showMorningEveningPopUp differ: they record theirs only if a host is there.
void BPDashboardLatestReadingView::addManualReading() {
  analyticsEvents().trackAction("BP_ADD_MANUAL_READING_ACTION", screenName);
  if (auto host = delegate.lock())
    host->showAddReading();
}

// The diary opens for the view model's selected reading, not for latestReading; without a selected
// one the press is recorded and nothing opens.
void BPDashboardLatestReadingView::openMyDiary() {
  analyticsEvents().trackAction("BP_MY_DIARY_ACTION", screenName);
  if (auto host = delegate.lock(); host && viewModel->selectedReading)
    host->openDiary(*viewModel->selectedReading);
}

// Serves two places, the image on the card and the trend link of the AFib placeholder, so both are
// recorded under the same event.
void BPDashboardLatestReadingView::heartImageTapped() {
  analyticsEvents().trackAction("BLOOD_PRESSURE_HISTORY_TAP_FROM_DASHBOARD_ACTION", screenName);
  showBloodPressureHistory();
}

void BPDashboardLatestReadingView::pushScreen(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  dashboardcard::pushFromCard(*this, screen);
}

void BPDashboardLatestReadingView::showBloodPressureGuidelines() {
  if (auto host = delegate.lock()) {
    analyticsEvents().trackAction("SHOW_BP_GUIDELINES_ACTION", screenName);
    host->showUnderstandReadings();
  }
}

void BPDashboardLatestReadingView::showMorningEveningPopUp() {
  if (auto host = delegate.lock()) {
    analyticsEvents().trackAction("SHOW_MORNING_EVENING_POPUP_ACTION", screenName);
    host->showMorningEveningPopUp();
  }
}

// --- AFib pop-up ---

void BPDashboardLatestReadingView::checkPPWAfibAlert(bool hasMultipleAfibReadings) {
  const auto& latest = viewModel->latestReading;
  // The pop-up needs notifications switched on, a new-reading flag that is still up and a detected
  // result in the latest "ppw" reading.
  if (latestreadingview::afibNotificationsOn() && showPPWAlertForNewReading &&
      isPPWAfibLatestReading()) {
    // Where results are withheld, a single detection is not announced, but two are. The flag stays
    // up on this return, so a later reload that finds a second such reading can still show the
    // pop-up.
    if (dontShowAfibReading && !hasMultipleAfibReadings)
      return;
    showAfibPopup(std::nullopt, hasMultipleAfibReadings);
  }
  // A new "ppw" reading with a detection value of exactly 0 cancels the measuring reminder and
  // clears its dashboard mark. This case and the one above exclude each other, and the
  // notification setting plays no part here. Lowering the flag keeps the next reload from
  // repeating the work.
  if (latest && latestreadingview::isPPW(*latest) && latest->atrialFibrillationDetection() == 0 &&
      showPPWAlertForNewReading) {
    HistoryNotesServices::shared()->reminderSyncActionCancel(ReminderType::measure, true);
    platform::UserDefaults::standard()->setBool(false, AfibView::showReminderOnDashboardKey);
    showPPWAlertForNewReading = false;
  }
}

// Without a value, showsDontShowOption follows the notification setting: the option is offered
// while notifications are on. An explicit value takes precedence, as in showAfibView, which passes
// false.
void BPDashboardLatestReadingView::showAfibPopup(std::optional<bool> showsDontShowOption,
                                                 bool hasMultipleAfibReadings) {
  auto popup = AfibView::create();
  popup->popupConfig.shouldAutorotate = false;
  // Has to be read before the flag is cleared below; the other way round, a new reading would be
  // presented as an old one. Clearing the flag also keeps the next reload from announcing the same
  // reading again.
  popup->isNewReading = showPPWAlertForNewReading;
  popup->isAfibDetected =
      viewModel->latestReading && viewModel->latestReading->atrialFibrillationDetection() > 0;
  popup->hasMultipleAfibReadings = hasMultipleAfibReadings;
  popup->dontShowAfibReadingToUser = dontShowAfibReading;
  popup->configure(showsDontShowOption.value_or(latestreadingview::afibNotificationsOn()));
  popup->afibDelegate = std::static_pointer_cast<BPDashboardLatestReadingView>(shared_from_this());
  showPPWAlertForNewReading = false;
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

// Opened from the strip, the pop-up is not told of repeated readings. It uses up the new-reading
// flag as well, so no automatic pop-up follows for that reading.
void BPDashboardLatestReadingView::showAfibView() {
  showAfibPopup(false, false);
}

// Without a settings record nothing is stored, and afibNotificationsOn goes on answering true.
void BPDashboardLatestReadingView::updateAfibDetectionNotification(bool isEnabled) {
  auto settings = latestreadingview::userAppSettings();
  if (!settings)
    return;
  // The change is made on a detached copy, which is then saved and marked as not yet synced. A
  // failed save is written to the log and not reported to the caller.
  UserAppSettings copy(settings->detachedCopy());
  copy.setAfibDetectionNotification(isEnabled);
  copy.setIsSynced(false);
  if (auto saved = UserProfileManager::saveUserAppSettings(copy); !saved)
    platform::Log::write(platform::LogLevel::Error, latestreadingview::kLogCategory,
                         "AFib notification setting not saved: " + saved.error().description());
}

void BPDashboardLatestReadingView::showBloodPressureHistory() {
  auto storyboard = platform::ui::Storyboard::named("HistoryBPExtended");
  pushScreen(storyboard ? storyboard->instantiateViewController(
                              HistoryBPExtendedViewController::identifier)
                        : nullptr);
}

void BPDashboardLatestReadingView::showAfibLearnMore() {
  auto storyboard = platform::ui::Storyboard::named("HeartEducation");
  pushScreen(storyboard ? storyboard->instantiateViewController("AfibLearnMoreViewController")
                        : nullptr);
}

void BPDashboardLatestReadingView::showAfibExploreOptions() {
  // For a withheld AFib result the listeners of this notification take over and the shop is not
  // opened. In the other cases the address must be present and openable, or the tap has no effect.
  if (ppwConsentRequired() && isPPWAfibLatestReading()) {
    platform::NotificationCenter::defaultCenter().post(notificationname::afibDetectExploration());
    return;
  }
  const std::string address = RegionAppSupportConfiguration::ekgShopURL();
  auto& application = platform::ui::Application::shared();
  if (!address.empty() && application.canOpenURL(address))
    application.openURL(address);
}

// --- Partner heart-rhythm app ---

bool BPDashboardLatestReadingView::canOpenPartnerApp() const {
  return platform::ui::Application::shared().canOpenURL(partnerAppScheme);
}

bool BPDashboardLatestReadingView::latestReadingReportsIrregularHeartbeat() const {
  // A nonzero flag is enough by itself, but a count has to be above 1: flag 0 with both counts at
  // 1 gives false, and a count of 2 gives true.
  const auto& latest = viewModel->latestReading;
  return latest && (latest->irregularFlag() != 0 || latest->countIrregularHeartBeat() > 1 ||
                    latest->countIrregularHB() > 1);
}

// Runs once the delay from reloadView is over. If the latest reading itself is irregular, the
// matter ends with it: older readings are not considered, even if the partner app cannot be
// opened. Otherwise a recent irregular heartbeat leads to the same alert.
void BPDashboardLatestReadingView::showSivaroPromotionOrReminder() {
  auto services = BPDashboardLatestReadingServices::shared();
  if (!services->shouldShowUsageReminder())
    return;
  auto host = delegate.lock();
  if (latestReadingReportsIrregularHeartbeat()) {
    if (canOpenPartnerApp()) {
      // The mark makes later updates in this run take the same-session reminder instead. It is set
      // in this branch and not for the alert on an older reading below.
      services->setSivaroPromotionShown();
      if (host)
        host->showIrregularHeartbeatAlert();
    }
    return;
  }
  if (viewModel->hasRecentIrregularHeartbeat() && canOpenPartnerApp() && host)
    host->showIrregularHeartbeatAlert();
}

// Follows the promotion for the rest of the run. The tests that need no database come first, so it
// is not opened when the reminder is ruled out anyway. A user who already has a partner cardiogram
// is not reminded.
void BPDashboardLatestReadingView::showSivaroIHBReminderOnSameSession() {
  auto services = BPDashboardLatestReadingServices::shared();
  if (!services->shouldShowUsageReminder() || !canOpenPartnerApp())
    return;
  auto database = platform::db::Database::open();
  // Without the database it cannot be known whether a partner cardiogram exists, so the reminder
  // is left out and the reason logged.
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, latestreadingview::kLogCategory,
                         "partner-app reminder skipped: " + database.error().description());
    return;
  }
  if (services->hasPartnerCardiogram(**database) || !latestReadingReportsIrregularHeartbeat())
    return;
  platform::UserDefaults::standard()->setObject(platform::Value(platform::Clock::now()),
                                                "lastSkipTimeForSivaroUsagesReminder");
  services->setSivaroPromotionShown();
  if (auto host = delegate.lock())
    host->showIrregularHeartbeatAlert();
}

// --- Tutorial ---

void BPDashboardLatestReadingView::showMorningEveningTutorial() {
  // Nothing happens, and nothing is marked as shown, while the morning and evening block is hidden
  // or there is no reading. The page goes to its top first, where the block stands. The card draws
  // this overlay itself, so tutorialOverlayView is not involved.
  auto& card = *bpDashboardReadingView;
  if (!card.requiredReadingsView || card.requiredReadingsView->isHidden())
    return;
  if (viewModel->readings.empty() && !viewModel->latestReading)
    return;
  bloodPressureScrollView->setContentOffset({0, 0}, false);
  card.isTutorialShown = true;
  card.showRequiredReadingsOverlay();
  platform::UserDefaults::standard()->setBool(true, "showForBPDashboard");
}

void BPDashboardLatestReadingView::observeTutorialOverlay() {
  // The tile owns the view model, which keeps the listener. A strong pointer inside the listener
  // would close the ring and keep the tile alive for good.
  auto weak = weakOf(*this);
  auto listener = [weak](const std::optional<TutorialOverlayDetailItem>& item) {
    auto view = weak.lock();
    if (!view)
      return;
    if (!item) {
      // The tour is over (its last step dismissed or skipped): a page its steps scrolled reads
      // from its top again, the morning and evening block right under the page's tabs.
      if (view->tutorialScrolledPage)
        view->bloodPressureScrollView->setContentOffset({0, 0}, false);
      view->tutorialScrolledPage = false;
      return;
    }
    view->bpDashboardReadingView->isTutorialShown = true;
    view->showTutorialOverlay(*item);
  };
  viewModel->tutorialOverlayObserver.listener = listener;
  // A step published before the listener was set would go unnoticed without this first call. With
  // no step waiting, the call takes the end-of-tour path, which leaves the page alone unless a
  // step has scrolled it.
  listener(viewModel->tutorialOverlayObserver.value);
}

// With content 900 high, 600 visible and a bottom inset of 20, the offset becomes 320. Content
// that fits is not moved, and tutorialScrolledPage is then left alone, so the end of the tour has
// nothing to undo.
void BPDashboardLatestReadingView::scrollToBottom() {
  auto& scroll = *bloodPressureScrollView;
  const double content = scroll.contentSize().height;
  const double visible = scroll.bounds().height();
  if (content > visible) {
    scroll.setContentOffset({0, content - visible + scroll.contentInset.bottom}, false);
    tutorialScrolledPage = true;
  }
}

// Takes the overlay down without moving the tour on, as the view model is not asked for a next
// step. Clearing the current item also keeps a block still queued by reloadView from putting the
// step up again.
void BPDashboardLatestReadingView::removeTutorialOverlay() {
  if (!tutorialOverlayView)
    return;
  if (bpDashboardReadingView)
    bpDashboardReadingView->isTutorialShown = false;
  TutorialOverlayView::takeAway(tutorialOverlayView);
  currentTutorialOverlayItem.reset();
}

void BPDashboardLatestReadingView::showTutorialOverlay(const TutorialOverlayDetailItem& step) {
  // The step the user has just dismissed stays down while its overlay fades out (a reload
  // meanwhile brings it back otherwise): put up again, it would outlast the dismissal that moves
  // the tutorial on, and cover the tile after the last step.
  if (tutorialOverlayView && tutorialOverlayView->isLeaving() && currentTutorialOverlayItem &&
      currentTutorialOverlayItem->name == step.name)
    return;
  if (tutorialOverlayView)
    bpDashboardReadingView->isTutorialShown = false;
  TutorialOverlayView::takeAway(tutorialOverlayView);
  // Without a key window there is nothing to lay the overlay over, and the step does not become
  // the current one.
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  // reloadView passes the current item itself as step, so the changes are made on a copy, and the
  // rest of the method reads that copy.
  TutorialOverlayDetailItem item = step;
  item.alignment = OverlayTextAlignment::center;
  currentTutorialOverlayItem = item;
  TutorialOverlayContent content;
  content.description = item.description;
  content.cornerRadius = static_cast<double>(item.cornerRadius);
  content.arrowDirection = ArrowDirection::bottomCenter;
  content.alignment = item.alignment;
  content.tutorialKey = item.name;
  // Every step but the first of the list (the last one shown) comes in animated and offers Skip.
  content.animated = item.serialNumber != 0;
  content.showsSkipButton = item.serialNumber != 0;
  content.descriptionStackViewSpacing = 0;
  content.arrowSpacing = 8;
  auto& card = *bpDashboardReadingView;
  std::shared_ptr<platform::ui::View> target;
  using Manager = BloodPressureDashboardTutorialManager;
  if (item.name == Manager::latestReadingStep) {
    // A visible morning and evening block pushes the values down, so the page is scrolled to bring
    // them into view.
    if (card.requiredReadingsView && !card.requiredReadingsView->isHidden())
      scrollToBottom();
    target = card.backgroundImageView;
  } else if (item.name == Manager::guidelinesStatusStep) {
    if (card.guidelinesStatusView) {
      bloodPressureScrollView->scrollRectToVisible(card.guidelinesStatusView->frame(), false);
      tutorialScrolledPage = true;
    }
    target = card.guidelinesStatusView;
    // The step names the guideline the badge it points at shows.
    if (usesEuropeanBPGuideline())
      content.description = item.descriptionEU;
  } else if (item.name == Manager::manualReadingStep) {
    // Scrolling comes before the overlay is built, because the overlay is placed by where its
    // target stands at that moment.
    scrollToBottom();
    target = manualReadingButton;
    content.cornerRadius = cornerRadius(*manualReadingButton);
  } else if (item.name == Manager::morningEveningStep) {
    // This step is drawn by the card, so the content prepared above is not used and the method
    // ends here.
    showMorningEveningTutorial();
    return;
  } else if (item.name == Manager::heartZoneStep || item.name == Manager::heartbeatStep ||
             item.name == Manager::movementStep) {
    // For the icons of the top row three views play a part: scrolledTo is brought into view,
    // target is what the overlay points at, and icon gives the position for the message. The
    // movement step takes the heartbeat icon as its position.
    auto& top = *readingTopView;
    const bool movement = item.name == Manager::movementStep;
    const auto icon = item.name == Manager::heartZoneStep ? top.heartZoneErrorView : top.ihbView;
    const auto scrolledTo = movement ? top.movementOverlayView : icon;
    target = movement                              ? top.movementOverlayView
             : item.name == Manager::heartZoneStep ? top.heartZoneErrorOverlayView
                                                   : top.ihbOverlayView;
    if (!target || !scrolledTo || !icon)
      return;
    // The icon's rectangle is in its own coordinates and has to be converted into those of the
    // scroll view before the page can scroll to it.
    bloodPressureScrollView->scrollRectToVisible(
        scrolledTo->convertRectTo(scrolledTo->bounds(), bloodPressureScrollView.get()), false);
    tutorialScrolledPage = true;
    // Half the width turns the highlight of a square target into a circle.
    content.cornerRadius = target->bounds().width() / 2;
    content.arrowDirection = !movement && themedviews::appearanceIsRightToLeft()
                                 ? ArrowDirection::topMiddle
                                 : ArrowDirection::topright;
    const double x = icon->frame().minX();
    const double width = icon->frame().width();
    const auto ihb = top.ihbView;
    // On a phone 375 wide the movement message starts at 375 - 280 = 95; for the other steps an
    // icon at x 300 and 24 wide gives 300 + 48 - 300 = 48. On a pad the message starts three icon
    // widths after the icon's left edge, here 300 + 72 = 372.
    content.messageLeading =
        mainScreenIsPad()
            ? (movement && ihb ? ihb->frame().minX() + 3 * ihb->frame().width() : x + 3 * width)
            : (movement ? bounds().width() - 280 : x + 2 * width - 300);
  } else if (item.name == latestreadingview::kSyncStep) {
    // The target of this step is the right button of the navigation bar, outside the scrolling
    // page, so nothing is scrolled for it.
    content.padding = 120;
    content.arrowDirection =
        themedviews::appearanceIsRightToLeft() ? ArrowDirection::right : ArrowDirection::topCenter;
    target = dashboardcard::rightBarButtonView(*this);
  }
  // A step whose view is not there puts up nothing, although it already counts as the current one.
  if (!target)
    return;
  tutorialOverlayView = TutorialOverlayView::showOverDashboard(
      window, target, content,
      std::static_pointer_cast<BPDashboardLatestReadingView>(shared_from_this()));
}

void BPDashboardLatestReadingView::getNextTutorialOverlay(bool isDismissed) {
  viewModel->getNextTutorialOverlay(tutorialFetchType, isDismissed);
}

// The name has to be read before the item is cleared, and the mark is written before the view
// model looks for the next step. Other fetch types leave the marks untouched, so their steps do
// not count as seen.
void BPDashboardLatestReadingView::didDismissOverlay() {
  if (tutorialFetchType == TutorialFetchType::data)
    platform::UserDefaults::standard()->setBool(
        true, currentTutorialOverlayItem ? currentTutorialOverlayItem->name : std::string());
  currentTutorialOverlayItem.reset();
  viewModel->getNextTutorialOverlay(tutorialFetchType, true);
}

// Skipping marks each step of the list, not just the current one. No next step is asked for:
// publishing an empty value takes the listener's end-of-tour path, which returns a page scrolled
// by the tour to its top.
void BPDashboardLatestReadingView::didDismissOverlayOnSkipTutorialButton() {
  if (tutorialFetchType == TutorialFetchType::data)
    for (const auto& step :
         BloodPressureDashboardTutorialManager::shared().tutorialOverlayDetailItems.value_or(
             std::vector<TutorialOverlayDetailItem>{}))
      platform::UserDefaults::standard()->setBool(true, step.name);
  currentTutorialOverlayItem.reset();
  viewModel->tutorialOverlayObserver.publish(std::nullopt);
}

}  // namespace vantaline
