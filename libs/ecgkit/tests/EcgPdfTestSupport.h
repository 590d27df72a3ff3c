// Recordings and readers for the ECG report's tests: recordings synthesised by sim/ecg and written
// with the kit's recording writer (lead I alone or six limb leads, beats annotated, leads II to
// aVF optionally shorter), records pointing at them, a page sink that keeps every page's drawing
// operations, and the text, page sizes and pixels poppler-utils read from a written PDF.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EcgTraceTestSupport.h"
#include "pdf/PDF6LeadReport.h"
#include "platform/graphics/RecordingContext.h"
#include "recording/core/BeatSeries.h"
#include "recording/core/JKWFormat.h"

namespace ritmova::testing::pdf {

namespace fs = std::filesystem;

struct RecordingSpec {
  double seconds = 30;
  int hz = 300;
  bool sixLeads = false;
  // Leads II to aVF hold this many seconds (0: as long as lead I).
  double otherLeadsSeconds = 0;
  bool mains60 = false;
  std::string recorderSoftware = "KitRecorder 2.1";
};

// Writes the recording with its beats ("ann ") into path.
inline void writeRecording(const std::string& path, const RecordingSpec& spec) {
  sim::ecg::SyntheticEcgSpec synth;
  synth.durationSeconds = spec.seconds;
  synth.sampleRateHz = spec.hz;
  synth.heartRateBpm = 72;
  const auto ecg = sim::ecg::synthesizeEcg(synth);
  const std::vector<int16_t> one = ecg.fileUnits();
  zq::JKWWriter writer(path);
  writer.WriteHeader("2026-01-01T10:00:00+0000", "REC", "", "model", spec.recorderSoftware, "hw",
                     "", 0, traces::jkwRate(spec.hz),
                     spec.mains60 ? zq::MainsFrequency::Hz60 : zq::MainsFrequency::Hz50);
  auto write = [&](std::vector<int16_t> samples, zq::ECGLead lead) {
    std::vector<zq::units::jkw<int16_t>> units(samples.begin(), samples.end());
    writer.WriteSamples(units.data(), static_cast<int64_t>(units.size()), lead);
  };
  write(one, zq::ECGLead::LeadI);
  if (spec.sixLeads) {
    const size_t others = spec.otherLeadsSeconds > 0
                              ? static_cast<size_t>(spec.otherLeadsSeconds * spec.hz)
                              : one.size();
    std::array<std::vector<int16_t>, 5> leads;
    for (size_t i = 0; i < others; ++i) {
      const int a = one[i], b = one[i] * 3 / 2;
      leads[0].push_back(int16_t(b));
      leads[1].push_back(int16_t(b - a));
      leads[2].push_back(int16_t(-(a + b) / 2));
      leads[3].push_back(int16_t(a - b / 2));
      leads[4].push_back(int16_t(b - a / 2));
    }
    const zq::ECGLead ids[] = {zq::ECGLead::LeadII, zq::ECGLead::LeadIII, zq::ECGLead::LeadAVR,
                               zq::ECGLead::LeadAVL, zq::ECGLead::LeadAVF};
    for (size_t k = 0; k < 5; ++k)
      write(leads[k], ids[k]);
  }
  zq::BeatSeries beats;
  for (const auto& beat : ecg.beats)
    beats.Insert(static_cast<uint32_t>(beat.sample), zq::BeatType::n);
  writer.WriteAnnotations(beats);
  writer.Close();
}

// Sets the format record's sample rate of a written file to 0.
inline void clearSampleRate(const std::string& path) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t at = bytes.find("fmt ");
  file.seekp(
      static_cast<std::streamoff>(at + zq::JKW_BLOCK_HEADER_SIZE + zq::JKW_FORMAT_RATE_OFFSET));
  file.write("\0\0", 2);
}

// A record of the six-lead recorder whose two files hold the recording; recorded 1 March 2026
// 09:30 UTC, shown at GMT+1.
inline std::shared_ptr<KVQEcgRecord> record(
    const fs::path& dir,
    const RecordingSpec& spec,
    std::shared_ptr<KVQEcgEvaluation> evaluation =
        std::make_shared<KVQEcgEvaluation>("1", "normal", 71.6, false)) {
  const std::string original = (dir / "orig.jkw").string();
  const std::string enhanced = (dir / "enh.jkw").string();
  writeRecording(original, spec);
  writeRecording(enhanced, spec);
  auto config =
      KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, spec.sixLeads ? 2 : 1, 1, nullptr);
  auto ecg =
      KVQEcgRecord::create("5B1E6A2C-0D4F-4E55-9A0B-3C2D1E0F9A8B", int64_t(spec.seconds * 1000),
                           config, std::make_shared<KVQDevice>(KVQDeviceTypeQuillon),
                           platform::Date(1772357400), 3600, std::move(evaluation));
  ecg->setOriginalPath(original);
  ecg->setEnhancedPath(enhanced);
  return ecg;
}

// Keeps each page's drawing operations.
class RecordingPageSink : public PDF6LeadPageSink {
 public:
  bool open(platform::graphics::Size pageSize) override {
    size = pageSize;
    return true;
  }
  platform::graphics::GraphicsContext& beginPage() override {
    pages.push_back(std::make_unique<platform::graphics::RecordingContext>(size));
    return *pages.back();
  }
  bool close() override { return true; }

  // The traces of a page (0.4-point strokes with round joins), in drawing order.
  std::vector<platform::graphics::DrawingOperation> traces(size_t page) const {
    std::vector<platform::graphics::DrawingOperation> out;
    for (const auto& op : pages[page]->operations(platform::graphics::OperationKind::stroke))
      if (op.lineWidth == 0.4 && op.lineJoin == platform::graphics::LineJoin::round)
        out.push_back(op);
    return out;
  }
  std::vector<platform::graphics::DrawingOperation> strokesOfWidth(size_t page,
                                                                   double width) const {
    std::vector<platform::graphics::DrawingOperation> out;
    for (const auto& op : pages[page]->operations(platform::graphics::OperationKind::stroke))
      if (op.lineWidth == width)
        out.push_back(op);
    return out;
  }
  std::vector<platform::graphics::DrawingOperation> texts(size_t page) const {
    return pages[page]->operations(platform::graphics::OperationKind::drawText);
  }

  platform::graphics::Size size;
  std::vector<std::unique_ptr<platform::graphics::RecordingContext>> pages;
};

// The standard output of a command.
inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

inline std::string shellQuoted(const std::string& path) {
  return "'" + path + "'";
}

// pdftotext of one page (0: all) with the layout kept.
inline std::string pdfText(const std::string& path, int page = 0) {
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return run("pdftotext -layout" + range + " " + shellQuoted(path) + " - 2>/dev/null");
}

struct PdfInfo {
  int pages = 0;
  double width = 0;
  double height = 0;
};

inline PdfInfo pdfInfo(const std::string& path) {
  PdfInfo info;
  std::istringstream lines(run("pdfinfo " + shellQuoted(path) + " 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Pages:", 0) == 0)
      info.pages = std::stoi(line.substr(6));
    if (line.rfind("Page size:", 0) == 0)
      std::sscanf(line.c_str(), "Page size: %lf x %lf", &info.width, &info.height);
  }
  return info;
}

}  // namespace ritmova::testing::pdf
