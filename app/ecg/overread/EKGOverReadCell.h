// EKGOverReadCell: one clinician over-read as a row of the report details: the analysis text, the
// three-step severity scale with the over-read's step bordered in its colour, the recommendation
// on that colour, the definitions of the findings in a table of their own (as tall as its rows,
// so that the row sizes itself) and the link to the full report, which opens once the report file
// is there. AnalysisReportDetailsCell is one definition. Every configuration replaces the view
// model. Built in code as the storyboard's prototype would make it; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ecg/overread/EKGOverReadViewModel.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class AnalysisReportDetailsCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AnalysisReportDetailsCell";
  AnalysisReportDetailsCell();

  std::shared_ptr<platform::ui::Label> displayName;
  std::shared_ptr<platform::ui::Label> displayDescription;

  // The definition's name and text; both cleared without one.
  void configure(const std::optional<AnalysisReportDescriptionModel>& definition);
  void layoutSubviews() override;
};

class EKGOverReadCell : public platform::ui::TableViewCell,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* reuseIdentifier = "EKGOverReadCell";
  static std::shared_ptr<EKGOverReadCell> create();
  EKGOverReadCell();

  std::shared_ptr<platform::ui::View> stableView;
  std::shared_ptr<platform::ui::View> needsReviewView;
  std::shared_ptr<platform::ui::View> seriousView;
  std::shared_ptr<platform::ui::Label> statusLabel;
  std::shared_ptr<platform::ui::Label> recommendationDescriptionLabel;
  std::shared_ptr<platform::ui::TableView> analysisReportDetailTableview;
  std::shared_ptr<platform::ui::LayoutConstraint> analysisReportDetailTableviewHeight;
  std::shared_ptr<platform::ui::Button> viewFullReportButton;
  std::shared_ptr<platform::ui::Label> levelOfSeverityLabel;
  std::shared_ptr<platform::ui::Label> stableLabel;
  std::shared_ptr<platform::ui::Label> needsReviewLabel;
  std::shared_ptr<platform::ui::Label> seriousLabel;
  std::shared_ptr<platform::ui::Label> recommendationLabel;
  std::shared_ptr<platform::ui::Label> definationsStaticTextLabel;
  std::shared_ptr<platform::ui::View> severityBackgroundView;
  EKGOverReadViewModel viewModel;
  std::function<void(const std::string& url)> takeViewFullReportBtnActionBlock;

  void configure(const EKGOverReads& overRead);
  void viewFullReportButtonAction();
  // The definitions' full height: each name and text measured in its label's font and width,
  // plus 20 points; 0 without definitions.
  double definitionsTableHeight();
  // The row's height at the width for the current configuration.
  double fittingHeight(double width);

  void layoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;

 private:
  void build();
  // Places the parts for the width; the height they take.
  double place(double width, bool apply);
  double definitionHeight(AnalysisReportDetailsCell& cell,
                          const AnalysisReportDescriptionModel& definition);
};

}  // namespace vantaline
