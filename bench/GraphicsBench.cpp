// Drawing speed of the graphics layer: a 1080 x 1920 frame of 2,000 line segments and 200 text
// runs, and its parts. Times are reported in milliseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/FontRegistry.h"

namespace graphics_bench {

using namespace platform::graphics;

namespace {

// Fixed points and text runs are prepared once, then drawn into a new bitmap context on each pass,
// so creating the context is part of every drawing time. The full frame combines drawLines and
// drawTexts, and the narrower cases run one of them alone to show its share. The trace case
// strokes a single long path instead of many short ones, and the PNG case draws once and times the
// encoding alone.
constexpr Size kFrame{1080, 1920};
constexpr int kSegments = 2000;
constexpr int kTextRuns = 200;

// Fixed pseudo-random points so every run draws the same frame.
std::vector<Point> segmentPoints() {
  std::vector<Point> points;
  uint32_t state = 12345;
  // A linear congruential generator that relies on unsigned wrap-around at 32 bits. The low 8
  // bits, the least random ones, are dropped, and the remaining 24 are divided by 2^24, giving a
  // value from 0 up to but not including 1.
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24);
  };
  // The bound is inclusive because 2,000 joined segments need 2,001 points; drawLines reads
  // points[i + 1]. The braces fix the order of the two next() calls, x before y, so the frame is
  // the same with any compiler.
  for (int i = 0; i <= kSegments; ++i)
    points.push_back({next() * kFrame.width, next() * kFrame.height});
  return points;
}

std::vector<AttributedString> textRuns() {
  Font regular = *FontRegistry::shared().font("Lato-Regular", 15);
  Font bold = *FontRegistry::shared().font("Lato-Bold", 18);
  std::vector<AttributedString> runs;
  // Run 45 reads "125/85 mmHg  pulse 75". The three cycles of 40, 20 and 30 repeat together after
  // 120 runs, so the 200 runs hold 120 different texts.
  for (int i = 0; i < kTextRuns; ++i) {
    AttributedString run(std::to_string(120 + i % 40) + "/" + std::to_string(80 + i % 20),
                         {bold, Color::fromHex("#0A1F44")});
    run.append(" mmHg  pulse " + std::to_string(60 + i % 30), {regular});
    run.setParagraphStyle({.lineBreakMode = LineBreakMode::byTruncatingTail});
    runs.push_back(std::move(run));
  }
  return runs;
}

void drawLines(GraphicsContext& c, const std::vector<Point>& points) {
  c.setStrokeColor(Color::fromHex("#2D9F86").value());
  c.setLineWidth(2);
  c.setLineJoin(LineJoin::round);
  // Each segment is a path and a stroke call of its own, so this measures 2,000 small strokes;
  // BM_FrameTrace has the single-call counterpart.
  for (int i = 0; i < kSegments; ++i) {
    Path segment;
    segment.moveTo(points[i]);
    segment.lineTo(points[i + 1]);
    c.stroke(segment);
  }
}

// Lays the runs out in 4 columns and 50 rows. The last one, i = 199, starts at (800, 1784) and
// ends at (1050, 1814), inside the frame.
void drawTexts(GraphicsContext& c, const std::vector<AttributedString>& runs) {
  for (int i = 0; i < kTextRuns; ++i)
    c.drawText(runs[i], Rect(20 + (i % 4) * 260, 20 + (i / 4) * 36, 250, 30));
}

void BM_Frame(benchmark::State& state) {
  auto points = segmentPoints();
  auto runs = textRuns();
  for (auto _ : state) {
    auto context = BitmapContext::create(kFrame, 1, true);
    drawLines(**context, points);
    drawTexts(**context, runs);
    // Taking the image is part of the timed pass here, unlike in the lines-only and text-only
    // cases, so their times need not add up to this one.
    benchmark::DoNotOptimize((*context)->image());
  }
}
BENCHMARK(BM_Frame)->Name("GraphicsBench/BM_Frame")->Unit(benchmark::kMillisecond);

void BM_FrameLinesOnly(benchmark::State& state) {
  auto points = segmentPoints();
  for (auto _ : state) {
    auto context = BitmapContext::create(kFrame, 1, true);
    drawLines(**context, points);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameLinesOnly)
    ->Name("GraphicsBench/BM_FrameLinesOnly")
    ->Unit(benchmark::kMillisecond);

// 2,000 segments as one connected path running across the frame, the way a trace is drawn.
void BM_FrameTrace(benchmark::State& state) {
  Path polyline;
  for (int i = 0; i <= kSegments; ++i)
    polyline.lineTo({i * kFrame.width / kSegments,
                     kFrame.height / 2 + 300 * std::sin(i / 15.0) + 40 * std::sin(i * 1.7)});
  // The polyline is built once outside the loop, which leaves only context creation and the stroke
  // to be timed. Its height stays within 340 of the middle, from 620 to 1,300.
  for (auto _ : state) {
    auto context = BitmapContext::create(kFrame, 1, true);
    (*context)->setLineWidth(2);
    (*context)->setLineJoin(LineJoin::round);
    (*context)->stroke(polyline);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameTrace)->Name("GraphicsBench/BM_FrameTrace")->Unit(benchmark::kMillisecond);

void BM_FrameTextOnly(benchmark::State& state) {
  auto runs = textRuns();
  for (auto _ : state) {
    auto context = BitmapContext::create(kFrame, 1, true);
    drawTexts(**context, runs);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameTextOnly)->Name("GraphicsBench/BM_FrameTextOnly")->Unit(benchmark::kMillisecond);

void BM_FramePngEncode(benchmark::State& state) {
  auto points = segmentPoints();
  auto runs = textRuns();
  auto context = BitmapContext::create(kFrame, 1, true);
  drawLines(**context, points);
  drawTexts(**context, runs);
  // Taken once before the loop, so that neither drawing nor the copy out of the context counts
  // towards the encoding time.
  Image image = (*context)->image();
  for (auto _ : state)
    benchmark::DoNotOptimize(image.pngData());
}
BENCHMARK(BM_FramePngEncode)
    ->Name("GraphicsBench/BM_FramePngEncode")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace graphics_bench
