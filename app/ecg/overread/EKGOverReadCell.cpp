/*
 * Draws one over-read as a self-measuring row: status, a three-step severity scale, a
 * recommendation box, a nested table of definitions and a link to the full report. A cell comes
 * from create, gets its width from the owner, and is then filled by configure. One routine, place,
 * both lays out the views and computes the row height, so the two agree. The definitions table's
 * height is measured in configure and kept in a constraint, from which place reads it. The cell is
 * also the data source and delegate of that nested table.
 */
#include "ecg/overread/EKGOverReadCell.h"

#include <algorithm>
#include <array>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace overreadcell {

constexpr double kMargin = 16;
// The fixed part of a definition row's height: 6 above the name, 4 between name and description,
// and 10 below. It has to match the offsets in AnalysisReportDetailsCell::layoutSubviews.
constexpr double kDefinitionSpacing = 20;
constexpr double kStepHeight = 40;

// A line count of 0 lets the text wrap onto as many lines as it needs; fixed captions pass 1.
std::shared_ptr<platform::ui::Label> label(const char* font, double size, int lines = 0) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFont(fontNamed(font, size));
  made->setTextColor(colorFromHexString("#0A1F44", 1));
  made->setNumberOfLines(lines);
  return made;
}

double textHeight(const platform::ui::Label& label, const std::string& text, double width) {
  // Empty text takes no height at all, so a missing description leaves no blank line.
  return text.empty() ? 0 : height(text, width, label.font());
}

std::string upperCased(std::string text) {
  for (auto& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace overreadcell

AnalysisReportDetailsCell::AnalysisReportDetailsCell() {
  displayName = overreadcell::label("Lato-Bold", 15);
  displayDescription = overreadcell::label("Lato-Regular", 14);
  contentView()->addSubview(displayName);
  contentView()->addSubview(displayDescription);
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  layoutSubviews();
}

// Passing no definition clears both labels, so a reused cell does not keep the texts of its former
// row. Layout is requested because both heights depend on the text.
void AnalysisReportDetailsCell::configure(
    const std::optional<AnalysisReportDescriptionModel>& definition) {
  displayName->setText(definition ? definition->displayname : std::string());
  displayDescription->setText(definition ? definition->description : std::string());
  setNeedsLayout();
}

void AnalysisReportDetailsCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = std::max(0.0, bounds().size.width);
  // The description's position follows the measured name: a name 18 high spans 6 to 24, and the
  // description starts at 28.
  const double nameHeight = overreadcell::textHeight(*displayName, displayName->text(), width);
  displayName->setFrame(platform::ui::Rect(0, 6, width, nameHeight));
  displayDescription->setFrame(platform::ui::Rect(
      0, 10 + nameHeight, width,
      overreadcell::textHeight(*displayDescription, displayDescription->text(), width)));
}

// Construction takes two steps because build calls shared_from_this, which needs a shared pointer
// that already owns the cell. A cell made without create has not had its views built.
std::shared_ptr<EKGOverReadCell> EKGOverReadCell::create() {
  auto cell = std::make_shared<EKGOverReadCell>();
  cell->build();
  return cell;
}

EKGOverReadCell::EKGOverReadCell() = default;

// Meant to run once per cell, from create; a second run would add another set of views to the
// content view.
void EKGOverReadCell::build() {
  using overreadcell::label;
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  auto content = contentView();
  statusLabel = label("Lato-Regular", 15);
  levelOfSeverityLabel = label("Lato-Bold", 15, 1);
  stableView = std::make_shared<platform::ui::View>();
  needsReviewView = std::make_shared<platform::ui::View>();
  seriousView = std::make_shared<platform::ui::View>();
  stableLabel = label("Lato-Regular", 13, 1);
  needsReviewLabel = label("Lato-Regular", 13, 1);
  seriousLabel = label("Lato-Regular", 13, 1);
  const std::array<
      std::pair<std::shared_ptr<platform::ui::View>, std::shared_ptr<platform::ui::Label>>, 3>
      steps{{{stableView, stableLabel},
             {needsReviewView, needsReviewLabel},
             {seriousView, seriousLabel}}};
  for (const auto& [step, text] : steps) {
    step->layer()->cornerRadius = 6;
    step->setBackgroundColor(colorFromHexString("#F4F7FB", 1));
    text->setTextAlignment(platform::ui::TextAlignment::center);
    // The text has to stay the first subview of its step, since place reaches it through
    // subviews().front().
    step->addSubview(text);
    content->addSubview(step);
  }
  severityBackgroundView = std::make_shared<platform::ui::View>();
  severityBackgroundView->layer()->cornerRadius = 8;
  recommendationLabel = label("Lato-Bold", 15, 1);
  recommendationDescriptionLabel = label("Lato-Regular", 14);
  // Both texts are children of the coloured box, so place gives them frames relative to the box
  // and not to the cell.
  severityBackgroundView->addSubview(recommendationLabel);
  severityBackgroundView->addSubview(recommendationDescriptionLabel);
  definationsStaticTextLabel = label("Lato-Bold", 15, 1);
  analysisReportDetailTableview = std::make_shared<platform::ui::TableView>();
  analysisReportDetailTableview->separatorColor = platform::graphics::Color::clear();
  analysisReportDetailTableview->allowsSelection = false;
  // Serves as the store for the nested table's height: configure writes the constant and place
  // reads it. It is 0 until the first configure.
  analysisReportDetailTableviewHeight = platform::ui::LayoutConstraint::constant(
      analysisReportDetailTableview, platform::ui::LayoutAttribute::height, 0);
  auto self = std::static_pointer_cast<EKGOverReadCell>(shared_from_this());
  analysisReportDetailTableview->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  analysisReportDetailTableview->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  analysisReportDetailTableview->registerCell(AnalysisReportDetailsCell::reuseIdentifier, [] {
    return std::make_shared<AnalysisReportDetailsCell>();
  });
  viewFullReportButton = std::make_shared<platform::ui::Button>();
  viewFullReportButton->setTitleColor(colorFromHexString("#2B66B0", 1));
  // The button is owned by the cell, so its handler holds the cell weakly to avoid a cycle.
  std::weak_ptr<EKGOverReadCell> weak = self;
  viewFullReportButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                  [weak](platform::ui::Control&) {
                                    if (auto cell = weak.lock())
                                      cell->viewFullReportButtonAction();
                                  });
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           statusLabel, levelOfSeverityLabel, severityBackgroundView, definationsStaticTextLabel,
           analysisReportDetailTableview, viewFullReportButton})
    content->addSubview(view);
}

// The cell must already have its final width, because the texts and definitions are measured
// against it. The order matters: texts are set first, then a first placement gives the nested
// table its width, then its height is measured, and a last layout moves what lies below it.
void EKGOverReadCell::configure(const EKGOverReads& overRead) {
  viewModel = EKGOverReadViewModel(overRead);
  // Upper-casing makes the match ignore case: "Needs Review" becomes "NEEDS REVIEW" and picks the
  // middle step. Any other wording leaves no step highlighted.
  const std::string severity = overreadcell::upperCased(overRead.diagnosedSeverity());
  std::shared_ptr<platform::ui::View> highlighted;
  if (severity == "STABLE")
    highlighted = stableView;
  else if (severity == "NEEDS REVIEW")
    highlighted = needsReviewView;
  else if (severity == "SERIOUS")
    highlighted = seriousView;
  // All three steps are set, not just the matching one, so a reused cell loses the border of its
  // former over-read.
  for (const auto& step : {stableView, needsReviewView, seriousView}) {
    const bool on = step == highlighted;
    step->layer()->borderWidth = on ? 2 : 0;
    step->layer()->borderColor =
        on ? std::optional<platform::graphics::Color>(viewModel.backgroundColor) : std::nullopt;
  }
  severityBackgroundView->setBackgroundColor(viewModel.backgroundColor);
  statusLabel->setText(viewModel.reportAnalysisStatus);
  recommendationDescriptionLabel->setText(viewModel.recommendationDescription);
  levelOfSeverityLabel->setText(localized("ekg_level_of_severity_label"));
  stableLabel->setText(localized("ekg_stable_level_label"));
  needsReviewLabel->setText(localized("ekg_review_level_label"));
  seriousLabel->setText(localized("ekg_serious_level_label"));
  recommendationLabel->setText(localized("ekg_recommendation_label"));
  definationsStaticTextLabel->setText(localized("ekg_definitions_label"));
  platform::graphics::TextAttributes link;
  link.foregroundColor = viewFullReportButton->titleLabel()->textColor();
  link.underline = true;
  link.font = fontNamed("Lato-Bold", 17);
  viewFullReportButton->setAttributedTitle(
      platform::graphics::AttributedString(localized("ekg_view_full_report"), link),
      platform::ui::ControlState::normal);
  // The definitions table is as wide as the row's content before it is measured.
  place(bounds().size.width, true);
  // The placement above still used the previous constant, so the link's position is only right
  // after the layout forced at the end.
  analysisReportDetailTableviewHeight->setConstant(definitionsTableHeight());
  analysisReportDetailTableview->reloadData();
  setNeedsLayout();
  layoutIfNeeded();
}

void EKGOverReadCell::viewFullReportButtonAction() {
  // Without an action or a report URL the tap has no effect. Otherwise the action is passed on as
  // the ready callback and gets its URL from the view model.
  if (!takeViewFullReportBtnActionBlock || !viewModel.pdfURL)
    return;
  viewModel.openWhenReady(takeViewFullReportBtnActionBlock);
}

// Overwrites the given cell's texts and uses its fonts to measure at the nested table's present
// width. With a name 18 high and a description 34 high the row is 18 + 34 + 20 = 72.
double EKGOverReadCell::definitionHeight(AnalysisReportDetailsCell& cell,
                                         const AnalysisReportDescriptionModel& definition) {
  cell.configure(definition);
  const double width = std::max(0.0, analysisReportDetailTableview->bounds().size.width);
  return overreadcell::textHeight(*cell.displayName, definition.displayname, width) +
         overreadcell::textHeight(*cell.displayDescription, definition.description, width) +
         overreadcell::kDefinitionSpacing;
}

// Adds up the same per-row heights that heightForRowAt reports, so the nested table is as tall as
// its rows. No definitions give 0.
double EKGOverReadCell::definitionsTableHeight() {
  const auto& items = viewModel.analysisReportDescriptionItems;
  double total = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    auto cell = std::dynamic_pointer_cast<AnalysisReportDetailsCell>(
        analysisReportDetailTableview->dequeueReusableCell(
            AnalysisReportDetailsCell::reuseIdentifier,
            platform::ui::IndexPath{0, static_cast<int>(i)}));
    if (cell)
      total += definitionHeight(*cell, items[i]);
  }
  return total;
}

// Walks down the cell with y as the cursor and returns the total height; with apply false no frame
// is touched. For a status 18 high, a recommendation of 34 and a definitions table of 72, the
// fixed parts add 258 and the result is 382.
double EKGOverReadCell::place(double width, bool apply) {
  using overreadcell::kMargin;
  using overreadcell::textHeight;
  using platform::ui::Rect;
  const double inner = std::max(0.0, width - 2 * kMargin);
  double y = kMargin;
  auto put = [&](const std::shared_ptr<platform::ui::View>& view, double x, double w, double h) {
    if (apply)
      view->setFrame(Rect(x, y, w, h));
  };
  const double status = textHeight(*statusLabel, statusLabel->text(), inner);
  put(statusLabel, kMargin, inner, status);
  y += status + 12;
  put(levelOfSeverityLabel, kMargin, inner, 22);
  y += 30;
  // The 16 covers the two gaps of 8 between three steps. At width 375 the inner width is 343, each
  // step is 109 wide, and they start at 16, 133 and 250, ending at 359, one margin from the edge.
  const double stepWidth = (inner - 16) / 3;
  const std::array<std::shared_ptr<platform::ui::View>, 3> steps{stableView, needsReviewView,
                                                                 seriousView};
  for (size_t i = 0; i < steps.size(); ++i) {
    put(steps[i], kMargin + static_cast<double>(i) * (stepWidth + 8), stepWidth,
        overreadcell::kStepHeight);
    if (apply)
      steps[i]->subviews().front()->setFrame(
          Rect(4, 0, std::max(0.0, stepWidth - 8), overreadcell::kStepHeight));
  }
  y += overreadcell::kStepHeight + 12;
  // Measured 24 narrower than the box, for an inset of 12 on each side. The 52 added to the box is
  // the 38 above this text plus 14 below it.
  const double recommendation = textHeight(*recommendationDescriptionLabel,
                                           recommendationDescriptionLabel->text(), inner - 24);
  put(severityBackgroundView, kMargin, inner, recommendation + 52);
  if (apply) {
    recommendationLabel->setFrame(Rect(12, 10, inner - 24, 22));
    recommendationDescriptionLabel->setFrame(Rect(12, 38, inner - 24, recommendation));
  }
  y += recommendation + 52 + 12;
  put(definationsStaticTextLabel, kMargin, inner, 22);
  y += 28;
  // Read from the constraint and not measured here, so the total holds for the width at which
  // configure last ran.
  const double table = analysisReportDetailTableviewHeight->constant();
  put(analysisReportDetailTableview, kMargin, inner, table);
  y += table + 8;
  put(viewFullReportButton, kMargin, inner, 32);
  return y + 32 + kMargin;
}

// Moves no view, so it can be asked for a height at any time after configure.
double EKGOverReadCell::fittingHeight(double width) {
  return place(width, false);
}

void EKGOverReadCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  place(bounds().size.width, true);
}

int EKGOverReadCell::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.analysisReportDescriptionItems.size());
}

std::shared_ptr<platform::ui::TableViewCell> EKGOverReadCell::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<AnalysisReportDetailsCell>(
      table.dequeueReusableCell(AnalysisReportDetailsCell::reuseIdentifier, indexPath));
  if (!cell)
    cell = std::make_shared<AnalysisReportDetailsCell>();
  const auto& items = viewModel.analysisReportDescriptionItems;
  // A row outside the list blanks the cell, so no definition from an earlier use remains visible.
  if (indexPath.row >= 0 && indexPath.row < static_cast<int>(items.size()))
    cell->configure(items[indexPath.row]);
  else
    cell->configure(std::nullopt);
  return cell;
}

double EKGOverReadCell::heightForRowAt(platform::ui::TableView&,
                                       platform::ui::IndexPath indexPath) {
  const auto& items = viewModel.analysisReportDescriptionItems;
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(items.size()))
    return 0;
  // A throwaway cell supplies the fonts, so measuring does not disturb a cell on display. The
  // width comes from the nested table, which place must have sized beforehand.
  AnalysisReportDetailsCell measure;
  return definitionHeight(measure, items[indexPath.row]);
}

}  // namespace vantaline
