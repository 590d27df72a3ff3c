/*
 * Trains three two-class forests, judges them on held-out rows and returns model files and a JSON
 * manifest in memory. runTraining picks one of two paths, synthetic or real recordings; both
 * gather feature rows with parallel label vectors, then hand them to growForests and
 * forestsManifest. The forests are passed on by position: 0 noise, 1 default NSR, 2 simulated NSR,
 * so that order must hold wherever they are used. Label 1 means unreadable for the noise forest
 * and normal sinus rhythm for the other two. The synthetic path also runs the held-out recordings
 * through the whole determination with the new forests.
 */
#include "ForestRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

#include "RealData.h"
#include "sim/ecg/SeededRandom.h"

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"

namespace ecg_forests {

namespace {

namespace zq = ritmova::zq;

// Fixed four decimals keep the manifest's numbers in one form: 0.72727 becomes "0.7273".
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// Turns the trained trees into the analysis's own model object, so that the new forests can be run
// without going through a model file. Feature, child and class numbers become one-based, with 0
// for "none": a split on feature 4 is stored as 5, and a leaf of class 1 as 2.
std::unique_ptr<zq::RFModelExplainer> explainerFromForest(const std::vector<TrainedTree>& forest,
                                                          int features,
                                                          bool withCounts) {
  std::vector<zq::DecisionTree> trees;
  for (const TrainedTree& tree : forest) {
    const size_t n = tree.leaf.size();
    std::vector<uint8_t> status(n), bestVar(n), nodeClass(n);
    std::vector<uint16_t> treeMap(2 * n), counts(2 * n);
    std::vector<float> threshold(n);
    for (size_t i = 0; i < n; ++i) {
      // A leaf is 1 and an inner node 0 here, unlike the model file, where modelFileBytes writes
      // -1 for a leaf and 1 for an inner node.
      status[i] = tree.leaf[i] ? 1 : 0;
      bestVar[i] = static_cast<uint8_t>(tree.leaf[i] ? 0 : tree.feature[i] + 1);
      // Left and right child share one array: node i has its left child at 2i and its right child
      // at 2i + 1. The class counts below are laid out the same way.
      treeMap[2 * i] = static_cast<uint16_t>(tree.leaf[i] ? 0 : tree.left[i] + 1);
      treeMap[2 * i + 1] = static_cast<uint16_t>(tree.leaf[i] ? 0 : tree.right[i] + 1);
      nodeClass[i] = static_cast<uint8_t>(tree.leaf[i] ? tree.cls[i] + 1 : 0);
      threshold[i] = tree.leaf[i] ? 0.0f : tree.threshold[i];
      counts[2 * i] = static_cast<uint16_t>(tree.count0[i]);
      counts[2 * i + 1] = static_cast<uint16_t>(tree.count1[i]);
    }
    if (withCounts)
      trees.emplace_back(status, bestVar, treeMap, nodeClass, threshold, counts);
    else
      trees.emplace_back(status, bestVar, treeMap, nodeClass, threshold);
  }
  return std::make_unique<zq::RFModelExplainer>(features, trees);
}

// Labels each row by majority vote. An even split goes to class 1, so 500 of 1000 trees are
// enough, whereas a tied leaf inside a tree goes to class 0.
std::vector<int> predictions(const std::vector<TrainedTree>& forest, const FeatureRows& rows) {
  std::vector<int> out;
  for (const auto& row : rows)
    out.push_back(voteShare(forest, row) >= 0.5 ? 1 : 0);
  return out;
}

}  // namespace

// Takes `positive` against all other labels, so it serves the 0/1 forest labels and the
// determination codes alike. The two vectors must run in the same order, one entry per recording.
// With 8 hits, 2 false alarms and 4 misses the result is 16 / 22 = 0.727.
double f1Score(const std::vector<int>& predicted, const std::vector<int>& expected, int positive) {
  double tp = 0, fp = 0, fn = 0;
  for (size_t i = 0; i < predicted.size(); ++i) {
    if (predicted[i] == positive && expected[i] == positive)
      ++tp;
    else if (predicted[i] == positive)
      ++fp;
    else if (expected[i] == positive)
      ++fn;
  }
  // Without a hit the score is 0; this also covers empty input and a class that never occurs,
  // where the formula would divide 0 by 0.
  return tp == 0 ? 0.0 : 2 * tp / (2 * tp + fp + fn);
}

namespace {

// The options of the three forests, kept together because training and the manifest both read
// them: the tree counts and seeds printed are the ones used.
struct ForestSettings {
  ForestOptions noise;
  ForestOptions nsr;
  ForestOptions simulated;
};

// Each forest gets a seed of its own, 49, 50 and 51 by default. The two NSR forests learn from the
// same rows, so a shared seed would give them the same random draws.
ForestSettings forestSettings(const RunOptions& options) {
  return {{options.noiseTrees, 215, 2, false, options.forestSeed, options.threads},
          {options.nsrTrees, 97, 2, false, options.forestSeed + 1, options.threads},
          {options.simulatedTrees, 235, 2, true, options.forestSeed + 2, options.threads}};
}

// Grows the three forests and lays out their model files.
void growForests(const ForestSettings& settings,
                 const FeatureRows& noiseRows,
                 const std::vector<int>& unreadable,
                 const FeatureRows& nsrRows,
                 const std::vector<int>& normalSinus,
                 RunOutput* out) {
  // The order of these three calls fixes the indices used for the files below, in forestsManifest
  // and for the determinations.
  out->forests.push_back(trainForest(noiseRows, unreadable, settings.noise));
  out->forests.push_back(trainForest(nsrRows, normalSinus, settings.nsr));
  out->forests.push_back(trainForest(nsrRows, normalSinus, settings.simulated));
  // The feature count is written into the file header and must equal the width of the rows the
  // forest was trained on. Only the simulated NSR forest carries its class counts.
  out->files["noise_default.rfm"] = modelFileBytes(out->forests[0], 9, false);
  out->files["nsr_default.rfm"] = modelFileBytes(out->forests[1], 51, false);
  out->files["nsr_saf_unclassified_simulated_v1.rfm"] = modelFileBytes(out->forests[2], 51, true);
}

// The manifest's "forests" entry: each forest's shape and its F1 on the held-out rows.
std::string forestsManifest(const ForestSettings& settings,
                            const std::vector<std::vector<TrainedTree>>& forests,
                            const FeatureRows& heldNoise,
                            const std::vector<int>& heldUnreadable,
                            const FeatureRows& heldNsr,
                            const std::vector<int>& heldNormal) {
  // The noise forest is judged on all held-out rows, the two NSR forests on the readable ones, so
  // each prediction vector must be paired with the labels of its own row set.
  const std::vector<int> noisePredicted = predictions(forests[0], heldNoise);
  const std::vector<int> nsrPredicted = predictions(forests[1], heldNsr);
  const std::vector<int> simulatedPredicted = predictions(forests[2], heldNsr);
  std::string manifest = "  \"forests\": {\n";
  manifest += "    \"noise_default.rfm\": {\"trees\": " + std::to_string(settings.noise.trees) +
              ", \"features\": 9, \"numbering\": \"breadth first\", \"heldOutF1\": "
              "{\"readable\": " +
              number(f1Score(noisePredicted, heldUnreadable, 0)) +
              ", \"unreadable\": " + number(f1Score(noisePredicted, heldUnreadable, 1)) + "}},\n";
  manifest += "    \"nsr_default.rfm\": {\"trees\": " + std::to_string(settings.nsr.trees) +
              ", \"features\": 51, \"numbering\": \"breadth first\", \"heldOutF1\": "
              "{\"other rhythm\": " +
              number(f1Score(nsrPredicted, heldNormal, 0)) +
              ", \"normal sinus rhythm\": " + number(f1Score(nsrPredicted, heldNormal, 1)) +
              "}},\n";
  manifest += "    \"nsr_saf_unclassified_simulated_v1.rfm\": {\"trees\": " +
              std::to_string(settings.simulated.trees) +
              ", \"features\": 51, \"numbering\": \"depth first\", \"classCounts\": true, "
              "\"heldOutF1\": {\"other rhythm\": " +
              number(f1Score(simulatedPredicted, heldNormal, 0)) +
              ", \"normal sinus rhythm\": " + number(f1Score(simulatedPredicted, heldNormal, 1)) +
              "}}\n  },\n";
  // The text ends with a comma and a line break because the synthetic manifest goes on with
  // another entry; runRealTraining removes the comma.
  return manifest;
}

// Plans and analyses both sets, trains on one and judges on the other, first each forest alone and
// then the determinations. Plans, feature rows and serialized messages are matched by index
// throughout.
RunOutput runSyntheticTraining(const RunOptions& options) {
  RunOutput out;
  const std::vector<RecordingPlan> training =
      planRecordings(options.dataSeed, options.trainingRecordings, false);
  out.heldOutPlans = planRecordings(options.dataSeed, options.heldOutRecordings, true);
  const FeatureSet train = computeFeatures(training, options.threads);
  out.heldOut = computeFeatures(out.heldOutPlans, options.threads);

  // The rhythm forests learn from the readable recordings: their answer counts only there.
  FeatureRows nsrRows;
  std::vector<int> nsrLabels;
  for (size_t i = 0; i < training.size(); ++i) {
    if (!training[i].unreadable) {
      nsrRows.push_back(train.nsr[i]);
      nsrLabels.push_back(train.normalSinus[i]);
    }
  }
  const ForestSettings settings = forestSettings(options);
  growForests(settings, train.noise, train.unreadable, nsrRows, nsrLabels, &out);

  // Held-out judgement: the forests alone, then the determinations with the new forests.
  const FeatureSet& held = out.heldOut;
  // Filtered as the training rows were, so the NSR forests are judged only on the kind of
  // recording they learned from. From here on the index in heldNsr no longer matches the one in
  // heldOutPlans.
  FeatureRows heldNsr;
  std::vector<int> heldNsrLabels;
  for (size_t i = 0; i < out.heldOutPlans.size(); ++i) {
    if (!out.heldOutPlans[i].unreadable) {
      heldNsr.push_back(held.nsr[i]);
      heldNsrLabels.push_back(held.normalSinus[i]);
    }
  }

  std::string manifest = "{\n";
  manifest +=
      "  \"tool\": \"ecg-forests\",\n  \"toolVersion\": \"" + std::string(kToolVersion) + "\",\n";
  manifest += "  \"dataSeed\": " + std::to_string(options.dataSeed) + ",\n  \"forestSeeds\": [" +
              std::to_string(settings.noise.seed) + ", " + std::to_string(settings.nsr.seed) +
              ", " + std::to_string(settings.simulated.seed) + "],\n";
  manifest += "  \"trainingRecordings\": " + std::to_string(options.trainingRecordings) +
              ",\n  \"heldOutRecordings\": " + std::to_string(options.heldOutRecordings) + ",\n";
  manifest +=
      "  \"recordingSeeds\": \"drawn from the data seed: stream 1 for training, stream 2 for "
      "the held-out recordings\",\n";
  manifest += "  \"ranges\": {\n";
  const auto ranges = parameterRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    const Range& r = ranges[i].second;
    // JSON allows no comma after the last entry, so the separator depends on the position.
    manifest += "    \"" + ranges[i].first + "\": {\"training\": [" + number(r.low) + ", " +
                number(r.high) + "], \"heldOutBand\": [" + number(r.bandLow) + ", " +
                number(r.bandHigh) + "]}" + (i + 1 < ranges.size() ? ",\n" : "\n");
  }
  manifest +=
      "  },\n  \"heldOutArtefactMix\": \"" + artefactMixNames()[heldOutArtefactMix()] + "\",\n";
  manifest +=
      forestsManifest(settings, out.forests, held.noise, held.unreadable, heldNsr, heldNsrLabels);

  // Determinations of the current analysis with the new forests.
  const zq::PulsorAIImpl impl(new zq::NoiseModel(explainerFromForest(out.forests[0], 9, false)),
                              new zq::NSRModel(explainerFromForest(out.forests[2], 51, true)));
  // The analysis above was given the noise forest and the simulated NSR forest with its counts.
  // The default NSR forest takes no part here and is judged only on its own.
  std::vector<int> expected, determined;
  // Runs over all held-out plans, the unreadable ones included, because "noise" is one of the
  // determinations to be scored.
  for (size_t i = 0; i < out.heldOutPlans.size(); ++i) {
    pulsor_ai::NoiseFeatures noiseFeatures;
    pulsor_ai::NSRFeatures nsrFeatures;
    pulsor_ai::AFResult af;
    // The features were serialized when the held-out set was computed, so only the decision step
    // runs again, not the signal analysis.
    noiseFeatures.ParseFromString(held.noiseMessages[i]);
    nsrFeatures.ParseFromString(held.nsrMessages[i]);
    af.ParseFromString(held.afMessages[i]);
    zq::AlgorithmResult result;
    impl.determinationFromFeatures(noiseFeatures, nsrFeatures, af, &result, nullptr);
    determined.push_back(result.determination);
    expected.push_back(expectedDetermination(out.heldOutPlans[i]));
  }
  manifest += "  \"heldOutDeterminationF1\": {";
  // Each determination is scored in turn as the positive class against the rest. A kind that is
  // never predicted correctly shows as 0.0000.
  const int kinds[] = {zq::AlgorithmResult::NOISE,
                       zq::AlgorithmResult::NORMAL,
                       zq::AlgorithmResult::ATRIAL_FIBRILLATION,
                       zq::AlgorithmResult::BRADYCARDIA,
                       zq::AlgorithmResult::TACHYCARDIA,
                       zq::AlgorithmResult::UNCLASSIFIED};
  for (size_t k = 0; k < 6; ++k) {
    manifest +=
        std::string(k == 0 ? "" : ", ") + "\"" +
        zq::labelForDetermination(static_cast<zq::AlgorithmResult::Determination>(kinds[k])) +
        "\": " + number(f1Score(determined, expected, kinds[k]));
  }
  manifest += "}\n}\n";
  // The manifest travels in the same map as the model files, so a caller can write out all of them
  // in one loop.
  out.files["manifest.json"] = std::vector<char>(manifest.begin(), manifest.end());
  return out;
}

// Synthetic recordings of one class, for a class the real recordings leave thin: the first
// `count` plans of the training stream that carry it. Unreadable ones come with half as many
// again of recordings whose electrodes barely touch, which the expert-labelled sets hardly hold:
// beats of 0.02 to 0.2 mV drowned in 0.1 to 0.5 mV (rms) of muscle noise.
std::vector<RecordingPlan> syntheticOfClass(uint64_t seed, int count, bool unreadable) {
  std::vector<RecordingPlan> picked;
  int drawn = 0;
  // Each round starts again with a longer draw: for a count of 100 it plans 400 recordings, then
  // 800, and so on until enough carry the class. Clearing the list first keeps plans of the
  // earlier round from being picked twice. A count of 0 skips the loop and gives an empty list.
  while (static_cast<int>(picked.size()) < count) {
    drawn += 4 * count;
    picked.clear();
    for (RecordingPlan& plan : planRecordings(seed, drawn, false)) {
      const bool wanted = unreadable ? plan.unreadable : !plan.unreadable && plan.normalSinus;
      if (wanted && static_cast<int>(picked.size()) < count)
        picked.push_back(std::move(plan));
    }
  }
  if (unreadable) {
    // A stream number of its own keeps these draws apart from streams 1 and 2, which the training
    // and held-out recordings use.
    sim::ecg::SeededRandom random(seed, 3);
    // The size is taken before the loop because the list grows inside it; the copies must not be
    // copied again.
    const size_t drawnCount = picked.size();
    // Every second plan is copied, so 100 plans become 150.
    for (size_t i = 1; i < drawnCount; i += 2) {
      picked.push_back(picked[i]);
      // The reference is taken after the push, which may move the vector's elements, and is used
      // only until the next one.
      sim::ecg::SyntheticEcgSpec& spec = picked.back().spec;
      spec.rAmplitudeMv = random.uniform(0.02, 0.2);
      // Resetting the noise would also lose the mains frequency of the copied plan, so it is saved
      // and put back. The other noise settings return to their defaults before the muscle noise is
      // set.
      const int mains = spec.noise.mainsHz;
      spec.noise = sim::ecg::NoiseSpec{};
      spec.noise.mainsHz = mains;
      spec.noise.muscleNoiseMv = random.uniform(0.1, 0.5);
    }
  }
  return picked;
}

// Rows to add so that a class of `have` rows out of `total` reaches the given share.
int toppingUp(size_t have, size_t total, double share) {
  // Added rows raise the total as well, so x solves (have + x) / (total + x) = share. With 50 of
  // 1000 rows and a share of 0.10, x = 50 / 0.9 = 55.6, rounded up to 56, which gives 106 of 1056.
  // The share must be below 1.
  const double need =
      (share * static_cast<double>(total) - static_cast<double>(have)) / (1.0 - share);
  return need > 0.0 ? static_cast<int>(std::ceil(need)) : 0;
}

// Splits the labelled recordings into training and held-out rows, tops up thin training classes,
// then trains and judges. Held-out rows stay purely real. An empty data set throws before any
// analysis.
RunOutput runRealTraining(const RunOptions& options) {
  RunOutput out;
  const std::vector<RealRecording> all = loadRealRecordings(options.dataFolder);
  if (all.empty())
    throw std::runtime_error("no recordings in " + options.dataFolder);
  // Signals are fetched through a callback by index, so entry i of the features belongs to all[i].
  const FeatureSet features = computeFeaturesOf(
      all.size(),
      [&](size_t i) {
        return SignalInput{realMillivolts(options.dataFolder, all[i]), 60};
      },
      options.threads);

  FeatureRows noiseRows, nsrRows, heldNoise, heldNsr;
  std::vector<int> unreadable, normalSinus, heldUnreadable, heldNormal;
  std::map<std::string, std::map<char, int>> counts;  // "training"/"heldOut" → label → recordings
  int refused = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    // A recording the analysis refused has no usable features; it is only counted for the manifest
    // and enters neither the rows nor the label counts.
    if (!features.analysed[i]) {
      ++refused;
      continue;
    }
    const RealRecording& r = all[i];
    ++counts[r.heldOut ? "heldOut" : "training"][r.label];
    FeatureRows& noise = r.heldOut ? heldNoise : noiseRows;
    (r.heldOut ? heldUnreadable : unreadable).push_back(r.label == '~' ? 1 : 0);
    noise.push_back(features.noise[i]);
    // Unreadable recordings go to the noise rows alone, so the NSR rows are fewer and their labels
    // need vectors of their own. "A" and "O" both become label 0.
    if (r.label != '~') {
      (r.heldOut ? heldNsr : nsrRows).push_back(features.nsr[i]);
      (r.heldOut ? heldNormal : normalSinus).push_back(r.label == 'N' ? 1 : 0);
    }
  }

  // Thin classes topped up with synthetic recordings.
  const size_t realUnreadable =
      static_cast<size_t>(std::count(unreadable.begin(), unreadable.end(), 1));
  const size_t realNormal =
      static_cast<size_t>(std::count(normalSinus.begin(), normalSinus.end(), 1));
  // The four amounts are worked out from the real rows alone, before anything is added.
  const int addUnreadable = toppingUp(realUnreadable, unreadable.size(), options.thinShare);
  const int addReadable =
      toppingUp(unreadable.size() - realUnreadable, unreadable.size(), options.thinShare);
  const int addNormal = toppingUp(realNormal, normalSinus.size(), options.thinShare);
  const int addOther =
      toppingUp(normalSinus.size() - realNormal, normalSinus.size(), options.thinShare);
  // Synthetic recordings can stand in only for unreadable and normal ones. If another class is
  // thin, the run stops rather than train on a lopsided set.
  if (addReadable > 0 || addOther > 0)
    throw std::runtime_error("the real recordings leave a readable or rhythm class thin");
  // Adds rows and labels to one forest's set only: unreadable recordings to the noise rows, normal
  // ones to the NSR rows. The noise forest therefore gets no extra readable rows.
  const auto addSynthetic = [&](const std::vector<RecordingPlan>& plans, bool toNoise) {
    const FeatureSet synthetic = computeFeatures(plans, options.threads);
    for (size_t i = 0; i < plans.size(); ++i) {
      if (toNoise) {
        noiseRows.push_back(synthetic.noise[i]);
        unreadable.push_back(synthetic.unreadable[i]);
      } else {
        nsrRows.push_back(synthetic.nsr[i]);
        normalSinus.push_back(synthetic.normalSinus[i]);
      }
    }
  };
  // More plans come back than asked for, because of the barely touching electrodes: 56 asked for
  // give 84, so the unreadable class ends somewhat above the wanted share.
  const std::vector<RecordingPlan> unreadablePlans =
      syntheticOfClass(options.dataSeed, addUnreadable, true);
  addSynthetic(unreadablePlans, true);
  addSynthetic(syntheticOfClass(options.dataSeed, addNormal, false), false);

  const ForestSettings settings = forestSettings(options);
  growForests(settings, noiseRows, unreadable, nsrRows, normalSinus, &out);
  // Only rows and labels are kept for a real run; heldOutPlans stays empty.
  out.heldOut.noise = heldNoise;
  out.heldOut.nsr = heldNsr;
  out.heldOut.unreadable = heldUnreadable;
  out.heldOut.normalSinus = heldNormal;

  std::string manifest = "{\n";
  manifest +=
      "  \"tool\": \"ecg-forests\",\n  \"toolVersion\": \"" + std::string(kToolVersion) + "\",\n";
  manifest +=
      "  \"data\": \"expert-labelled recordings: 2017 challenge training set (records "
      "A00001 to A00300 excluded), MIT-BIH Arrhythmia Database 30 s windows\",\n";
  manifest += "  \"splitSeed\": " + std::to_string(kSplitSeed) + ",\n  \"heldOut\": \"one in " +
              std::to_string(kHeldOutOneIn) +
              " by a seeded hash of the record name (Holter windows: of the patient)\",\n";
  manifest += "  \"dataSeed\": " + std::to_string(options.dataSeed) + ",\n  \"forestSeeds\": [" +
              std::to_string(settings.noise.seed) + ", " + std::to_string(settings.nsr.seed) +
              ", " + std::to_string(settings.simulated.seed) + "],\n";
  // Labels come out in character order, "~" last. A side without recordings gives an empty object.
  for (const char* side : {"training", "heldOut"}) {
    manifest += std::string("  \"") + side + "Recordings\": {";
    bool first = true;
    for (const auto& [label, n] : counts[side]) {
      manifest += std::string(first ? "" : ", ") + "\"" + label + "\": " + std::to_string(n);
      first = false;
    }
    manifest += "},\n";
  }
  manifest += "  \"refusedShorterThan10s\": " + std::to_string(refused) + ",\n";
  // The unreadable figure is the number of plans really added, extra copies included; for the
  // normal class the number asked for is the number added.
  manifest += "  \"syntheticAdded\": {\"unreadable\": " + std::to_string(unreadablePlans.size()) +
              ", \"normal sinus rhythm\": " + std::to_string(addNormal) + "},\n";
  std::string forests =
      forestsManifest(settings, out.forests, heldNoise, heldUnreadable, heldNsr, heldNormal);
  // The text ends in a comma and a line break, so the comma is the last character but one.
  forests.erase(forests.size() - 2, 1);  // the last entry: no comma
  manifest += forests + "}\n";
  out.files["manifest.json"] = std::vector<char>(manifest.begin(), manifest.end());
  return out;
}

}  // namespace

// An empty data folder selects the synthetic run. Only that run fills heldOutPlans and adds the
// determination scores to the manifest.
RunOutput runTraining(const RunOptions& options) {
  return options.dataFolder.empty() ? runSyntheticTraining(options) : runRealTraining(options);
}

}  // namespace ecg_forests
