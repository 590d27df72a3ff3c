/*
 * Measures the ECG analysis against labelled recordings and prints the results as Markdown tables.
 * One part compares the rhythm the classifier names with the reference label, the other matches
 * detected heartbeats to annotated ones. Both collect pointers to the chosen recordings, spread
 * the analysis over threads that write into result slots sized beforehand, and add up and print
 * only after all threads have ended. The tables therefore come out in the same order whatever the
 * number of threads.
 */
#include "Evaluation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "RealData.h"
#include "analysis-interface/PAIClassifier.h"
#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/api/AlgorithmResult.h"
#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"

namespace ecg_forests {

namespace {

namespace zq = ritmova::zq;

// These are sample counts at 300 Hz, the rate handed to the classifier below: 45 / 300 = 0.15 s
// and 9000 / 300 = 30 s. Data at another rate would need all four changed.
constexpr int kMatchReach = 45;  // 150 ms
constexpr int kEdge = 75;        // 0.25 s
constexpr int kAnalysed = 9000;  // the analysis looks at 30 s
constexpr int kLeadIn = 1500;    // from second 5 when the recording is long enough

// Runs work(i) for i in 0..count-1 on several threads, each with its own state.
template <typename State, typename Work>
void parallel(size_t count, int threads, Work work) {
  // Thread t takes the items t, t + threads, t + 2 * threads and so on; with 3 threads and 8
  // items, thread 1 works on 1, 4 and 7. No item is taken twice, so work needs no lock as long as
  // it writes only to slot i. The number of threads must be at least 1, or nothing is worked on.
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    // The thread number is captured by value because the loop goes on changing t; the rest is
    // captured by reference and stays alive until the joins below.
    pool.emplace_back([&, t] {
      State state;
      for (size_t i = static_cast<size_t>(t); i < count; i += static_cast<size_t>(threads))
        work(state, i);
    });
  }
  for (std::thread& thread : pool)
    thread.join();
}

// ---- Rhythm table ----

const char kClasses[] = {'N', 'A', 'O', '~', '-'};

// The index is the row or column in the rhythm table. An unknown character gives 5, one past the
// end, so recordings must carry one of the first four classes as their label and answers one of
// all five.
int classIndex(char c) {
  return static_cast<int>(std::find(std::begin(kClasses), std::end(kClasses), c) -
                          std::begin(kClasses));
}

// A slow or fast regular rhythm counts as normal, since the reference has no class for rate.
// Determinations not listed become '-', the same mark as no result at all.
char challengeClass(uint64_t determination) {
  switch (static_cast<zq::AlgorithmDetermination>(determination)) {
    case zq::AlgorithmDetermination::NORMAL:
    case zq::AlgorithmDetermination::BRADYCARDIA:
    case zq::AlgorithmDetermination::TACHYCARDIA:
      return 'N';
    case zq::AlgorithmDetermination::ATRIAL_FIBRILLATION:
      return 'A';
    case zq::AlgorithmDetermination::UNCLASSIFIED:
      return 'O';
    case zq::AlgorithmDetermination::UNREADABLE:
      return '~';
    default:
      return '-';
  }
}

struct Answer {
  char reference = 'N';
  char said = '-';
  bool unclassified = false;
};

// Rows are the four reference classes and columns the five possible answers, because '-' can be
// said but is never a reference.
void printRhythmTable(const char* title, const std::vector<Answer>& answers) {
  std::array<std::array<int, 5>, 4> m{};
  int normal = 0, normalUnclassified = 0;
  for (const Answer& a : answers) {
    ++m[static_cast<size_t>(classIndex(a.reference))][static_cast<size_t>(classIndex(a.said))];
    if (a.reference == 'N') {
      ++normal;
      normalUnclassified += a.unclassified ? 1 : 0;
    }
  }
  std::printf("\n%s: %zu recordings\n\n", title, answers.size());
  std::printf(
      "| reference \\ analysis | N | A | O | ~ | - | F1 |\n|---|---:|---:|---:|---:|---:|---:|\n");
  double f1[4] = {};
  // F1 is twice the hits divided by the row sum plus the column sum. With 10 recordings of a
  // class, 12 answers naming it and 8 hits it is 16 / 22 = 0.727. The row sum includes '-', so a
  // recording without an answer lowers the score of its class.
  for (size_t r = 0; r < 4; ++r) {
    int row = 0, column = 0;
    for (size_t c = 0; c < 5; ++c)
      row += m[r][c];
    for (size_t k = 0; k < 4; ++k)
      column += m[k][r];
    f1[r] = row + column == 0 ? 0.0 : 2.0 * m[r][r] / (row + column);
    std::printf("| %c | %d | %d | %d | %d | %d | %.3f |\n", kClasses[r], m[r][0], m[r][1], m[r][2],
                m[r][3], m[r][4], f1[r]);
  }
  // Here the table is reduced to fibrillation or not, with index 1 being 'A'. Every other answer,
  // '-' included, counts as "not fibrillation": a miss for an 'A' recording, a true negative for
  // the rest.
  int tp = m[1][1], fn = 0, tn = 0, fp = 0;
  for (size_t r = 0; r < 4; ++r)
    for (size_t c = 0; c < 5; ++c)
      if (r == 1 && c != 1)
        fn += m[r][c];
      else if (r != 1 && c == 1)
        fp += m[r][c];
      else if (r != 1)
        tn += m[r][c];
  // The mean leaves out the F1 of '~', though its row is printed. A ratio with nothing to divide
  // by is shown as 0.
  std::printf(
      "\nmean F1 (N, A, O) %.3f; AF sensitivity %.3f, specificity %.3f; normal recordings called "
      "\"Unclassified\" %.1f %% (%d of %d)\n",
      (f1[0] + f1[1] + f1[2]) / 3.0, tp + fn == 0 ? 0.0 : static_cast<double>(tp) / (tp + fn),
      tn + fp == 0 ? 0.0 : static_cast<double>(tn) / (tn + fp),
      normal == 0 ? 0.0 : 100.0 * normalUnclassified / normal, normalUnclassified, normal);
}

void rhythmTables(const EvaluationOptions& options, const std::vector<RealRecording>& all) {
  std::vector<const RealRecording*> held;
  int tooShort = 0;
  for (const RealRecording& r : all) {
    if (!r.heldOut)
      continue;
    if (r.seconds < 30.0)
      ++tooShort;
    else
      held.push_back(&r);
  }
  // The vector has its full size before the threads start, so it never reallocates and each thread
  // writes to elements of its own.
  std::vector<Answer> answers(held.size());
  parallel<std::unique_ptr<ritmova::PAIClassifier>>(
      held.size(), options.threads,
      [&](std::unique_ptr<ritmova::PAIClassifier>& classifier, size_t i) {
        // The state starts as a null pointer, so each thread builds its classifier at its first
        // recording and reuses it for the others; classifiers are not shared between threads.
        if (!classifier)
          classifier = std::make_unique<ritmova::PAIClassifier>();
        const std::vector<double> mv = realMillivolts(options.dataFolder, *held[i]);
        const auto result = classifier->determinationFromSamples(
            mv.data(), mv.size(), static_cast<uint64_t>(zq::SampleRate::Hz300),
            static_cast<uint64_t>(zq::MainsFrequency::Hz60), nullptr);
        answers[i].reference = held[i]->label;
        answers[i].said = result ? challengeClass(result->algorithmDetermination()) : '-';
        answers[i].unclassified =
            result && result->algorithmDetermination() == zq::AlgorithmDetermination::UNCLASSIFIED;
      });
  std::printf("Held-out recordings of 30 s or more (%d shorter ones left out)\n", tooShort);
  for (const char* source : {"cinc2017", "mitdb"}) {
    std::vector<Answer> some;
    for (size_t i = 0; i < held.size(); ++i)
      if (held[i]->source == source)
        some.push_back(answers[i]);
    printRhythmTable(source, some);
  }
  printRhythmTable("all held-out", answers);
}

// ---- Beat table ----

struct Tally {
  int beats = 0;
  int found = 0;
};

// Found beats over all beats give the sensitivity, true detections over all detections the
// positive predictivity. Only the first is split by symbol, as a false detection belongs to no
// reference beat.
struct BeatScore {
  std::map<std::string, Tally> bySymbol;  // symbol group → beats found
  int detections = 0;
  int trueDetections = 0;
};

// Less frequent symbols share a row. The last group takes every symbol not named above it, not
// just those in its label.
std::string symbolGroup(char symbol) {
  switch (symbol) {
    case 'N':
    case 'L':
    case 'R':
    case 'V':
    case 'A':
    case 'F':
      return std::string(1, symbol);
    case '/':
    case 'f':
      return "paced";
    case 'a':
    case 'J':
    case 'S':
      return "a J S";
    default:
      return "E e j Q";
  }
}

// Matches detections to reference beats (nearest first, one each) inside the scored span.
void score(const std::vector<ReferenceBeat>& reference,
           const std::vector<int>& detections,
           int first,
           int last,
           BeatScore* out) {
  std::vector<int> dets;
  for (int d : detections)
    if (d >= first && d < last)
      dets.push_back(d);
  // The binary search below needs ascending positions.
  std::sort(dets.begin(), dets.end());
  std::vector<bool> used(dets.size(), false);
  // Beats choose in the order given, and a detection once taken is gone. With beats at 1000 and
  // 1050 and a single detection at 1030, the first beat takes it and the second counts as missed.
  for (const ReferenceBeat& beat : reference) {
    if (beat.sample < first || beat.sample >= last)
      continue;
    Tally& tally = out->bySymbol[symbolGroup(beat.symbol)];
    ++tally.beats;
    int best = -1;
    for (auto it = std::lower_bound(dets.begin(), dets.end(), beat.sample - kMatchReach);
         it != dets.end() && *it <= beat.sample + kMatchReach; ++it) {
      // The strict comparison keeps the earlier of two detections that are equally far away.
      const auto k = static_cast<size_t>(it - dets.begin());
      if (!used[k] && (best < 0 || std::abs(*it - beat.sample) <
                                       std::abs(dets[static_cast<size_t>(best)] - beat.sample)))
        best = static_cast<int>(k);
    }
    if (best >= 0) {
      used[static_cast<size_t>(best)] = true;
      ++tally.found;
    }
  }
  // Detections in the span that no beat took remain in the total, and so lower the predictivity.
  out->detections += static_cast<int>(dets.size());
  out->trueDetections += static_cast<int>(std::count(used.begin(), used.end(), true));
}

void add(BeatScore& into, const BeatScore& from) {
  for (const auto& [group, t] : from.bySymbol) {
    into.bySymbol[group].beats += t.beats;
    into.bySymbol[group].found += t.found;
  }
  into.detections += from.detections;
  into.trueDetections += from.trueDetections;
}

double percent(int part, int whole) {
  return whole == 0 ? 0.0 : 100.0 * part / whole;
}

// The kept beats are also divided by the detector's beat count; this holds because both scores
// come from the same reference beats and span.
void printBeatRow(const std::string& name, const BeatScore& detector, const BeatScore& kept) {
  Tally d, k;
  for (const auto& [group, t] : detector.bySymbol) {
    d.beats += t.beats;
    d.found += t.found;
  }
  for (const auto& [group, t] : kept.bySymbol)
    k.found += t.found;
  // A score without any V beats gives a zero tally, which prints as 0 beats and 0.00 percent.
  const auto v = [](const BeatScore& s) {
    const auto it = s.bySymbol.find("V");
    return it == s.bySymbol.end() ? Tally{} : it->second;
  };
  std::printf("| %s | %d | %.2f | %.2f | %d | %.2f | %.2f | %.2f |\n", name.c_str(), d.beats,
              percent(d.found, d.beats), percent(detector.trueDetections, detector.detections),
              v(detector).beats, percent(v(detector).found, v(detector).beats),
              percent(k.found, d.beats), percent(kept.trueDetections, kept.detections));
}

void beatTables(const EvaluationOptions& options, const std::vector<RealRecording>& all) {
  std::vector<const RealRecording*> windows;
  // Windows of every patient are taken here, held out or not; the held-out ones get a sum of their
  // own further down.
  for (const RealRecording& r : all)
    if (r.source == "mitdb")
      windows.push_back(&r);
  std::vector<BeatScore> detector(windows.size()), kept(windows.size());
  parallel<std::unique_ptr<zq::PulsorAIImpl>>(
      windows.size(), options.threads, [&](std::unique_ptr<zq::PulsorAIImpl>& impl, size_t i) {
        if (!impl)
          impl = std::make_unique<zq::PulsorAIImpl>();
        const std::vector<double> mv = realMillivolts(options.dataFolder, *windows[i]);
        zq::PulsorAIImpl::Signal signal;
        for (double v : mv)
          signal.push_back(zq::units::mV<double>(v));
        pulsor_ai::NoiseFeatures noise;
        pulsor_ai::NSRFeatures nsr;
        pulsor_ai::AFResult af;
        impl->featuresFromSamples(signal, zq::MainsFrequency::Hz60, &noise, &nsr, &af);
        // Positions count from the start of the analysed stretch.
        const int n = static_cast<int>(mv.size());
        // The lead-in shrinks when the recording is short. With 10800 samples, take is 9000 and
        // skip is 1500; with 9600, only 600 can be skipped; with 9000 or fewer, nothing is.
        const int take = std::min(n, kAnalysed);
        const int skip = std::min(n - take, kLeadIn);
        std::vector<ReferenceBeat> reference = referenceBeats(options.dataFolder, *windows[i]);
        // Reference beats are moved to the same origin as the detections. Those before the stretch
        // become negative and are left out by the lower bound of the scored span.
        for (ReferenceBeat& b : reference)
          b.sample -= skip;
        const std::vector<int> detected(af.debug().beats_r().begin(), af.debug().beats_r().end());
        const std::vector<int> good(af.signal_info().good_qrs().begin(),
                                    af.signal_info().good_qrs().end());
        // Both lists are scored over the same span, samples 75 to 8924 for a full stretch, so the
        // difference between them comes from the beats dropped and not from the counting.
        score(reference, detected, kEdge, take - kEdge, &detector[i]);
        score(reference, good, kEdge, take - kEdge, &kept[i]);
      });

  BeatScore allDetector, allKept, heldDetector, heldKept;
  std::map<std::string, std::pair<BeatScore, BeatScore>> byRecord;
  for (size_t i = 0; i < windows.size(); ++i) {
    add(allDetector, detector[i]);
    add(allKept, kept[i]);
    if (windows[i]->heldOut) {
      add(heldDetector, detector[i]);
      add(heldKept, kept[i]);
    }
    // The record is the part of the name before the first underscore, so 100_3 would count toward
    // 100. A name without one is used whole, as substr accepts npos as a length.
    const std::string record = windows[i]->name.substr(0, windows[i]->name.find('_'));
    add(byRecord[record].first, detector[i]);
    add(byRecord[record].second, kept[i]);
  }
  std::printf(
      "\nBeats of %zu Holter windows (found within 150 ms; 0.25 s at either end left out)\n\n",
      windows.size());
  std::printf(
      "| beats | count | detector Se %% | detector +P %% | V count | detector V Se %% | kept Se %% "
      "| kept +P %% |\n|---|---:|---:|---:|---:|---:|---:|---:|\n");
  printBeatRow("all windows", allDetector, allKept);
  printBeatRow("held-out patients", heldDetector, heldKept);
  std::printf("\n| symbol | count | detector Se %% | kept Se %% |\n|---|---:|---:|---:|\n");
  // Both sums hold the same symbol groups, since they were scored against the same beats, so the
  // lookup in allKept finds an entry and one beat count serves both columns.
  for (const auto& [group, t] : allDetector.bySymbol) {
    std::printf("| %s | %d | %.2f | %.2f |\n", group.c_str(), t.beats, percent(t.found, t.beats),
                percent(allKept.bySymbol[group].found, t.beats));
  }
  if (options.perRecord) {
    std::printf(
        "\n| record | count | detector Se %% | detector +P %% | V count | detector V Se %% "
        "| kept Se %% | kept +P %% |\n|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [record, scores] : byRecord)
      printBeatRow(record, scores.first, scores.second);
  }
}

}  // namespace

// The list of recordings is loaded once for both parts, and the workers read the samples of each
// recording as they reach it. The list must outlive both calls, which keep pointers into it.
void evaluate(const EvaluationOptions& options) {
  const std::vector<RealRecording> all = loadRealRecordings(options.dataFolder);
  if (options.rhythm)
    rhythmTables(options, all);
  if (options.beats)
    beatTables(options, all);
}

}  // namespace ecg_forests
