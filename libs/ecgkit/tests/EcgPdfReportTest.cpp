// The ECG report: configuration and metadata, the checks and their errors, the pages drawn (rows,
// calibration pulses, labels, inversion, scales, leads that end early) read from a recording
// sink, and written files read back with poppler-utils (pages, paper, texts, grid pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "EcgPdfTestSupport.h"
#include "interface/KVQError.h"
#include "pdf/KVQPDFConfig.h"
#include "pdf/KVQPDFReport.h"
#include "pdf/VXQPDFFooter.h"
#include "pdf/VXQPDFHeader.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "recording/ECGFile.h"

using namespace ritmova;
using namespace ritmova::testing::pdf;
using platform::graphics::DrawingOperation;

namespace {

// One millimetre is 72 / 25.4, about 2.835 points. Expected positions are written in millimetres
// of paper and multiplied by this.
const double mm = kPdfPointsPerMillimetre;

// Offers two ways in: config feeds the whole path to a written PDF, while draw goes straight to
// the page code and keeps the drawing operations in memory.
class EcgPdfReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<platform::ui::AppHarness>();
    dir = platform::files::makeTemporaryDirectory("ecg-pdf");
  }
  void TearDown() override {
    // The harness is taken down before the folder with the recordings is deleted.
    harness.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::shared_ptr<KVQPDFConfig> config(
      const RecordingSpec& spec,
      std::shared_ptr<KVQEcgEvaluation> evaluation =
          std::make_shared<KVQEcgEvaluation>("1", "normal", 71.6, false)) {
    return KVQPDFConfig::create(record(dir, spec, std::move(evaluation)));
  }
  // Draws the configuration's recording into a recording sink.
  RecordingPageSink draw(const RecordingSpec& spec,
                         int64_t xScale = 100,
                         int64_t yScale = 100,
                         bool inverted = false,
                         std::string paper = "Letter") {
    // Every call writes the same file name, so after several calls the folder holds only the last
    // recording. The test that reads beats back from draw.jkw depends on this.
    const std::string path = (dir / "draw.jkw").string();
    writeRecording(path, spec);
    RecordingPageSink sink;
    auto parameters = ReportParameters::createWithDateRecorded(
        "date", "Normal", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, 72, "U", 1, paper, std::nullopt);
    platform::Error error;
    // A failed export is reported but does not stop the helper, which still returns the sink.
    // Tests that index into pages should therefore assert the page count first.
    EXPECT_TRUE(
        PDF6LeadReport().exportPdf(sink, path, xScale, yScale, inverted, parameters, &error))
        << error.code();
    return sink;
  }
  // Gives the number of path elements of each trace on a page, in drawing order. Since one element
  // stands for one sample, the numbers can be added up against the recording's length.
  static std::vector<int> samplesPerTrace(const RecordingPageSink& sink, size_t page) {
    std::vector<int> out;
    for (const auto& t : sink.traces(page))
      out.push_back(t.pathElements);
    return out;
  }
  // The grid is 200 mm wide and centred. On Letter paper that is (612 - 566.93) / 2, about 22.5
  // points from the left edge.
  static double gridLeft(const RecordingPageSink& sink) { return (sink.size.width - 200 * mm) / 2; }

  std::unique_ptr<platform::ui::AppHarness> harness;
  fs::path dir;
};

// --- Configuration and metadata ---

TEST_F(EcgPdfReportTest, ConfigurationStartsFromTheRecordingAndCopiesEveryValue) {
  EXPECT_EQ(KVQPDFConfig::create(nullptr), nullptr);
  // An empty UUID is refused like a missing recording. The default file name is built from the
  // UUID, as the check on fileName below shows.
  EXPECT_EQ(KVQPDFConfig::create(std::make_shared<KVQEcgRecord>("", "a", "b")), nullptr);

  auto c = config({});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->xScale(), 100);
  EXPECT_EQ(c->yScale(), 100);
  EXPECT_EQ(c->filterType(), 1);
  EXPECT_FALSE(c->paperSize());
  EXPECT_FALSE(c->metadata());
  EXPECT_EQ(c->fileName(), "ecg-5B1E6A2C-0D4F-4E55-9A0B-3C2D1E0F9A8B.pdf");

  // Every setter gets a value other than its default, so a field forgotten in copy() would show up
  // as the default.
  KVQPDFMetadata m;
  m.patientFirstName = "Mara";
  m.notes = "after run";
  c->setMetadata(m);
  c->setFilterType(2);
  c->setXScale(200);
  c->setYScale(50);
  c->setPaperSize(KVQPaperSizeA4);
  c->setFileName("mine.pdf");
  c->setLogoName("AppLogo");
  auto copy = c->copy();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->metadata(), c->metadata());
  EXPECT_EQ(copy->filterType(), 2);
  EXPECT_EQ(copy->xScale(), 200);
  EXPECT_EQ(copy->yScale(), 50);
  EXPECT_EQ(copy->paperSize(), "A4");
  EXPECT_EQ(copy->fileName(), "mine.pdf");
  EXPECT_EQ(copy->logoName(), "AppLogo");
  EXPECT_EQ(copy->ecgRecord()->uuid(), c->ecgRecord()->uuid());

  // The configuration keeps its own copy of the recording.
  c->ecgRecord()->setUuid("");
  // Copying applies the same check as creating, so a configuration whose recording has lost its
  // UUID yields null and not a broken copy.
  EXPECT_EQ(c->copy(), nullptr);
}

TEST_F(EcgPdfReportTest, MetadataEqualityCountsAbsentAsEmptyAndHashesAlike) {
  KVQPDFMetadata a, b;
  a.patientFirstName = b.patientFirstName = "Mara";
  a.patientLastName = b.patientLastName = "Ellison";
  a.patientDateOfBirth = b.patientDateOfBirth = "07/22/1989";
  a.patientAge = b.patientAge = "36";
  a.tags = b.tags = "run";
  a.notes = b.notes = "note";
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  b.notes = "other";
  EXPECT_FALSE(a == b);
  // One has no tags and the other an empty string. They compare equal, so their hashes must match
  // too, or equal values could land in different buckets of a hash table.
  KVQPDFMetadata empty, blank;
  blank.tags = "";
  EXPECT_EQ(empty, blank);
  EXPECT_EQ(empty.hash(), blank.hash());
}

// --- Checks and errors ---

TEST_F(EcgPdfReportTest, ChecksFailInOrderWithTheirErrors) {
  // Each case spoils one thing in an otherwise valid configuration, so the error it gets can be
  // put down to that one change.
  const RecordingSpec spec;
  auto full = config(spec);
  auto emptyFile = (dir / "empty.jkw").string();
  {
    // A file with a header and no samples opens normally and fails only at the later check for an
    // empty recording. The block closes the writer before the file is used.
    zq::JKWWriter writer(emptyFile);
    writer.WriteHeader("", "", "", "", "", "", "", 0, zq::SampleRate::Hz300,
                       zq::MainsFrequency::Hz50);
    writer.Close();
  }
  // Written as a valid recording first and then stripped of its sample rate. It exists and has
  // samples, yet it must be reported as one that can't be opened.
  auto rateless = (dir / "rateless.jkw").string();
  writeRecording(rateless, spec);
  clearSampleRate(rateless);

  struct Case {
    const char* name;
    // A function and not a finished object, since the loop builds each configuration twice, once
    // for each way of calling the report.
    std::function<std::shared_ptr<KVQPDFConfig>()> make;
    int64_t code;
    std::optional<std::string> title;
    std::optional<std::string> message;
  };
  // The change is captured by value because the returned function outlives this call and its
  // parameter. The valid configuration can be held by reference, as it lives until the test ends.
  auto with = [&](std::function<void(KVQPDFConfig&)> change) {
    return [&full, change] {
      auto c = full->copy();
      change(*c);
      return c;
    };
  };
  // Changes a copy of the recording and puts it back through the setter, so the valid
  // configuration's own recording stays as it was for the cases that follow.
  auto recordWith = [&](std::function<void(KVQEcgRecord&)> change) {
    return with([change](KVQPDFConfig& c) {
      auto r = c.ecgRecord()->copy();
      change(*r);
      c.setEcgRecord(r);
    });
  };
  const std::string missing = "The mandatory property is missing.";
  const std::vector<Case> cases = {
      {"no configuration", [] { return nullptr; }, 1, "KVQEcgRecord is required", std::nullopt},
      {"no recording", with([](KVQPDFConfig& c) { c.setEcgRecord(nullptr); }), 1,
       "KVQEcgRecord is required", std::nullopt},
      {"no recording time",
       [&] {
         // Built from its parts instead of copied, since a copy would bring its recording time
         // along. The configuration and path are filled in so that the time is what is missing.
         auto r = KVQEcgRecord::create("U1", 1000, full->ecgRecord()->config(), nullptr,
                                       std::nullopt, std::nullopt);
         r->setEnhancedPath(full->ecgRecord()->enhancedPath());
         return KVQPDFConfig::create(r);
       },
       2, missing, "The recordedAt property was not found"},
      {"no recording configuration", recordWith([](KVQEcgRecord& r) { r.setConfig(nullptr); }), 2,
       missing, "The ecg.config property was not found"},
      {"no enhanced file", recordWith([](KVQEcgRecord& r) { r.setEnhancedPath(""); }), 2, missing,
       "The ECG's jkwPath was not found"},
      {"no original file for the standard filter", with([](KVQPDFConfig& c) {
         // Filter 2 reads the original file, so an empty original path must fail even though the
         // enhanced file is still there.
         c.setFilterType(2);
         auto r = c.ecgRecord()->copy();
         r->setOriginalPath("");
         c.setEcgRecord(r);
       }),
       2, missing, "The ECG's jkwPath was not found"},
      {"file name with a folder", with([](KVQPDFConfig& c) { c.setFileName("../x.pdf"); }), 2,
       missing, "The fileName property is not a file name"},
      {"file name of dots", with([](KVQPDFConfig& c) { c.setFileName(".."); }), 2, missing,
       "The fileName property is not a file name"},
      {"unopenable file",
       recordWith([](KVQEcgRecord& r) { r.setEnhancedPath("/nonexistent/ecg.jkw"); }), 3,
       "The ECG file can't be opened",
       "The ECG file at path: /nonexistent/ecg.jkw can't be opened"},
      {"file without a sample rate",
       recordWith([&](KVQEcgRecord& r) { r.setEnhancedPath(rateless); }), 3,
       "The ECG file can't be opened", "The ECG file at path: " + rateless + " can't be opened"},
      {"empty recording", recordWith([&](KVQEcgRecord& r) { r.setEnhancedPath(emptyFile); }), 4,
       "The ECG file is empty.", "The ECG recordig has 0 samples"},
      {"filter that fits no file", with([](KVQPDFConfig& c) {
         // Both paths lead to an existing recording here, so the refusal can only come from the
         // filter number.
         c.setFilterType(3);
         auto r = c.ecgRecord()->copy();
         r->setOriginalPath(r->enhancedPath());
         c.setEcgRecord(r);
       }),
       2, missing, "The ECG recording doesn't fit the filterType"},
      {"no paper speed", with([](KVQPDFConfig& c) { c.setXScale(0); }), 0, "Something went wrong.",
       "There was an error creating the EKG PDF. Please try again later or contact Ritmova "
       "support."},
      {"negative gain", with([](KVQPDFConfig& c) { c.setYScale(-100); }), 0,
       "Something went wrong.",
       "There was an error creating the EKG PDF. Please try again later or contact Ritmova "
       "support."},
  };
  for (const auto& c : cases) {
    platform::Error error;
    EXPECT_FALSE(KVQPDFReport::pdfPathForConfig(c.make(), &error)) << c.name;
    EXPECT_EQ(error.domain(), "KVQErrorDomainPDF") << c.name;
    EXPECT_EQ(error.code(), c.code) << c.name;
    EXPECT_EQ(KVQError::localizedTitle(error), c.title) << c.name;
    EXPECT_EQ(KVQError::localizedMessage(error), c.message) << c.name;
    // The error pointer is optional. Calling without it must fail in the same way and not write
    // through null.
    EXPECT_FALSE(KVQPDFReport::pdfPathForConfig(c.make())) << c.name;
  }
}

TEST_F(EcgPdfReportTest, AFileThatCannotBeWrittenFailsAndLeavesNothing) {
  // The recording and scales are good, so the export gets as far as opening its output, which
  // fails because the parent folder does not exist.
  const std::string jkw = (dir / "r.jkw").string();
  writeRecording(jkw, {});
  auto parameters = ReportParameters::createWithDateRecorded(
      "d", "Normal", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
      std::nullopt, 70, "U", 1, std::nullopt, std::nullopt);
  const std::string out = (dir / "missing-folder" / "r.pdf").string();
  platform::Error error;
  EXPECT_FALSE(PDF6LeadReport().exportPdfWithPath(out, jkw, 100, 100, false, parameters, &error));
  EXPECT_EQ(error.code(), 0);
  EXPECT_EQ(KVQError::localizedTitle(error), "Something went wrong.");
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(EcgPdfReportTest, WritesIntoTheTemporaryFolderAndReplacesAnEarlierFile) {
  auto c = config({});
  const fs::path expected = platform::Sandbox::tmp() / *c->fileName();
  {
    // The block closes the stream, so the old text is on disk before the report is written over
    // it.
    std::ofstream old(expected);
    old << "old report";
  }
  auto path = KVQPDFReport::pdfPathForConfig(c);
  ASSERT_TRUE(path);
  EXPECT_EQ(fs::path(*path), expected);
  EXPECT_EQ(pdfInfo(*path).pages, 1);
  // The first five bytes are the PDF signature. They prove that the old text was replaced and not
  // kept in front of the new report.
  EXPECT_EQ(run("head -c 5 " + shellQuoted(*path)), "%PDF-");
}

// --- Pages drawn ---

TEST_F(EcgPdfReportTest, SingleLeadRowsFollowThePulseAndFillLaterPages) {
  // A row is 200 mm, which is 8 s at 25 mm/s or 2400 frames at 300 Hz. The pulse takes 12.5 mm of
  // the first row, that is 0.5 s or 150 frames, leaving 2250. The four rows add up to the 9000
  // frames of 30 s.
  auto thirty = draw({.seconds = 30});
  ASSERT_EQ(thirty.pages.size(), 1u);
  EXPECT_EQ(thirty.size, platform::graphics::Size(612, 792));
  EXPECT_EQ(samplesPerTrace(thirty, 0), (std::vector<int>{2250, 2400, 2400, 1950}));
  const auto pulses = thirty.strokesOfWidth(0, 1.5);
  ASSERT_EQ(pulses.size(), 1u);
  // The first row starts where the 12.5 mm pulse ends; the others at the grid's left edge.
  const auto traces = thirty.traces(0);
  EXPECT_NEAR(traces[0].bounds.minX() + 0.2, gridLeft(thirty) + 12.5 * mm, 0.05);
  EXPECT_NEAR(traces[1].bounds.minX() + 0.2, gridLeft(thirty), 0.05);

  // 60 s are 18000 frames. The first page holds 2250 + 3 * 2400 = 9450, and the remaining 8550
  // fill three rows of the second page and 1350 frames of the fourth.
  auto sixty = draw({.seconds = 60});
  ASSERT_EQ(sixty.pages.size(), 2u);
  EXPECT_EQ(samplesPerTrace(sixty, 1), (std::vector<int>{2400, 2400, 2400, 1350}));
  // The calibration pulse belongs to the start of the recording, so later pages begin their traces
  // at the grid's edge.
  EXPECT_TRUE(sixty.strokesOfWidth(1, 1.5).empty());
}

TEST_F(EcgPdfReportTest, SixLeadPagesStartWithPulsesThenLabelsFiveMillimetresIn) {
  // With six leads a page holds one row for each lead, all covering the same time. The four rows
  // that filled one page for a single lead therefore become four pages.
  auto sink = draw({.seconds = 30, .sixLeads = true});
  ASSERT_EQ(sink.pages.size(), 4u);
  const std::vector<int> counts[] = {std::vector<int>(6, 2250), std::vector<int>(6, 2400),
                                     std::vector<int>(6, 2400), std::vector<int>(6, 1950)};
  for (size_t page = 0; page < 4; ++page)
    EXPECT_EQ(samplesPerTrace(sink, page), counts[page]) << page;
  EXPECT_EQ(sink.strokesOfWidth(0, 1.5).size(), 6u);
  EXPECT_TRUE(sink.strokesOfWidth(1, 1.5).empty());

  // Collects lead labels in drawing order. Header and footer texts on the same page are dropped by
  // keeping only exact lead names.
  auto labelsX = [&](size_t page) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& t : sink.texts(page))
      if (std::find(LeadNames.begin(), LeadNames.end(), t.text) != LeadNames.end())
        out.emplace_back(t.text, t.bounds.minX());
    return out;
  };
  const auto first = labelsX(0), second = labelsX(1);
  // Asserted before the loop, which would otherwise index past the end if a label were missing.
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(second.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(first[i].first, LeadNames[i]);
    // On the first page the label stands where the pulse ends; without a pulse it moves to 5 mm
    // from the grid's edge.
    EXPECT_NEAR(first[i].second, gridLeft(sink) + 12.5 * mm, 0.5);
    EXPECT_NEAR(second[i].second, gridLeft(sink) + 5 * mm, 0.5);
    EXPECT_NEAR(sink.traces(1)[i].bounds.minX() + 0.2, gridLeft(sink), 0.05);
  }
}

TEST_F(EcgPdfReportTest, FiveMinutesOfSixLeadsAt600HzTakeThirtyEightPages) {
  // At 600 Hz a row takes 4800 frames and the first one 4500. Of 180000 frames 175500 remain,
  // which is 36 full pages and 2700 frames more, so 1 + 36 + 1 = 38 pages.
  auto sink = draw({.seconds = 300, .hz = 600, .sixLeads = true});
  ASSERT_EQ(sink.pages.size(), 38u);
  EXPECT_EQ(samplesPerTrace(sink, 0), std::vector<int>(6, 4500));
  EXPECT_EQ(samplesPerTrace(sink, 20), std::vector<int>(6, 4800));
  EXPECT_EQ(samplesPerTrace(sink, 37), std::vector<int>(6, 2700));
}

TEST_F(EcgPdfReportTest, InversionMirrorsOneLeadAndNeverSixLeads) {
  // The second row is compared because it has no pulse in front of it. A 10 s recording reaches it
  // with 3000 - 2250 = 750 frames.
  auto upright = draw({.seconds = 10}, 100, 100, false);
  auto inverted = draw({.seconds = 10}, 100, 100, true);
  const auto up = upright.traces(0)[1].bounds, down = inverted.traces(0)[1].bounds;
  // If one trace mirrors the other, the top of the first and the bottom of the second lie equally
  // far from the baseline, so their mean is the baseline. The other two edges must give the same
  // value.
  const double baseline = (up.minY() + down.maxY()) / 2;
  EXPECT_NEAR((up.maxY() + down.minY()) / 2, baseline, 0.01);
  // Page coordinates grow downwards, so the smaller y is the higher peak. This check is needed
  // because a trace symmetric about its baseline would pass the mirror test even if nothing were
  // inverted.
  EXPECT_GT(baseline - up.minY(), 2 * (up.maxY() - baseline));  // R waves point up when upright
  // The pulse stays as it was.
  EXPECT_EQ(upright.strokesOfWidth(0, 1.5)[0].bounds, inverted.strokesOfWidth(0, 1.5)[0].bounds);

  // Inversion is asked for here as well, but with six leads the flag must have no effect, so the
  // bounds have to be identical.
  auto six = draw({.seconds = 10, .sixLeads = true}, 100, 100, false);
  auto sixInverted = draw({.seconds = 10, .sixLeads = true}, 100, 100, true);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(six.traces(0)[i].bounds, sixInverted.traces(0)[i].bounds);
}

TEST_F(EcgPdfReportTest, DoublePaperSpeedHalvesTheRowsAndKeepsTicksOnBeats) {
  auto sink = draw({.seconds = 30}, 200);
  // 4 s rows at 50 mm/s; the pulse (17.5 mm) takes 105 frames.
  EXPECT_EQ(samplesPerTrace(sink, 0), (std::vector<int>{1095, 1200, 1200, 1200}));
  // The first page takes 1095 + 3 * 1200 = 4695 frames. The other 4305 fit into the four rows of a
  // second page.
  EXPECT_EQ(sink.pages.size(), 2u);
  const auto pulse = sink.strokesOfWidth(0, 1.5)[0].bounds;
  // From 2.5 mm to the end at 17.5 mm, the flat top 10 mm of it.
  EXPECT_NEAR(pulse.size.width, 15 * mm, 0.05);

  // Reads the beats from the file that draw has just written, so the ticks are checked against the
  // recording and not against numbers copied into the test.
  ECGFile file;
  ASSERT_TRUE(file.open((dir / "draw.jkw").string()));
  std::vector<uint32_t> beats;
  for (uint32_t i = 0; i < file.getNumberOfBeats(); ++i)
    beats.push_back(file.getBeatSample(i));
  const auto ticks = sink.strokesOfWidth(0, 1);
  // All ticks of a row are one stroke, so there are four strokes for four rows. The left and right
  // ends of its bounds belong to the row's first and last beat.
  ASSERT_EQ(ticks.size(), 4u) << ticks.size();
  // One second is 25 mm at normal speed and holds 300 samples; the factor 2 is the doubled paper
  // speed. That makes about 0.47 points for each sample.
  const double perSample = 25 * mm / 300 * 2;
  // Row 2 covers frames 1095 ... 2294 from the grid's left edge.
  auto inRow = [&](uint32_t from, uint32_t to) {
    std::vector<uint32_t> out;
    for (auto b : beats)
      if (b >= from && b < to)
        out.push_back(b);
    return out;
  };
  const auto row2 = inRow(1095, 2295);
  // An empty list would make front() and back() undefined, hence the assertion.
  ASSERT_FALSE(row2.empty());
  // Tick lines are 1 point wide and the bounds reach half of that beyond the centre on each side.
  // Adding 0.5 on the left and taking it off on the right gives the centres.
  EXPECT_NEAR(ticks[1].bounds.minX() + 0.5, gridLeft(sink) + perSample * (row2.front() - 1095),
              0.01);
  EXPECT_NEAR(ticks[1].bounds.maxX() - 0.5, gridLeft(sink) + perSample * (row2.back() - 1095),
              0.01);
}

TEST_F(EcgPdfReportTest, LeadsThatEndEarlyLeaveTheirRowsEmptyAndTheReportEnds) {
  // Lead I 30 s, leads II to aVF 12 s: the page where they end is cut there.
  auto sink = draw({.seconds = 30, .sixLeads = true, .otherLeadsSeconds = 12});
  // The page count is the same as when all six leads last 30 s, so the longest lead decides it.
  ASSERT_EQ(sink.pages.size(), 4u);
  EXPECT_EQ(samplesPerTrace(sink, 0), std::vector<int>(6, 2250));
  EXPECT_EQ(samplesPerTrace(sink, 1), std::vector<int>(6, 1350));
  // Lead I goes on alone; the other rows stay empty.
  for (size_t page = 2; page < 4; ++page) {
    EXPECT_EQ(samplesPerTrace(sink, page), (std::vector<int>{2400, 0, 0, 0, 0, 0})) << page;
    EXPECT_FALSE(sink.texts(page).empty()) << "header and footer stay";
  }
}

// --- Header and footer ---

TEST_F(EcgPdfReportTest, HeaderBuildsThePatientLineAndTheDetailsLine) {
  using T = std::optional<std::string>;
  struct Case {
    T first, last, dob, age, expected;
  };
  // The details that are easy to lose: a date of birth without an age leaves a space at the end,
  // an empty age counts as none, and an age alone gives no line at all.
  const Case cases[] = {
      {"Mara", "Ellison", "07/22/1989", "36", "Mara Ellison, 07/22/1989 (36)"},
      {"Mara", "Ellison", std::nullopt, std::nullopt, "Mara Ellison"},
      {std::nullopt, "Ellison", std::nullopt, std::nullopt, "Ellison"},
      {std::nullopt, std::nullopt, "07/22/1989", std::nullopt, "07/22/1989 "},
      {"Mara", std::nullopt, "07/22/1989", "", "Mara, 07/22/1989 "},
      {std::nullopt, std::nullopt, std::nullopt, "36", std::nullopt},
  };
  for (const auto& c : cases) {
    // Tags and notes are passed as empty strings and not as absent values. They must count as
    // absent, or the header would print labels with nothing behind them.
    VXQPDFHeader header(c.first, c.last, c.dob, c.age, "now", 72, 30000, "", "", std::nullopt,
                        std::nullopt, 50, 1, 100, 100, std::nullopt);
    EXPECT_EQ(header.patientText, c.expected) << c.expected.value_or("none");
    EXPECT_FALSE(header.tagsText);
    EXPECT_FALSE(header.notesText);
  }
  struct Scale {
    int64_t filter, mains, x, y;
    const char* line;
  };
  // Filter 0 prints as the standard filter, like 2. A scale of 75 has no label of its own and
  // falls back to the 100 percent text.
  const Scale scales[] = {
      {1, 50, 100, 100, "Enhanced Filter, Mains Frequency: 50Hz    Scale: 25mm/s, 10mm/mV"},
      {2, 60, 50, 200, "Standard Filter, Mains Frequency: 60Hz    Scale: 12.5mm/s, 20mm/mV"},
      {0, 50, 200, 50, "Standard Filter, Mains Frequency: 50Hz    Scale: 50mm/s, 5mm/mV"},
      {1, 50, 75, 75, "Enhanced Filter, Mains Frequency: 50Hz    Scale: 25mm/s, 10mm/mV"},
  };
  for (const auto& s : scales) {
    VXQPDFHeader header(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "now", 0, 0,
                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, s.mains, s.filter,
                        s.x, s.y, std::nullopt);
    EXPECT_EQ(header.recordingDetailsText, s.line);
    // A heart rate of 0 means no rate is known and prints as dashes.
    EXPECT_EQ(header.heartRateText, "--- BPM");
  }
  VXQPDFHeader bare(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "now", 0, 0,
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, 50, 1, 100, 100,
                    std::nullopt);
  VXQPDFHeader full("Mara", "Ellison", "07/22/1989", "36", "now", 72, 30000, "t", "n", "Normal",
                    "*d", 50, 1, 100, 100, std::nullopt);
  // The height must not depend on which fields are filled, so a report without patient data has
  // its grid in the same place as a complete one.
  EXPECT_EQ(bare.defaultHeight(), full.defaultHeight());
  EXPECT_TRUE(bare.logoImage) << "the kit's logo";
}

TEST_F(EcgPdfReportTest, FooterIdentifiesTheRecordingAndCountsPages) {
  VXQPDFFooter footer("KitRecorder 2.1", "U-1", std::nullopt);
  EXPECT_EQ(footer.identificationText(), "Generated by RitmovaKitLite. KitRecorder 2.1, UUID: U-1");
  EXPECT_FALSE(footer.disclaimerText());
  footer.updateWithCurrentPage(2, 4);
  EXPECT_EQ(footer.pageOfText(), "Page 2 of 4");
  // The text is passed without an asterisk; the footer adds it. A footer with a disclaimer is also
  // taller, so its height has to be asked of the footer that will be drawn.
  VXQPDFFooter withDisclaimer("r", "u",
                              "Lumetric evaluates the first 30 seconds of each recording.");
  EXPECT_EQ(withDisclaimer.disclaimerText(),
            "*Lumetric evaluates the first 30 seconds of each recording.");
  EXPECT_GT(withDisclaimer.defaultHeight(), footer.defaultHeight());
}

// --- Written files ---

std::string squeezed(std::string text) {
  // Text read back from a PDF is padded with varying runs of blanks to keep its columns. Line
  // breaks are left alone, so a phrase is still only found within one line.
  return std::regex_replace(text, std::regex("[ \t]+"), " ");
}

TEST_F(EcgPdfReportTest, WrittenReportPrintsPatientFindingDetailsAndPages) {
  // The evaluation's rate of 71.6 is expected as 71 BPM, so the fraction is cut off and not
  // rounded up to 72.
  auto c = config({.seconds = 30, .sixLeads = true, .recorderSoftware = "KitRecorder 2.1"});
  KVQPDFMetadata m;
  m.patientFirstName = "Mara";
  m.patientLastName = "Ellison";
  m.patientDateOfBirth = "07/22/1989";
  m.patientAge = "36";
  m.tags = "after run";
  m.notes = "felt dizzy";
  c->setMetadata(m);
  auto path = KVQPDFReport::pdfPathForConfig(c);
  ASSERT_TRUE(path);
  const auto info = pdfInfo(*path);
  EXPECT_EQ(info.pages, 4);
  EXPECT_NEAR(info.width, 612, 0.01);
  EXPECT_NEAR(info.height, 792, 0.01);
  const std::string page1 = squeezed(pdfText(*path, 1));
  for (const char* shown :
       {"Patient: Mara Ellison, 07/22/1989 (36)", "Heart Rate: 71 BPM", "Duration: 30s",
        "Tags: after run", "Notes: felt dizzy", "Lumetric: Normal", "*Lumetric is done on Lead I.",
        "Enhanced Filter, Mains Frequency: 50Hz Scale: 25mm/s, 10mm/mV",
        "Generated by RitmovaKitLite. KitRecorder 2.1, UUID: 5B1E6A2C-0D4F-4E55-9A0B-3C2D1E0F9A8B",
        "Page 1 of 4", "aVR"})
    EXPECT_NE(page1.find(shown), std::string::npos) << shown << "\n" << page1;
  // Recorded in the recording's own zone (GMT+1).
  EXPECT_NE(page1.find("March 1, 2026"), std::string::npos) << page1;
  EXPECT_NE(page1.find("10:30:00"), std::string::npos) << page1;
  EXPECT_NE(squeezed(pdfText(*path, 2)).find("Page 2 of 4"), std::string::npos);
  // A recording of exactly 30 s lies wholly within the evaluated part, so the disclaimer must not
  // appear. The 31 second case in the next test covers the other side of the limit.
  EXPECT_EQ(page1.find("Lumetric evaluates the first 30 seconds"), std::string::npos);

  // Page 1 as a person sees it.
  const fs::path gallery = fs::current_path() / "gallery";
  fs::create_directories(gallery);
  // With -singlefile pdftoppm adds no page number to the name, which is why the file can be
  // expected under exactly this name.
  run("pdftoppm -png -r 110 -f 1 -l 1 -singlefile " + shellQuoted(*path) + " " +
      shellQuoted((gallery / "EcgKit-SixLeadReport").string()));
  EXPECT_TRUE(fs::exists(gallery / "EcgKit-SixLeadReport.png"));
}

TEST_F(EcgPdfReportTest, WrittenReportVariants) {
  struct Case {
    const char* name;
    RecordingSpec spec;
    std::shared_ptr<KVQEcgEvaluation> evaluation;
    int64_t xScale, yScale;
    std::vector<std::string> shown, absent;
  };
  const auto normal = std::make_shared<KVQEcgEvaluation>("1", "normal", 71.6, false);
  // The last case fills 32 bytes of recorder text. The byte 0xFF never occurs in UTF-8 and must
  // come out as the replacement character, and a comma must follow the last x, so nothing is read
  // beyond the field.
  const Case cases[] = {
      {"no evaluation", {.seconds = 30}, nullptr, 100, 100, {"Heart Rate: --- BPM"}, {}},
      {"rate not a number",
       {.seconds = 30},
       std::make_shared<KVQEcgEvaluation>("1", "normal", std::nan(""), false),
       100,
       100,
       {"Heart Rate: --- BPM"},
       {}},
      {"75 percent prints the 100 percent labels",
       {.seconds = 30},
       normal,
       75,
       75,
       {"Scale: 25mm/s, 10mm/mV"},
       {}},
      {"31 seconds carries the footer disclaimer",
       {.seconds = 31, .mains60 = true},
       normal,
       100,
       100,
       {"*Lumetric evaluates the first 30 seconds of each recording.", "Mains Frequency: 60Hz"},
       {}},
      {"recorder text of a full field with invalid bytes",
       {.seconds = 30, .recorderSoftware = std::string("Rec\xff") + std::string(28, 'x')},
       normal,
       100,
       100,
       {"Generated by RitmovaKitLite. Rec\xEF\xBF\xBD" + std::string(28, 'x') + ", UUID:"},
       {"xhw", "x hw"}},
  };
  for (const auto& c : cases) {
    // Starts each case with an empty folder, so no recording from the case before can be picked
    // up.
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto cfg = config(c.spec, c.evaluation);
    cfg->setXScale(c.xScale);
    cfg->setYScale(c.yScale);
    auto path = KVQPDFReport::pdfPathForConfig(cfg);
    // A missing path ends the whole test here, since the text extraction below dereferences it.
    ASSERT_TRUE(path) << c.name;
    const std::string text = squeezed(pdfText(*path));
    for (const auto& s : c.shown)
      EXPECT_NE(text.find(s), std::string::npos) << c.name << ": " << s << "\n" << text;
    for (const auto& s : c.absent)
      EXPECT_EQ(text.find(s), std::string::npos) << c.name << ": " << s;
  }
}

// Page 1 as a grey image (PGM), by default of 10 pixels per millimetre.
std::string pixelsOfFirstPage(const std::string& pdf, int dpi = 254) {
  // No output name is given, so pdftoppm writes the image to standard output, where run collects
  // it.
  return run("pdftoppm -gray -r " + std::to_string(dpi) + " -f 1 -l 1 " + shellQuoted(pdf));
}

// The columns of one pixel row darker than the paper (grid lines, dots, traces, text).
std::vector<int> greyColumns(const std::string& pgm, int row) {
  int width = 0, height = 0, maxValue = 0, consumed = 0;
  // The %n that notes the length of the header is not counted by sscanf, so a complete header
  // gives 3. A row below the image yields an empty list instead of a read past the end.
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &consumed) != 3 ||
      row >= height)
    return {};
  // In a PGM exactly one whitespace character separates the header from the pixels, hence the 1.
  const size_t start = size_t(consumed) + 1;
  std::vector<int> columns;
  for (int x = 0; x < width; ++x) {
    // Without the cast a signed char would turn values above 127 negative, and white paper would
    // look darker than any line.
    const auto v = static_cast<unsigned char>(pgm[start + size_t(row) * size_t(width) + size_t(x)]);
    // A line up to five pixels wide counts once. Longer dark runs give a new entry every fifth
    // pixel, so a row along a horizontal line ends up with far more entries than there are
    // vertical lines.
    if (v < 230 && (columns.empty() || x - columns.back() > 4))
      columns.push_back(x);
  }
  return columns;
}

TEST_F(EcgPdfReportTest, A4PageHoldsTheGridFiveMillimetresInWithLinesEveryFiveMillimetres) {
  auto c = config({.seconds = 10});
  c->setPaperSize(KVQPaperSizeA4);
  auto path = KVQPDFReport::pdfPathForConfig(c);
  ASSERT_TRUE(path);
  const auto info = pdfInfo(*path);
  // A4 is 210 by 297 mm, which is 595.28 by 841.89 points.
  EXPECT_NEAR(info.width, 595.28, 0.01);
  EXPECT_NEAR(info.height, 841.89, 0.01);
  // A paper name that is not known falls back to A4 and does not fail.
  auto unknown = config({.seconds = 10});
  unknown->setPaperSize("Legal");
  EXPECT_NEAR(pdfInfo(*KVQPDFReport::pdfPathForConfig(unknown)).width, 595.28, 0.01);

  // A pixel row that crosses only the vertical lines of the grid: 41 of them over 200 mm.
  const std::string pgm = pixelsOfFirstPage(*path);
  std::vector<int> columns;
  // Rows that meet text, dots or a trace give other counts, so the search moves down until one row
  // shows exactly the 200 / 5 + 1 = 41 vertical lines.
  for (int row = 1000; row < 2600 && columns.size() != 41; row += 3)
    columns = greyColumns(pgm, row);
  ASSERT_EQ(columns.size(), 41u);
  EXPECT_NEAR(columns.front(), 50, 1);  // the grid's left edge, 5 mm in
  for (size_t i = 1; i < columns.size(); ++i)
    EXPECT_NEAR(columns[i] - columns[i - 1], 50, 2) << i;  // 5 mm = 14.17 points

  // At a resolution where 5 mm is no whole number of pixels (110 dpi: 21.65) every line still
  // stands on its own place across the page: the grid does not drift off the second lines.
  const std::string coarse = pixelsOfFirstPage(*path, 110);
  int width = 0, height = 0, maxValue = 0, consumed = 0;
  ASSERT_EQ(std::sscanf(coarse.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &consumed), 3);
  const auto value = [&](int x, int y) {
    return static_cast<unsigned char>(
        coarse[size_t(consumed) + 1 + size_t(y) * size_t(width) + size_t(x)]);
  };
  // Columns that are darker than the paper in nearly every row of the grid's empty lower half
  // (rows crossed by a horizontal line left out) are its vertical lines.
  std::vector<int> darkRows(size_t(width), 0);
  int rows = 0;
  // Stops at seven eighths of the height to stay above the footer. Ten seconds of a single lead
  // need only two rows, so no trace comes down this far.
  for (int y = height / 2; y < height * 7 / 8; ++y) {
    int dark = 0;
    for (int x = 0; x < width; ++x)
      dark += value(x, y) < 245;
    // A row that is dark over more than half its width runs along a horizontal line and would mark
    // every column, so it is not counted.
    if (dark > width / 2)
      continue;
    ++rows;
    // This limit is closer to white than the one above, so a line spread thinly over two pixels is
    // still seen.
    for (int x = 0; x < width; ++x)
      darkRows[size_t(x)] += value(x, y) < 252;
  }
  // Guards the percentage below: with only a few rows left, chance marks could pass for lines.
  ASSERT_GT(rows, 100);
  std::vector<double> lines;
  for (int x = 0; x < width; ++x) {
    if (darkRows[size_t(x)] < rows * 6 / 10)
      continue;
    // Neighbouring dark columns belong to one line and are merged into their middle; columns 100
    // and 101 become 100.5.
    if (!lines.empty() && x - lines.back() < 3)
      lines.back() = (lines.back() + x) / 2;
    else
      lines.push_back(x);
  }
  // The rasteriser may snap a line that falls inside one pixel to nothing; those found stand on
  // their places, counted from the grid's left edge.
  ASSERT_GE(lines.size(), 36u) << ::testing::PrintToString(lines);
  // Five millimetres at 110 dpi, about 21.65 pixels. It is kept as a fraction, since rounding it
  // would add up to an error of many pixels across 40 steps.
  const double step = 110 / 25.4 * 5;
  for (double line : lines) {
    const double steps = (line - lines.front()) / step;
    // The tolerance of 1.5 pixels is expressed in steps, about 0.07. It stays the same for every
    // line, so a grid that drifts a little with each line fails towards the right.
    EXPECT_NEAR(steps, std::round(steps), 1.5 / step) << line;
    EXPECT_LE(std::round(steps), 40) << line;
  }
}

}  // namespace
