/*
 * Drives the result screen from one view model: viewDidLoad() checks the outlets, fills the menu,
 * analysis panel and title, and hands the recording to the trace view. The controller then acts as
 * delegate of the trace, menu and analysis views, so their taps come back here and are handed on
 * to inherited methods. The isViewExpanded flag is shared by the expand button and the tablet
 * layout pass, which must agree on the lower panel's height. Without a view model the texts stay
 * empty, and no link or PDF is offered.
 */
#include "ecg/results/EKGResultsViewController.h"

#include "base/VitalDataCategory.h"
#include "ecg/EKGRecordParts.h"
#include "history/HistoryNotesServices.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

}  // namespace

EKGResultsViewController::EKGResultsViewController() {
  declareOutlet("ekgTitleLabel", ekgTitleLabel);
  declareOutlet("pulsorEcgView", pulsorEcgView);
  declareOutlet("menuOptionView", menuOptionView);
  declareOutlet("graph6LViewBottomConstraintConstant", graph6LViewBottomConstraintConstant);
  declareOutlet("graphViewBottomConstraintConstant", graphViewBottomConstraintConstant);
  declareOutlet("viewHeightConstraintConstant", viewHeightConstraintConstant);
  declareOutlet("ekgAlgorithmAnalysisView", ekgAlgorithmAnalysisView);
  declareOutlet("expandAndCollapseBtn", expandAndCollapseBtn);
  declareAction("expandAndCollapseBtnAction:",
                [this](platform::Object*) { expandAndCollapseBtnAction(); });
}

void EKGResultsViewController::track(const std::string& action) const {
  trackAction(action, kScreenName);
}

void EKGResultsViewController::viewDidLoad() {
  EKGResultBaseViewController::viewDidLoad();
  // Stops here if a connection is absent, because later methods, such as setTitle() and the expand
  // animation, dereference these outlets without checking.
  if (!ekgTitleLabel || !pulsorEcgView || !menuOptionView || !graph6LViewBottomConstraintConstant ||
      !graphViewBottomConstraintConstant || !viewHeightConstraintConstant ||
      !ekgAlgorithmAnalysisView || !expandAndCollapseBtn)
    throw platform::Exception("NSInternalInconsistencyException",
                              "EKGResultsViewController: an outlet is not connected");
  auto self = std::dynamic_pointer_cast<EKGResultsViewController>(shared_from_this());
  if (menuOptionView->topSeperatopLineView)
    menuOptionView->topSeperatopLineView->setHidden(false);
  menuOptionView->viewModel = viewModel;
  menuOptionView->delegate = std::static_pointer_cast<EKGMenuOptionViewDelegate>(self);
  viewHeightConstraintConstant->setConstant(view()->frame().size.height / 2);

  const bool sixLead = viewModel && viewModel->isSixLeadRecording();
  // Both constraints stay installed and the higher priority wins: six leads give 750 to 250 in
  // favour of the six-lead one, a single lead or no view model the reverse. Set them together, or
  // two equal priorities would compete.
  graph6LViewBottomConstraintConstant->setPriority(sixLead ? 750 : 250);
  graphViewBottomConstraintConstant->setPriority(sixLead ? 250 : 750);
  if (!sixLead)
    expandAndCollapseBtn->setHidden(true);

  auto& analysis = *ekgAlgorithmAnalysisView;
  // Labels inside the nested view are checked one by one, so one missing there is skipped rather
  // than treated as an error.
  if (analysis.algorithmAnalysisLabel)
    analysis.algorithmAnalysisLabel->setText(
        viewModel ? viewModel->analysisDescription().value_or("") : std::string());
  if (analysis.algorithmDisclaimerTextLabel)
    analysis.algorithmDisclaimerTextLabel->setText(viewModel ? viewModel->disclaimer().value_or("")
                                                             : std::string());
  // The button needs an evaluation result as well as a link, so a recording without an evaluation
  // hides it whatever learnMoreLink() returns.
  const bool hasLink = viewModel && viewModel->ekgRecord &&
                       viewModel->ekgRecord->evaluationResult() && viewModel->learnMoreLink();
  if (analysis.learnMoreBtn)
    analysis.learnMoreBtn->setHidden(!hasLink);
  analysis.delegate = std::static_pointer_cast<EKGAlgorithmAnalysisViewDelegate>(self);

  // The bool overload, not the text one: the title starts in its non-guest form until the user
  // answers otherwise.
  setTitle(false);
  pulsorEcgView->configure(viewModel ? viewModel->ekgRecord : std::nullopt, 100, 100, true);
  pulsorEcgView->delegate = std::static_pointer_cast<EKGResultTraceViewDelegate>(self);
}

void EKGResultsViewController::setTitle(bool isGuestUser) {
  if (viewModel)
    ekgTitleLabel->setAttributedText(viewModel->guestLabelText(isGuestUser));
}

void EKGResultsViewController::viewWillAppear(bool animated) {
  EKGResultBaseViewController::viewWillAppear(animated);
  view()->setBackgroundColor(colorFromHexString("#F3F5F3", 1.0));
  // The bar button belongs to this controller's navigation item, so its closure holds a weak
  // pointer; a shared one would keep the controller alive through its own button.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_done"), WQFonts::latoRegular15(), colorFromHexString("#0168B5", 1.0), [weak] {
        if (auto self = std::dynamic_pointer_cast<EKGResultsViewController>(weak.lock()))
          self->doneButtonAction();
      }));
  navigationItem().hidesBackButton = true;
  configureNavigationBarAppearance();
  showNavigationLogo();
}

// Half the view's height changes when a tablet rotates or resizes, so the constant is worked out
// again on each pass: a view 1000 high gives 500, or 50 while expanded with the default. Other
// devices keep the value last set by viewDidLoad() or the button.
void EKGResultsViewController::viewWillLayoutSubviews() {
  EKGResultBaseViewController::viewWillLayoutSubviews();
  if (!isPad() || !viewHeightConstraintConstant)
    return;
  viewHeightConstraintConstant->setConstant(isViewExpanded ? expandAndCollapseViewHeight
                                                           : view()->frame().size.height / 2);
  view()->layoutIfNeeded();
}

void EKGResultsViewController::expandAndCollapseBtnAction() {
  // Flipped before the animation because layoutIfNeeded() inside it can run
  // viewWillLayoutSubviews(), which on a tablet reads the flag and would otherwise put the old
  // height back.
  isViewExpanded = !isViewExpanded;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  platform::ui::View::animate(0.4, [weak] {
    auto self = std::dynamic_pointer_cast<EKGResultsViewController>(weak.lock());
    if (!self)
      return;
    const bool expanded = self->isViewExpanded;
    auto image =
        AppIconsManager::shared().image(expanded ? "up_arrow" : "Dashboard_sleep_collapsable_arrow",
                                        RegionImageFolder::dashboardSleep);
    self->expandAndCollapseBtn->setImage(image);
    self->viewHeightConstraintConstant->setConstant(
        expanded ? self->expandAndCollapseViewHeight : self->view()->frame().size.height / 2);
    self->ekgAlgorithmAnalysisView->setHidden(expanded);
    self->menuOptionView->setHidden(expanded);
    self->view()->layoutIfNeeded();
  });
}

void EKGResultsViewController::didPressAlgorithmInfo() {
  track("RESULT_PULSORMOBILE_ALGORITHM_INFO_ACTION");
  showAlgorithmInfo();
}

void EKGResultsViewController::didPressInvertEcg() {
  storeInvertedTrace();
}

void EKGResultsViewController::didSelectMenuOption(EKGRecordingAssociatesTypes option,
                                                   const std::string& recordUUID) {
  track(menuAction(option));
  // Sharing builds the report from the view model's own recording; recordUUID matters only to the
  // editor, which takes every other option.
  if (option != EKGRecordingAssociatesTypes::SharePDF) {
    openOptionEditor(option, recordUUID);
    return;
  }
  if (viewModel && viewModel->ekgRecord)
    generatePDFReport(*viewModel->ekgRecord, std::nullopt, false);
}

void EKGResultsViewController::didTapLearnMore() {
  track("RESULT_PULSORMOBILE_LEARN_MORE_ACTION");
  openLearnMoreLink();
}

void EKGResultsViewController::positiveButtonActionInView(CustomAlertView&) {
  track("RESULT_PULSORMOBILE_CONFIRM_USER_ME_YES_ACTION");
  storeGuestUser(false);
}

void EKGResultsViewController::destructiveButtonActionInView(CustomAlertView&) {
  track("RESULT_PULSORMOBILE_CONFIRM_USER_ME_NO_ACTION");
  if (storeGuestUser(true) || viewModel)
    setTitle(true);
}

void EKGResultsViewController::doneButtonAction() {
  track("RESULT_EKG_DONE_ACTION");
  // The sync is requested before the flow is dismissed, and without a navigation controller the
  // sync and the dashboard notice still go out.
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::ekg}, "POST");
  platform::NotificationCenter::defaultCenter().post("dashboardResetOrientation",
                                                     platform::Value(kDashboardTileTag));
  if (auto* navigation = navigationController())
    navigation->dismiss(false);
}

}  // namespace vantaline
