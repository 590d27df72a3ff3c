/*
 * Runs a table of over-read cells and one reusable document preview, both served by the screen
 * itself as data source and delegate. Rows are read from the record in the view model on each
 * request, so the opener has to fill it in before the table loads. A report reaches the preview by
 * either of two ways, a row's link or the share button. In both, the cell's view model hands over
 * a URL once it is ready, showReportPreview stores it in previewURL, and the preview then asks for
 * it through previewItemAt.
 */
#include "ecg/overread/AnalysisReportDetailsViewController.h"

#include "analytics/WQAnalytics.h"
#include "ecg/overread/EKGOverReadCell.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "ui/Localization.h"
#include "ui/PreviewPresentation.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

AnalysisReportDetailsViewController::AnalysisReportDetailsViewController() {
  declareOutlet("ekgOverReadsTableview", ekgOverReadsTableview);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  // Report files never outlast the next visit; a folder that cannot be emptied is passed over.
  (void)Utilities::removeAllFiles(EKGOverReadViewModel::reportFolder);
  previewController = std::make_shared<platform::ui::PreviewController>();
}

// Without a record the list is empty, so the table shows no rows and the share button is left out.
// The result is a copy, which is why callers that need both its size and an element keep it in a
// local.
std::vector<EKGOverReads> AnalysisReportDetailsViewController::overReads() const {
  return viewModel.ekgRecord ? viewModel.ekgRecord->overReads() : std::vector<EKGOverReads>();
}

void AnalysisReportDetailsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (ekgOverReadsTableview) {
    // shared_from_this works only once a shared pointer owns the screen, so the table is wired
    // here and not in the constructor.
    auto self = std::dynamic_pointer_cast<AnalysisReportDetailsViewController>(shared_from_this());
    ekgOverReadsTableview->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
    ekgOverReadsTableview->setDelegate(
        std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
    ekgOverReadsTableview->registerCell(EKGOverReadCell::reuseIdentifier,
                                        [] { return EKGOverReadCell::create(); });
  }
  setUpView();
}

void AnalysisReportDetailsViewController::setUpView() {
  navigationItem().title = localized("ekg_report_title");
  setBackButton();
  addShareButton();
  previewController->setDelegate(
      std::dynamic_pointer_cast<platform::ui::PreviewControllerDelegate>(shared_from_this()));
}

void AnalysisReportDetailsViewController::addShareButton() {
  // shareAction looks at row 0 alone, so the button is offered only when that row is the sole
  // candidate; with two over-reads each row's own link is used.
  if (!viewModel.ekgRecord || overReads().size() != 1)
    return;
  setRightBarButton(localized("def_menu_share"), "Share", RightBarButtonType::shareAction, true);
}

void AnalysisReportDetailsViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  // The constant is written only when it differs, so a layout pass that changes nothing does not
  // ask for another one.
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

int AnalysisReportDetailsViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(overReads().size());
}

std::shared_ptr<platform::ui::TableViewCell> AnalysisReportDetailsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<EKGOverReadCell>(
      table.dequeueReusableCell(EKGOverReadCell::reuseIdentifier, indexPath));
  if (!cell)
    cell = EKGOverReadCell::create();
  // The screen holds the table and the table its cells; a strong capture here would close that
  // ring and keep the screen alive.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  cell->takeViewFullReportBtnActionBlock = [weak](const std::string& url) {
    if (auto self = std::dynamic_pointer_cast<AnalysisReportDetailsViewController>(weak.lock()))
      self->showReportPreview(url);
  };
  const auto all = overReads();
  if (indexPath.row >= 0 && indexPath.row < static_cast<int>(all.size())) {
    // The width has to be set before configure, which measures the texts and the definitions table
    // at the cell's current width.
    cell->setFrame(platform::ui::Rect(0, 0, table.bounds().size.width, cell->frame().size.height));
    cell->configure(all[indexPath.row]);
  }
  return cell;
}

double AnalysisReportDetailsViewController::heightForRowAt(platform::ui::TableView& table,
                                                           platform::ui::IndexPath indexPath) {
  // Self-sizing: the row is as tall as its configured cell needs at the table's width.
  auto cell = std::dynamic_pointer_cast<EKGOverReadCell>(table.cellForRow(indexPath));
  // A row with no cell yet is measured on a temporary one, set up at the table's width just as
  // cellForRowAt does. The 600 is only a placeholder: the cell's layout reads the width, never the
  // height.
  if (!cell) {
    const auto all = overReads();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(all.size()))
      return 0;
    cell = EKGOverReadCell::create();
    cell->setFrame(platform::ui::Rect(0, 0, table.bounds().size.width, 600));
    cell->configure(all[indexPath.row]);
  }
  return cell->fittingHeight(table.bounds().size.width);
}

void AnalysisReportDetailsViewController::shareAction() {
  // The tap is tracked first, so it counts even when no report can be opened.
  WQAnalytics::shared().trackAction("EKG_ANALYSIS_REPORT_SHARE_ACTION", screenName, {});
  if (!ekgOverReadsTableview)
    return;
  auto cell = std::dynamic_pointer_cast<EKGOverReadCell>(
      ekgOverReadsTableview->cellForRow(platform::ui::IndexPath{0, 0}));
  // Nothing opens if row 0 has no cell at the moment or its over-read has no report URL.
  if (!cell || !cell->viewModel.pdfURL)
    return;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  cell->viewModel.openWhenReady([weak](const std::string& url) {
    if (auto self = std::dynamic_pointer_cast<AnalysisReportDetailsViewController>(weak.lock()))
      self->showReportPreview(url);
  });
}

void AnalysisReportDetailsViewController::showReportPreview(const std::string& url) {
  // Stored before presenting, because previewItemAt reads it when the preview asks for its item.
  previewURL = url;
  auto self = std::dynamic_pointer_cast<AnalysisReportDetailsViewController>(shared_from_this());
  previewController->setDelegate(
      std::static_pointer_cast<platform::ui::PreviewControllerDelegate>(self));
  previewController->setDataSource(
      std::static_pointer_cast<platform::ui::PreviewControllerDataSource>(self));
  // The Done item belongs to the preview controller, which this screen owns, so the handler holds
  // the screen weakly to avoid a cycle.
  std::weak_ptr<platform::ui::ViewController> weak = self;
  auto done = std::make_shared<platform::ui::BarButtonItem>(
      localized("def_done"), [weak](platform::ui::BarButtonItem&) {
        if (auto screen =
                std::dynamic_pointer_cast<AnalysisReportDetailsViewController>(weak.lock()))
          screen->previewControllerWillDone();
      });
  done->style = platform::ui::BarButtonItemStyle::done;
  previewController->navigationItem().setLeftBarButtonItem(done);
  // The preview is presented again for every report; it leaves any navigation it was in first.
  if (auto* holder = previewController->navigationController())
    holder->setViewControllers({}, false);
  auto navigation = platform::ui::NavigationController::create(previewController);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  present(navigation, true);
}

void AnalysisReportDetailsViewController::previewControllerWillDone() {
  // The orientation lock is restored in the completion handler and not before the dismissal.
  previewController->dismiss(true, [] { resetOrientationLock(); });
}

int AnalysisReportDetailsViewController::numberOfPreviewItems(platform::ui::PreviewController&) {
  return 1;
}

std::shared_ptr<platform::ui::PreviewItem> AnalysisReportDetailsViewController::previewItemAt(
    platform::ui::PreviewController&,
    int) {
  // The item is built anew on each request, so it carries the URL of the latest showReportPreview
  // call.
  return std::make_shared<CustomPreviewItem>(previewURL, localized("ekg_view_full_report"));
}

void registerAnalysisReportDetailsClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<AnalysisReportDetailsViewController>(
      "AnalysisReportDetailsViewController");
}

}  // namespace vantaline
