// The clinician over-read screen in the launched app, as the ECG history opens it: one row per
// over-read with its severity step, recommendation colour and definitions, the report fetched
// once from the web-service stand-in into "EKGAnalysisReport" and previewed once it is there,
// the report names that give no location, the share button for exactly one over-read, the
// folder emptied when the screen is made and Done's orientation lock on a phone and a tablet.
// Drawn to build/app/gallery/AnalysisReportDetails.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "ecg/EKGFileObject.h"
#include "ecg/overread/AnalysisReportDetailsViewController.h"
#include "ecg/overread/EKGOverReadCell.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"

namespace apptest::analysisreportdetailstest {
namespace {

using vantaline::AnalysisReportDetailsViewController;
using vantaline::EKGOverReadCell;
using vantaline::EKGOverReads;
using vantaline::localized;

constexpr const char* kPdf = "%PDF-1.4 over-read report";

EKGOverReads overRead(const std::string& severity,
                      const std::vector<std::string>& findings,
                      const std::optional<std::pair<std::string, std::string>>& file = {}) {
  EKGOverReads read;
  read.setReportAnalysis("Sinus rhythm with a normal heart rate.");
  read.setDiagnosedSeverity(severity);
  std::vector<vantaline::EKGTokenizedAnalysis> tokens;
  for (const auto& name : findings) {
    vantaline::EKGTokenizedAnalysis token;
    token.setAnalysisName(name);
    tokens.push_back(token);
  }
  read.setTokenizedAnalysis(tokens);
  if (file) {
    vantaline::EKGFileObject pdf;
    pdf.setKey(file->first);
    pdf.setUrl(file->second);
    read.setPdfFile(pdf);
  }
  return read;
}

class AnalysisReportDetailsTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    standIn_ = startStandIn();
    standIn_->setPicture("/files/report-1.pdf", kPdf);
  }
  void TearDown() override {
    standIn_.reset();
    VitalsAppTest::TearDown();
  }
  std::string reportURL() const { return standIn_->pictureURL("/files/report-1.pdf"); }
  size_t reportFetches() const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.path == "/files/report-1.pdf";
    return count;
  }
  static std::filesystem::path reportFolder() {
    return platform::Sandbox::documents() / "EKGAnalysisReport";
  }
  // The screen for a recording with these over-reads, pushed as the ECG history pushes it.
  std::shared_ptr<AnalysisReportDetailsViewController> open(
      const std::vector<EKGOverReads>& reads) {
    vantaline::EKGRecord record;
    record.setUuid("ekg-over-read");
    record.setOverReads(reads);
    root_ = std::make_shared<vantaline::BaseViewController>();
    navigation_ = vantaline::BaseNavigationController::make(root_);
    app().show(navigation_);
    app().settle();
    auto screen = platform::ui::Storyboard::named("History")
                      ->instantiate<AnalysisReportDetailsViewController>(
                          "AnalysisReportDetailsViewController");
    EXPECT_TRUE(screen);
    screen->viewModel.ekgRecord = record;
    navigation_->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  static std::shared_ptr<EKGOverReadCell> row(AnalysisReportDetailsViewController& screen, int i) {
    return std::dynamic_pointer_cast<EKGOverReadCell>(
        screen.ekgOverReadsTableview->cellForRow(platform::ui::IndexPath{0, i}));
  }
  static std::vector<std::string> names(const EKGOverReadCell& cell) {
    std::vector<std::string> out;
    for (const auto& item : cell.viewModel.analysisReportDescriptionItems)
      out.push_back(item.name);
    return out;
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::BaseViewController> root_;
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
};

TEST_F(AnalysisReportDetailsTest, TheSeverityStepFollowsTheUpperCasedSeverity) {
  struct Case {
    const char* severity;
    int step;  // 0 stable, 1 needs review, 2 serious, -1 none
    bool recommended;
  };
  const std::vector<Case> cases{{"stable", 0, true},
                                {"Needs Review", 1, true},
                                {"SERIOUS", 2, true},
                                {"NEEDS_REVIEW", -1, false},
                                {"unknown", -1, false}};
  std::vector<EKGOverReads> reads;
  for (const auto& c : cases)
    reads.push_back(overRead(c.severity, {}));
  auto screen = open(reads);
  screen->ekgOverReadsTableview->setFrame(platform::ui::Rect(0, 0, 375, 20000));
  screen->ekgOverReadsTableview->reloadData();
  app().settle();
  for (size_t i = 0; i < cases.size(); ++i) {
    auto cell = row(*screen, static_cast<int>(i));
    ASSERT_TRUE(cell) << i;
    const std::vector<std::shared_ptr<platform::ui::View>> steps{
        cell->stableView, cell->needsReviewView, cell->seriousView};
    for (int s = 0; s < 3; ++s)
      EXPECT_EQ(steps[s]->layer()->borderWidth, s == cases[i].step ? 2 : 0)
          << cases[i].severity << " step " << s;
    EXPECT_EQ(cell->recommendationDescriptionLabel->text().empty(), !cases[i].recommended)
        << cases[i].severity;
    EXPECT_EQ(cell->severityBackgroundView->backgroundColor().value_or(
                  platform::graphics::Color::clear()) == platform::graphics::Color::clear(),
              !cases[i].recommended)
        << cases[i].severity;
    EXPECT_EQ(cell->statusLabel->text(), "Sinus rhythm with a normal heart rate.");
    EXPECT_EQ(cell->stableLabel->text(), localized("ekg_stable_level_label"));
  }
  // A reused cell moves the highlight to the new step only.
  auto cell = row(*screen, 0);
  cell->configure(overRead("serious", {}));
  EXPECT_EQ(cell->stableView->layer()->borderWidth, 0);
  EXPECT_EQ(cell->seriousView->layer()->borderWidth, 2);
}

// The chosen step is told apart only by its outline in the recommendation colour, which is also
// the recommendation panel's fill: the outline must stand out from the steps' own fill, and the
// recommendation must stay easy to read on it.
TEST_F(AnalysisReportDetailsTest, TheChosenSeverityStandsOutAndItsRecommendationStaysReadable) {
  auto luminance = [](const platform::graphics::Color& c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
  };
  auto contrast = [&](const platform::graphics::Color& a, const platform::graphics::Color& b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  };
  const std::vector<std::string> severities{"STABLE", "NEEDS REVIEW", "SERIOUS"};
  std::vector<EKGOverReads> reads;
  for (const auto& severity : severities)
    reads.push_back(overRead(severity, {}));
  auto screen = open(reads);
  screen->ekgOverReadsTableview->setFrame(platform::ui::Rect(0, 0, 375, 20000));
  screen->ekgOverReadsTableview->reloadData();
  app().settle();
  for (size_t i = 0; i < severities.size(); ++i) {
    SCOPED_TRACE(severities[i]);
    auto cell = row(*screen, static_cast<int>(i));
    ASSERT_TRUE(cell);
    const std::vector<std::shared_ptr<platform::ui::View>> steps{
        cell->stableView, cell->needsReviewView, cell->seriousView};
    const auto& chosen = *steps[i];
    ASSERT_TRUE(chosen.layer()->borderColor);
    ASSERT_TRUE(chosen.backgroundColor());
    EXPECT_GE(contrast(*chosen.layer()->borderColor, *chosen.backgroundColor()), 1.5)
        << "the chosen step's outline fades into the steps";
    const auto panel = cell->severityBackgroundView->backgroundColor();
    ASSERT_TRUE(panel);
    EXPECT_GE(contrast(cell->recommendationDescriptionLabel->textColor(), *panel), 7);
    EXPECT_GE(contrast(cell->recommendationLabel->textColor(), *panel), 7);
  }
}

TEST_F(AnalysisReportDetailsTest, DefinitionsKeepTheFindingsOrderAndSkipUnknownNames) {
  auto screen = open({overRead("STABLE", {"bradycardia", "no_such_finding", "sinus_rhythm"}),
                      overRead("STABLE", {})});
  auto cell = row(*screen, 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(names(*cell), (std::vector<std::string>{"bradycardia", "sinus_rhythm"}));
  EXPECT_EQ(cell->analysisReportDetailTableview->numberOfRowsInSection(0), 2);
  EXPECT_GT(cell->analysisReportDetailTableviewHeight->constant(), 40);
  EXPECT_DOUBLE_EQ(cell->analysisReportDetailTableviewHeight->constant(),
                   cell->definitionsTableHeight());
  auto definition = std::dynamic_pointer_cast<vantaline::AnalysisReportDetailsCell>(
      cell->analysisReportDetailTableview->cellForRow(platform::ui::IndexPath{0, 0}));
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->displayName->text(), localized("ekg_analysis_bradycardia"));
  auto empty = row(*screen, 1);
  ASSERT_TRUE(empty);
  EXPECT_DOUBLE_EQ(empty->analysisReportDetailTableviewHeight->constant(), 0);
  // The row is tall enough for its definitions.
  EXPECT_GE(cell->frame().size.height,
            cell->analysisReportDetailTableview->frame().origin.y +
                cell->analysisReportDetailTableview->frame().size.height);
}

TEST_F(AnalysisReportDetailsTest, ReportNamesGiveASingleFileOrNoLocation) {
  struct Case {
    const char* key;
    std::optional<std::string> file;  // in the report folder
  };
  const std::vector<Case> cases{{"a.pdf.pdf", "a.pdf"},
                                {"../x", std::nullopt},
                                {"x/y.pdf", std::nullopt},
                                {".pdf", std::nullopt},
                                {"..", std::nullopt}};
  for (const auto& c : cases) {
    vantaline::EKGOverReadViewModel model(overRead("STABLE", {}, {{c.key, reportURL()}}));
    if (c.file) {
      ASSERT_TRUE(model.pdfURL) << c.key;
      EXPECT_EQ(platform::ui::filePathFromURL(*model.pdfURL), reportFolder() / *c.file) << c.key;
    } else {
      EXPECT_FALSE(model.pdfURL) << c.key;
    }
  }
  // An address that is not a web address gives no location either, and nothing is fetched.
  EXPECT_FALSE(
      vantaline::EKGOverReadViewModel(overRead("STABLE", {}, {{"b", "file:///etc/x"}})).pdfURL);
  app().settle();
  EXPECT_FALSE(platform::files::exists(platform::Sandbox::documents() / "x.pdf"));
  EXPECT_EQ(reportFetches(), 1u);  // the one good name
}

TEST_F(AnalysisReportDetailsTest, TheReportIsFetchedOnceAndPreviewedWhenItIsThere) {
  auto screen = open({overRead("STABLE", {"sinus_rhythm"}, {{"report-1.pdf", reportURL()}})});
  auto cell = row(*screen, 0);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(cell->viewModel.pdfURL);
  const auto file = reportFolder() / "report-1.pdf";
  EXPECT_EQ(platform::ui::filePathFromURL(*cell->viewModel.pdfURL), file);
  // The link right away: the preview waits for the file.
  cell->viewFullReportButton->tapped();
  cell->configure(overRead("STABLE", {"sinus_rhythm"}, {{"report-1.pdf", reportURL()}}));
  app().settle();
  ASSERT_TRUE(platform::files::exists(file));
  EXPECT_EQ(platform::files::readText(file).value_or(std::string()), kPdf);
  EXPECT_EQ(reportFetches(), 1u);
  auto preview = screen->previewController;
  ASSERT_EQ(app().topViewController(), preview);
  ASSERT_EQ(preview->items().size(), 1u);
  EXPECT_EQ(preview->previewItems(), (std::vector<std::filesystem::path>{file}));
  EXPECT_EQ(preview->items().front()->previewItemTitle(), localized("ekg_view_full_report"));
  ASSERT_TRUE(preview->navigationItem().leftBarButtonItem());
  EXPECT_EQ(preview->navigationItem().leftBarButtonItem()->title, localized("def_done"));
  screen->previewControllerWillDone();
  app().settle();
  EXPECT_EQ(delegate_->orientationLock(), platform::ui::InterfaceOrientationMask::portrait);

  // The share button offers row 0's report again, from the file now there.
  ASSERT_FALSE(screen->navigationItem().rightBarButtonItems.empty());
  screen->shareAction();
  app().settle();
  EXPECT_EQ(app().topViewController(), preview);
  EXPECT_EQ(reportFetches(), 1u);
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  screen->previewControllerWillDone();
  app().settle();
  EXPECT_TRUE(platform::ui::snapshot(folder / "AnalysisReportDetails.png"));

  // The next screen made starts from an empty report folder.
  auto next =
      platform::ui::Storyboard::named("History")->instantiate<AnalysisReportDetailsViewController>(
          "AnalysisReportDetailsViewController");
  EXPECT_FALSE(platform::files::exists(file));
}

TEST_F(AnalysisReportDetailsTest, OnlyExactlyOneOverReadOffersTheShareButton) {
  for (size_t count : {0u, 1u, 2u}) {
    std::vector<EKGOverReads> reads(count, overRead("STABLE", {}));
    auto screen = open(reads);
    EXPECT_EQ(screen->ekgOverReadsTableview->numberOfRowsInSection(0), static_cast<int>(count));
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems.size(), count == 1 ? 1u : 0u) << count;
  }
  // Without a report file the share sends its event only.
  auto screen = open({overRead("STABLE", {})});
  screen->shareAction();
  app().settle();
  EXPECT_EQ(app().topViewController(), screen);
}

TEST_F(AnalysisReportDetailsTest, DoneUnlocksEveryOrientationOnATablet) {
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  auto screen = open({overRead("STABLE", {}, {{"report-1", reportURL()}})});
  app().settle();
  screen->shareAction();
  app().settle();
  ASSERT_EQ(app().topViewController(), screen->previewController);
  screen->previewControllerWillDone();
  app().settle();
  EXPECT_EQ(delegate_->orientationLock(), platform::ui::InterfaceOrientationMask::all);
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
}

}  // namespace
}  // namespace apptest::analysisreportdetailstest
