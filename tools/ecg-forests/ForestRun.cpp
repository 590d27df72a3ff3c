#include "ForestRun.h"

#include <cstdio>
#include <memory>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"

namespace ecg_forests {

namespace {

namespace zq = ritmova::zq;

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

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
      status[i] = tree.leaf[i] ? 1 : 0;
      bestVar[i] = static_cast<uint8_t>(tree.leaf[i] ? 0 : tree.feature[i] + 1);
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

std::vector<int> predictions(const std::vector<TrainedTree>& forest, const FeatureRows& rows) {
  std::vector<int> out;
  for (const auto& row : rows)
    out.push_back(voteShare(forest, row) >= 0.5 ? 1 : 0);
  return out;
}

}  // namespace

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
  return tp == 0 ? 0.0 : 2 * tp / (2 * tp + fp + fn);
}

RunOutput runTraining(const RunOptions& options) {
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
  ForestOptions noise{options.noiseTrees, 215, 2, false, options.forestSeed, options.threads};
  ForestOptions nsr{options.nsrTrees, 97, 2, false, options.forestSeed + 1, options.threads};
  ForestOptions simulated{options.simulatedTrees, 235, 2, true, options.forestSeed + 2,
                          options.threads};
  out.forests.push_back(trainForest(train.noise, train.unreadable, noise));
  out.forests.push_back(trainForest(nsrRows, nsrLabels, nsr));
  out.forests.push_back(trainForest(nsrRows, nsrLabels, simulated));
  out.files["noise_default.rfm"] = modelFileBytes(out.forests[0], 9, false);
  out.files["nsr_default.rfm"] = modelFileBytes(out.forests[1], 51, false);
  out.files["nsr_saf_unclassified_simulated_v1.rfm"] = modelFileBytes(out.forests[2], 51, true);

  // Held-out judgement: the forests alone, then the determinations with the new forests.
  const FeatureSet& held = out.heldOut;
  FeatureRows heldNsr;
  std::vector<int> heldNsrLabels;
  for (size_t i = 0; i < out.heldOutPlans.size(); ++i) {
    if (!out.heldOutPlans[i].unreadable) {
      heldNsr.push_back(held.nsr[i]);
      heldNsrLabels.push_back(held.normalSinus[i]);
    }
  }
  const std::vector<int> noisePredicted = predictions(out.forests[0], held.noise);
  const std::vector<int> nsrPredicted = predictions(out.forests[1], heldNsr);
  const std::vector<int> simulatedPredicted = predictions(out.forests[2], heldNsr);

  std::string manifest = "{\n";
  manifest +=
      "  \"tool\": \"ecg-forests\",\n  \"toolVersion\": \"" + std::string(kToolVersion) + "\",\n";
  manifest += "  \"dataSeed\": " + std::to_string(options.dataSeed) + ",\n  \"forestSeeds\": [" +
              std::to_string(noise.seed) + ", " + std::to_string(nsr.seed) + ", " +
              std::to_string(simulated.seed) + "],\n";
  manifest += "  \"trainingRecordings\": " + std::to_string(options.trainingRecordings) +
              ",\n  \"heldOutRecordings\": " + std::to_string(options.heldOutRecordings) + ",\n";
  manifest +=
      "  \"recordingSeeds\": \"drawn from the data seed: stream 1 for training, stream 2 for "
      "the held-out recordings\",\n";
  manifest += "  \"ranges\": {\n";
  const auto ranges = parameterRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    const Range& r = ranges[i].second;
    manifest += "    \"" + ranges[i].first + "\": {\"training\": [" + number(r.low) + ", " +
                number(r.high) + "], \"heldOutBand\": [" + number(r.bandLow) + ", " +
                number(r.bandHigh) + "]}" + (i + 1 < ranges.size() ? ",\n" : "\n");
  }
  manifest +=
      "  },\n  \"heldOutArtefactMix\": \"" + artefactMixNames()[heldOutArtefactMix()] + "\",\n";
  manifest += "  \"forests\": {\n";
  manifest += "    \"noise_default.rfm\": {\"trees\": " + std::to_string(noise.trees) +
              ", \"features\": 9, \"numbering\": \"breadth first\", \"heldOutF1\": "
              "{\"readable\": " +
              number(f1Score(noisePredicted, held.unreadable, 0)) +
              ", \"unreadable\": " + number(f1Score(noisePredicted, held.unreadable, 1)) + "}},\n";
  manifest += "    \"nsr_default.rfm\": {\"trees\": " + std::to_string(nsr.trees) +
              ", \"features\": 51, \"numbering\": \"breadth first\", \"heldOutF1\": "
              "{\"other rhythm\": " +
              number(f1Score(nsrPredicted, heldNsrLabels, 0)) +
              ", \"normal sinus rhythm\": " + number(f1Score(nsrPredicted, heldNsrLabels, 1)) +
              "}},\n";
  manifest +=
      "    \"nsr_saf_unclassified_simulated_v1.rfm\": {\"trees\": " +
      std::to_string(simulated.trees) +
      ", \"features\": 51, \"numbering\": \"depth first\", \"classCounts\": true, "
      "\"heldOutF1\": {\"other rhythm\": " +
      number(f1Score(simulatedPredicted, heldNsrLabels, 0)) +
      ", \"normal sinus rhythm\": " + number(f1Score(simulatedPredicted, heldNsrLabels, 1)) +
      "}}\n  },\n";

  // Determinations of the current analysis with the new forests.
  const zq::PulsorAIImpl impl(new zq::NoiseModel(explainerFromForest(out.forests[0], 9, false)),
                              new zq::NSRModel(explainerFromForest(out.forests[2], 51, true)));
  std::vector<int> expected, determined;
  for (size_t i = 0; i < out.heldOutPlans.size(); ++i) {
    pulsor_ai::NoiseFeatures noiseFeatures;
    pulsor_ai::NSRFeatures nsrFeatures;
    pulsor_ai::AFResult af;
    noiseFeatures.ParseFromString(held.noiseMessages[i]);
    nsrFeatures.ParseFromString(held.nsrMessages[i]);
    af.ParseFromString(held.afMessages[i]);
    zq::AlgorithmResult result;
    impl.determinationFromFeatures(noiseFeatures, nsrFeatures, af, &result, nullptr);
    determined.push_back(result.determination);
    expected.push_back(expectedDetermination(out.heldOutPlans[i]));
  }
  manifest += "  \"heldOutDeterminationF1\": {";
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
  out.files["manifest.json"] = std::vector<char>(manifest.begin(), manifest.end());
  return out;
}

}  // namespace ecg_forests
