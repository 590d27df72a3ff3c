// The ECG history row of a recording in the launched app: what the row shows by the recording it
// holds and the list's kind, the tag and note titles, the trace through the app's ECG services,
// the actions with their analytics and receivers, and the star stored in one write.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "RitmovaKitLite.h"

#include "base/AnalyticsEvents.h"
#include "data/EKGRecord.h"
#include "ecg/EKGFileView.h"
#include "ecg/EKGRecordParts.h"
#include "platform/foundation/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCell.h"

namespace apptest::historyekgandbpcelltest {
namespace {

using namespace vantaline;
using ViewType = HistoryEKGAndBPCell::EKGViewType;

struct Receiver : HistoryEKGAndBPCellDelegate {
  std::vector<std::string> calls;
  void showSymptomsAndOtherOptions(int type, const std::string& uuid) override {
    calls.push_back("options " + std::to_string(type) + " " + uuid);
  }
  void showAnalysisReportDetails(const EKGRecord& record) override {
    calls.push_back("report " + record.uuid());
  }
  void generatePDFReport(const EKGRecord& record,
                         const std::optional<BloodPressure>& reading,
                         bool share) override {
    calls.push_back("pdf " + record.uuid() + (reading ? " with reading" : "") +
                    (share ? " shared" : ""));
  }
};

class HistoryEKGAndBPCellTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    saved_ = analyticsEvents().action;
    analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
    receiver_ = std::make_shared<Receiver>();
  }
  void TearDown() override {
    analyticsEvents().action = saved_;
    BloodPressureGraphAppTest::TearDown();
  }
  static EKGRecord recording(const std::string& uuid,
                             int symptoms = 0,
                             bool overReads = false,
                             const std::string& notes = "") {
    EKGRecord record;
    record.setUuid(uuid);
    record.setNotes(notes);
    record.setMeasurementDate((kNow - kHour) * 1000);
    record.setTimeZone("0");
    EKGEvaluation result;
    result.setPaiResult("normal");
    result.setAverageHeartRate(71.6f);
    record.setEvaluationResult(result);
    if (symptoms > 0) {
      EKGCategories categories;
      categories.setList(EKGCategories::kSymptoms, std::vector<EKGCategoryData>(symptoms));
      record.setCategories(categories);
    }
    if (overReads)
      record.setOverReads({EKGOverReads()});
    // Every recording the recorder makes has its trace on the phone.
    const auto files = platform::Sandbox::documents() / "ecgfiles";
    std::filesystem::create_directories(files);
    record.setOriginalPath(writeSyntheticRecording(files / ("ecg-" + uuid + ".jkw")));
    return record;
  }
  static void pairReading(const std::string& uuid, const std::string& notes) {
    BloodPressure paired;
    paired.setStartDate((kNow - kHour) * 1000);
    paired.setEkgID(uuid);
    paired.setSystolic(142);
    paired.setDiastolic(91);
    paired.setNotes(notes);
    paired.updateMeasurementLocalDate();
    store(paired);
  }
  std::shared_ptr<HistoryEKGAndBPCell> cell(ViewType type) {
    auto c = HistoryEKGAndBPCell::create();
    EXPECT_TRUE(c);
    c->viewType = type;
    c->ekgAndBPCellDelegate = receiver_;
    return c;
  }

  std::function<void(const std::string&, const std::string&)> saved_;
  std::vector<std::string> actions_;
  std::shared_ptr<Receiver> receiver_;
};

TEST_F(HistoryEKGAndBPCellTest, WhatARowShowsByItsRecordingAndList) {
  pairReading("with-bp", "after lunch");
  struct Case {
    const char* name;
    std::optional<EKGRecord> record;
    ViewType type;
    bool bpPartShown;
    const char* category;
    bool values;
    const char* symptomsTitle;
    const char* note;
    bool reportShown;
  };
  // The note button counts the notes as the tag buttons count their tags: the recording's own
  // and its reading's.
  const std::vector<Case> cases = {
      {"empty ekg list", std::nullopt, ViewType::ekg, false, "", false, "0", "0", false},
      {"empty bp list", std::nullopt, ViewType::bpAndEKG, true, "--", false, "0", "0", false},
      {"alone", recording("alone", 3), ViewType::bpAndEKG, true, "--", false, "3", "0", false},
      {"alone with its note", recording("alone", 0, false, "ran upstairs"), ViewType::bpAndEKG,
       true, "--", false, "0", "1", false},
      {"with reading", recording("with-bp", 0, true), ViewType::bpAndEKG, true, nullptr, true, "0",
       "1", true},
      {"both noted", recording("with-bp", 0, true, "felt dizzy"), ViewType::bpAndEKG, true, nullptr,
       true, "0", "2", true},
      {"ekg list", recording("with-bp"), ViewType::ekg, false, nullptr, true, "0", "1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto row = cell(c.type);
    if (!c.record)
      row->showNoDataState();
    row->configure(c.record);
    row->setStaticTexts();
    EXPECT_EQ(!row->bpValuesStackView->isHidden(), c.bpPartShown);
    EXPECT_EQ(row->bpValuesStackViewHeight->constant(), c.bpPartShown ? 50 : 0);
    if (c.bpPartShown && c.category) {
      EXPECT_EQ(row->bloodPressureTypeLabel->text(), c.category);
      EXPECT_EQ(row->bloodPressureTypeLabel->textColor(), platform::graphics::Color::black());
    }
    EXPECT_EQ(!row->systolicValueLabel->isHidden(), c.values);
    EXPECT_EQ(row->systolicNoValueLabel->isHidden(), c.values);
    if (c.values) {
      EXPECT_EQ(row->systolicValueLabel->text(), "142");
    }
    EXPECT_EQ(row->symptomButton->titleForState(platform::ui::ControlState::normal).value_or(""),
              localized("symptoms_title") + " (" + c.symptomsTitle + ")");
    EXPECT_EQ(row->otherButton->titleForState(platform::ui::ControlState::normal).value_or(""),
              localized("def_others") + " (0)");
    EXPECT_EQ(row->noteButton->titleForState(platform::ui::ControlState::normal).value_or(""),
              std::string("Note (") + c.note + ")");
    EXPECT_EQ(row->symptomButton->isEnabled(), c.record.has_value());
    EXPECT_EQ(row->symptomButton->alpha(), c.record ? 1 : 0.2);
    EXPECT_EQ(!row->analysisReportButton->isHidden(), c.reportShown);
    EXPECT_EQ(row->analysisReportViewHeight->constant(), c.reportShown ? 30 : 0);
    EXPECT_EQ(row->dateLabel->isHidden(), !c.record);
    EXPECT_EQ(row->favoriteButton->isEnabled(), c.record.has_value());
    EXPECT_EQ(row->accessibilityElements.size(), 26u);
    if (!c.record) {
      EXPECT_EQ(row->ekgTypeLabel->text(), "--");
      EXPECT_FALSE(row->noDataTextLabel->isHidden());
      EXPECT_EQ(row->recordingButtonWidth->constant(), 0);
    } else {
      EXPECT_EQ(row->pulseValueLabel->text(), "72");
      // The trace is the ECG feature's file view inside the graph area.
      ASSERT_FALSE(row->ekgGraphView->subviews().empty());
      EXPECT_TRUE(std::dynamic_pointer_cast<EKGFileView>(row->ekgGraphView->subviews().back()));
    }
    if (std::string(c.name) == "with reading")
      picture(*row, "ecg-row");
  }
}

// The card's links (the star, the report link, the tags and the note) are drawn in the app's link
// blue as the dashboard's links are, and the e-mail button under the strip shows its picture
// against the card's trailing margin, so the row it stands in is not a blank band.
TEST_F(HistoryEKGAndBPCellTest, TheLinksAreInTheAppsBlueAndTheEmailButtonShowsItsPicture) {
  pairReading("with-bp", "");
  const auto link = *platform::graphics::Color::fromHex("#0168B5");
  for (const ViewType type : {ViewType::bpAndEKG, ViewType::ekg}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto row = cell(type);
    row->setFrame(platform::ui::Rect(0, 0, 375, 256));
    row->configure(recording("with-bp", 0, true));
    row->setStaticTexts();
    row->layoutIfNeeded();
    for (const auto& button :
         {row->favoriteButton, row->analysisReportButton, row->symptomButton, row->activityButton,
          row->dietButton, row->otherButton, row->noteButton}) {
      SCOPED_TRACE(button->currentTitle());
      EXPECT_FALSE(button->currentTitle().empty());
      EXPECT_EQ(button->titleLabel()->textColor(), link);
    }
    // The report link is set as small as the card's other links and texts, not at a size of its
    // own above them.
    const auto drawnSize = [](platform::ui::Button& button) {
      const auto& title = *button.titleLabel();
      return title.font().pointSize() * title.fontScaleForWidth(title.bounds().size.width);
    };
    double largestOtherLink = row->dateLabel->font().pointSize();
    for (const auto& button : {row->favoriteButton, row->symptomButton, row->activityButton,
                               row->dietButton, row->otherButton, row->noteButton})
      largestOtherLink = std::max(largestOtherLink, drawnSize(*button));
    EXPECT_LE(drawnSize(*row->analysisReportButton), largestOtherLink + 0.01);
    auto& email = *row->emailButton;
    EXPECT_FALSE(email.isHidden());
    ASSERT_TRUE(email.currentImage());
    EXPECT_FALSE(email.accessibilityLabel.empty());
    const auto& card = *row->borderView;
    const auto picture = email.imageView()->convertRectTo(email.imageView()->bounds(), &card);
    EXPECT_GE(picture.width(), 20);
    EXPECT_NEAR(card.bounds().size.width - picture.maxX(), 16, 4.5) << "at the trailing margin";
    const auto strip = row->ekgGraphView->convertRectTo(row->ekgGraphView->bounds(), &card);
    EXPECT_GE(picture.minY(), strip.maxY()) << "under the strip";
  }
}

// In Arabic the card reads from the right at a phone's and a tablet's width: the date and the
// result against the right edge, the star at the left, the systolic block right of the diastolic
// one and the tags from the right; every part as far in from its edge as in English. In both the
// ECG's result and the blood pressure's category start in one column.
TEST_F(HistoryEKGAndBPCellTest, InArabicTheCardReadsFromTheRight) {
  pairReading("with-bp", "after lunch");
  struct Place {
    platform::ui::Rect date, star, report, systolic, diastolic, symptoms, note, email;
    std::vector<double> tagSizes;
  };
  // The size a title is drawn at in its box, after any shrinking to fit.
  const auto drawnSize = [](const platform::ui::Label& label) {
    return label.font().pointSize() * label.fontScaleForWidth(label.bounds().size.width);
  };
  const auto placesAt = [&](bool rightToLeft, double width) {
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    RegionSettingsManager::shared().setAppLanguage(rightToLeft ? "ar" : "en-US");
    // The Arabic page is an Arabic account's: a country whose region speaks Arabic, the profile
    // in Arabic (the kit's texts follow the profile's language where the region offers it).
    signIn("vitals@example.com", "0a1b-2c3d-4e5f", [&](UserProfile& profile) {
      profile.setCountry(std::string(rightToLeft ? "SA" : "US"));
      profile.setLocale(rightToLeft ? "ar" : "en-US");
    });
    selectCountry(rightToLeft ? "SA" : "US");
    app().settle();
    auto row = cell(ViewType::bpAndEKG);
    row->setFrame(platform::ui::Rect(0, 0, width, 256));
    row->configure(recording("with-bp", 0, true));
    row->setStaticTexts();
    row->layoutIfNeeded();
    const auto& card = *row->borderView;
    const auto in = [&](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), &card);
    };
    // Every text of the card is whole, and the result stands clear of its title.
    for (const auto& label :
         {row->ekgReadingTypeTitleLabel, row->ekgTypeLabel, row->bloodPressureTypeLabel,
          row->bpTypeTitleLabel, row->systolicValueTitleLabel, row->diastolicValueTitleLabel}) {
      EXPECT_FALSE(label->textIsCut()) << label->text();
    }
    // A translation longer than the English takes the room its text needs: the result's
    // title and the pulse's unit are drawn at their own sizes.
    for (const auto& label : {row->ekgReadingTypeTitleLabel, row->bpmPulseUnitLabel})
      EXPECT_EQ(drawnSize(*label), label->font().pointSize()) << label->text();
    std::vector<double> tagSizes;
    for (const auto& tag : {row->symptomButton, row->activityButton, row->dietButton,
                            row->otherButton, row->noteButton})
      tagSizes.push_back(drawnSize(*tag->titleLabel()));
    const auto titleText = in(row->ekgReadingTypeTitleLabel);
    const auto resultText = in(row->ekgTypeLabel);
    EXPECT_GE(
        rightToLeft ? titleText.minX() - resultText.maxX() : resultText.minX() - titleText.maxX(),
        8)
        << "a gap between the title and the result";
    // Each value is read with its unit: the unit's text follows the value's a small gap after it
    // (to its left in Arabic), however narrow the value is against its label.
    const auto drawnText = [&](const std::shared_ptr<platform::ui::Label>& label) {
      return label->convertRectTo(label->drawnTextRect(), &card);
    };
    for (const auto& [value, unit] :
         {std::pair{row->pulseValueLabel, row->bpmPulseUnitLabel},
          std::pair{row->systolicValueLabel, row->systolicUnitLabel},
          std::pair{row->diastolicValueLabel, row->diastolicUnitLabel}}) {
      const auto v = drawnText(value), u = drawnText(unit);
      const double gap = rightToLeft ? v.minX() - u.maxX() : u.minX() - v.maxX();
      EXPECT_GE(gap, 2) << value->text() << " " << unit->text();
      EXPECT_LE(gap, 8) << value->text() << " " << unit->text();
      EXPECT_FALSE(value->textIsCut()) << value->text();
    }
    // The two results read as one column, each clear of its title.
    {
      const auto ecg = drawnText(row->ekgTypeLabel), bp = drawnText(row->bloodPressureTypeLabel);
      EXPECT_NEAR(rightToLeft ? ecg.maxX() : ecg.minX(), rightToLeft ? bp.maxX() : bp.minX(), 0.5)
          << row->ekgTypeLabel->text() << " under " << row->bloodPressureTypeLabel->text();
      const auto bpTitle = drawnText(row->bpTypeTitleLabel);
      EXPECT_GE(rightToLeft ? bpTitle.minX() - bp.maxX() : bp.minX() - bpTitle.maxX(), 8);
    }
    EXPECT_NEAR(rightToLeft ? in(row->bpmPulseUnitLabel).minX()
                            : card.bounds().size.width - in(row->bpmPulseUnitLabel).maxX(),
                12, 0.5)
        << "the pulse stays at the card's trailing side";
    // The Arabic card speaks Arabic: its titles are the Arabic texts, not the English ones.
    const std::string favorite = row->favoriteButton->currentTitle();
    const std::string systolic = row->systolicValueTitleLabel->text();
    const std::string note = row->noteButton->currentTitle();
    const std::string normalResult = row->ekgTypeLabel->text();
    if (rightToLeft && width < 400)
      picture(*row, "ecg-row-ar");
    // The longest result stands whole between its title and the pulse.
    auto afib = recording("with-bp", 0, true);
    EKGEvaluation possibleAfib;
    possibleAfib.setPaiResult("afib");
    possibleAfib.setAverageHeartRate(96.5f);
    afib.setEvaluationResult(possibleAfib);
    row->configure(afib);
    row->setStaticTexts();
    row->layoutIfNeeded();
    EXPECT_FALSE(row->ekgTypeLabel->textIsCut()) << row->ekgTypeLabel->text();
    {
      const auto result = drawnText(row->ekgTypeLabel), pulse = drawnText(row->pulseValueLabel);
      const auto title = drawnText(row->ekgReadingTypeTitleLabel);
      EXPECT_GE(rightToLeft ? result.minX() - pulse.maxX() : pulse.minX() - result.maxX(), 8);
      EXPECT_GE(rightToLeft ? title.minX() - result.maxX() : result.minX() - title.maxX(), 8);
    }
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    RegionSettingsManager::shared().setAppLanguage("en-US");
    if (rightToLeft) {
      EXPECT_EQ(normalResult, "طبيعي") << "the kit's result in Arabic";
      EXPECT_NE(favorite, localized("ekg_filter_options_item_1_type"));
      EXPECT_NE(systolic, localized("def_systolic"));
      EXPECT_EQ(note.find("Note"), std::string::npos) << note;
    }
    return std::pair{
        card.bounds().size.width,
        Place{in(row->dateLabel), in(row->favoriteButton), in(row->analysisReportButton),
              in(row->systolicValueTitleLabel), in(row->diastolicValueTitleLabel),
              in(row->symptomButton), in(row->noteButton), in(row->emailButton), tagSizes}};
  };
  for (double width : {375.0, 768.0}) {
    SCOPED_TRACE(width);
    const auto [cardWidth, ltr] = placesAt(false, width);
    const auto [mirroredWidth, rtl] = placesAt(true, width);
    ASSERT_EQ(cardWidth, mirroredWidth);
    const auto mirrored = [w = cardWidth](const platform::ui::Rect& r) {
      return platform::ui::Rect(w - r.maxX(), r.minY(), r.width(), r.height());
    };
    EXPECT_EQ(rtl.date, mirrored(ltr.date)) << "the date at the right";
    EXPECT_EQ(rtl.star, mirrored(ltr.star)) << "the star at the left";
    // The report link is as wide as its title, which is longer or shorter in Arabic: it keeps
    // its margin from the right.
    EXPECT_EQ(cardWidth - rtl.report.maxX(), ltr.report.minX()) << "the report link at the right";
    EXPECT_EQ(rtl.systolic, mirrored(ltr.systolic));
    EXPECT_EQ(rtl.diastolic, mirrored(ltr.diastolic));
    EXPECT_GT(rtl.systolic.minX(), rtl.diastolic.maxX());
    EXPECT_NEAR(cardWidth - rtl.symptoms.maxX(), ltr.symptoms.minX(), 0.5)
        << "the tags from the right";
    // The tags share the row by the widths their titles ask: the Arabic titles, one of them far
    // longer than its English, read in one size, none smaller than the card's smallest text (the
    // pulse's unit).
    for (const auto& sizes : {ltr.tagSizes, rtl.tagSizes})
      for (double size : sizes) {
        EXPECT_EQ(size, sizes.front());
        EXPECT_GE(size, 11);
      }
    EXPECT_GT(rtl.symptoms.minX(), rtl.note.maxX()) << "the tags from the right";
    EXPECT_EQ(rtl.email, mirrored(ltr.email)) << "the e-mail button at the left";
    EXPECT_NEAR(cardWidth - rtl.date.maxX(), 12, 0.5);
  }
}

// The card's strip is drawn at a lowered gain so that no R wave is cut: the card says so. Under
// the strip's trailing end, beside the e-mail button (at the left in Arabic), a label names the
// speed and gain its trace view is drawn at, clear of the trace and of the buttons in that row.
TEST_F(HistoryEKGAndBPCellTest, TheStripNamesTheGainItIsDrawnAt) {
  pairReading("with-bp", "");
  const auto blue = *platform::graphics::Color::fromHex("#0168B5");
  struct Case {
    ViewType type;
    bool rightToLeft;
    const char* text;
  };
  // 40 points of strip with blood pressure; the rest of the card's height without.
  const Case cases[] = {{ViewType::bpAndEKG, false, "25mm/s  2.2mm/mV"},
                        {ViewType::ekg, false, nullptr},
                        {ViewType::bpAndEKG, true, "25mm/s  2.2mm/mV"},
                        {ViewType::ekg, true, nullptr}};
  std::map<int, platform::ui::Rect> leftToRight;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.rightToLeft ? " ar" : " en"));
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::unspecified);
    auto row = cell(c.type);
    row->setFrame(platform::ui::Rect(0, 0, 375, 256));
    row->configure(recording("with-bp", 0, true));
    row->setStaticTexts();
    row->layoutIfNeeded();
    const auto strip = std::dynamic_pointer_cast<EKGFileView>(row->ekgGraphView->subviews().back());
    ASSERT_TRUE(strip && !strip->subviews().empty());
    const auto trace = std::dynamic_pointer_cast<ritmova::KVQEcgFileView>(strip->subviews().back());
    ASSERT_TRUE(trace);
    EXPECT_LT(trace->yScale(), 100) << "drawn below 10 mm/mV to keep the peaks whole";
    // The card's shown label that names a gain.
    std::shared_ptr<platform::ui::Label> scale;
    std::function<void(const platform::ui::View&)> find = [&](const platform::ui::View& view) {
      for (const auto& sub : view.subviews()) {
        auto label = std::dynamic_pointer_cast<platform::ui::Label>(sub);
        if (label && !label->isHidden() && label->text().find("mm/mV") != std::string::npos)
          scale = label;
        if (!sub->isHidden())
          find(*sub);
      }
    };
    find(*row->borderView);
    ASSERT_TRUE(scale) << "the card names the gain its strip is drawn at";
    EXPECT_EQ(scale->text(), ritmova::scaleLabelText(*trace));
    if (c.text) {
      EXPECT_EQ(scale->text(), c.text);
    }
    EXPECT_FALSE(scale->textIsCut()) << scale->text();

    const auto& card = *row->borderView;
    const auto in = [&](const platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), &card);
    };
    const auto label = in(*scale), email = in(*row->emailButton);
    const auto shownStrip = in(*row->ekgGraphView), report = in(*row->analysisReportButton);
    EXPECT_GE(label.minY(), shownStrip.maxY()) << "under the strip";
    EXPECT_LE(label.minY() - shownStrip.maxY(), 12) << "just under it";
    EXPECT_TRUE(label.intersection(email).isEmpty()) << "clear of the e-mail button";
    EXPECT_TRUE(label.intersection(report).isEmpty()) << "clear of the report link";
    if (c.rightToLeft) {
      EXPECT_GE(label.minX(), email.maxX()) << "the e-mail button at its left";
      EXPECT_EQ(label, platform::ui::Rect(
                           card.bounds().size.width - leftToRight[int(c.type)].maxX(),
                           leftToRight[int(c.type)].minY(), leftToRight[int(c.type)].width(),
                           leftToRight[int(c.type)].height()))
          << "mirrored";
    } else {
      EXPECT_LE(label.maxX(), email.minX()) << "the e-mail button at its right";
      leftToRight[int(c.type)] = label;
    }

    // As drawn: the label's letters show, and no trace pixel lies under them.
    auto image = platform::ui::snapshotImage(*row, 2);
    ASSERT_TRUE(image) << image.error().description();
    const auto box = scale->convertRectTo(scale->bounds(), row.get());
    int letters = 0, tracePixels = 0;
    for (int y = int(box.minY() * 2); y < int(box.maxY() * 2); ++y)
      for (int x = int(box.minX() * 2); x < int(box.maxX() * 2); ++x) {
        const auto p = image->pixel(x, y);
        if (!p)
          continue;
        letters += p->red < 200 && p->green < 200;
        tracePixels += std::abs(p->red - blue.red * 255) <= 40 &&
                       std::abs(p->green - blue.green * 255) <= 40 &&
                       std::abs(p->blue - blue.blue * 255) <= 40;
      }
    EXPECT_GT(letters, 20) << "the scale is drawn";
    EXPECT_EQ(tracePixels, 0) << "no trace under the scale";
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

TEST_F(HistoryEKGAndBPCellTest, ActionsRecordTheirAnalyticsThenReachTheirReceivers) {
  pairReading("rec", "");
  auto row = cell(ViewType::bpAndEKG);
  row->configure(recording("rec"));
  int graphs = 0, notes = 0;
  row->graphButtonActionHandler = [&] { ++graphs; };
  row->noteButtonActionHandler = [&] { ++notes; };
  std::optional<bool> played;
  row->playVoiceNoteHandler = [&](bool play, const std::string&, const std::string&) {
    played = play;
  };
  std::optional<int64_t> device;
  row->deviceModelPressIcon = [&](const BloodPressure& r) { device = r.systolic(); };

  struct Case {
    void (HistoryEKGAndBPCell::*action)();
    const char* analytics;
    const char* call;
  };
  const std::vector<Case> cases = {
      {&HistoryEKGAndBPCell::symptomAction, "HISTORY_EKG_SYMPTOMS_ACTION", "options 0 rec"},
      {&HistoryEKGAndBPCell::activityAction, "HISTORY_EKG_ACTIVITIES_ACTION", "options 1 rec"},
      {&HistoryEKGAndBPCell::dietAction, "HISTORY_EKG_DIET_ACTION", "options 2 rec"},
      {&HistoryEKGAndBPCell::otherAction, "HISTORY_EKG_OTHER_ACTION", "options 4 rec"},
      {&HistoryEKGAndBPCell::analysisReportDetailButtonAction, "HISTORY_EKG_ANALYSIS_REPORT_ACTION",
       "report rec"},
      {&HistoryEKGAndBPCell::emailButtonAction, "HISTORY_EKG_EMAIL_ACTION", "pdf rec with reading"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.analytics);
    actions_.clear();
    receiver_->calls.clear();
    ((*row).*c.action)();
    EXPECT_EQ(actions_,
              std::vector<std::string>{std::string(c.analytics) + " @HISTORY_BP_EKG_SCREEN"});
    EXPECT_EQ(receiver_->calls, std::vector<std::string>{c.call});
  }
  row->graphButtonAction();
  row->noteButtonAction();
  row->actionPlayVoiceNote();
  EXPECT_EQ(graphs, 1);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(played, true);
  // The device icon: hidden after configure, so nothing; shown, the reading.
  row->didPressDeviceModelIcon();
  EXPECT_FALSE(device);
  row->modelIconButton->setHidden(false);
  row->viewType = ViewType::ekg;
  actions_.clear();
  row->didPressDeviceModelIcon();
  EXPECT_EQ(device, 142);
  EXPECT_EQ(actions_.back(), "HISTORY_BP_DEVICE_ICON_TAP_ACTION @HISTORY_BP_EKG_SCREEN");
  // Without a receiver the analytics action is still recorded.
  receiver_.reset();
  actions_.clear();
  row->symptomAction();
  EXPECT_EQ(actions_, std::vector<std::string>{"HISTORY_EKG_SYMPTOMS_ACTION @HISTORY_EKG_SCREEN"});
}

TEST_F(HistoryEKGAndBPCellTest, TheStarIsStoredOrLeftAsItWas) {
  // Not stored: the write has nothing to change; the star keeps its look, no analytics.
  auto row = cell(ViewType::ekg);
  row->configure(recording("unsaved"));
  row->actionToggleFavourite();
  EXPECT_FALSE(row->favoriteButton->isSelected());
  EXPECT_TRUE(actions_.empty());

  EKGRecord saved = recording("saved");
  store(saved);
  row->configure(saved);
  row->actionToggleFavourite();
  EXPECT_TRUE(row->favoriteButton->isSelected());
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  EXPECT_TRUE((*database)->object<EKGRecord>(platform::Value("saved"))->starredByUser());
  row->actionToggleFavourite();
  EXPECT_FALSE(row->favoriteButton->isSelected());
  EXPECT_FALSE((*database)->object<EKGRecord>(platform::Value("saved"))->starredByUser());
  EXPECT_EQ(actions_,
            (std::vector<std::string>{"HISTORY_EKG_FAVORITE_YES_ACTION @HISTORY_EKG_SCREEN",
                                      "HISTORY_EKG_FAVORITE_NO_ACTION @HISTORY_EKG_SCREEN"}));
}

}  // namespace
}  // namespace apptest::historyekgandbpcelltest
