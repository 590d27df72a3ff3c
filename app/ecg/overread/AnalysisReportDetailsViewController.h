// AnalysisReportDetailsViewController: the clinician over-reads of one ECG recording, one row
// each, and the preview of an over-read's report document (full screen, with Done). A recording
// with exactly one over-read also offers the share button, which previews row 0's report. Making
// the screen empties the report folder "EKGAnalysisReport" of an earlier visit. Done restores the
// orientation lock (all orientations on a tablet, portrait on a phone). Made from the storyboard
// "History"; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomPreviewItem.h"

namespace platform::ui {
class ClassRegistry;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

// The recording whose over-reads the details screen shows; set by the opener.
struct AnalysisReportDetailsViewModel {
  std::optional<EKGRecord> ekgRecord;
};

class AnalysisReportDetailsViewController : public BaseViewController,
                                            public platform::ui::TableViewDataSource,
                                            public platform::ui::TableViewDelegate,
                                            public platform::ui::PreviewControllerDataSource,
                                            public platform::ui::PreviewControllerDelegate {
 public:
  static constexpr const char* screenName = "HISTORY_EKG_ANALYSIS_REPORT_DETAIL_SCREEN";

  AnalysisReportDetailsViewController();

  std::shared_ptr<platform::ui::TableView> ekgOverReadsTableview;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  AnalysisReportDetailsViewModel viewModel;
  std::shared_ptr<platform::ui::PreviewController> previewController;
  std::optional<std::string> previewURL;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  void shareAction() override;
  void previewControllerWillDone();
  void showReportPreview(const std::string& url);

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;

  int numberOfPreviewItems(platform::ui::PreviewController&) override;
  std::shared_ptr<platform::ui::PreviewItem> previewItemAt(platform::ui::PreviewController&,
                                                           int index) override;

 private:
  void setUpView();
  void addShareButton();
  std::vector<EKGOverReads> overReads() const;
};

void registerAnalysisReportDetailsClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
