// ForestRun: one whole training of the three ECG forests: plans the recordings, computes their
// features with the analysis, grows the noise forest, the default NSR forest and the simulated NSR
// forest (with class counts), judges each on the held-out recordings and writes the model files
// and a manifest. The same options give the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ForestTrainer.h"
#include "TrainingData.h"

namespace ecg_forests {

inline constexpr const char* kToolVersion = "1.0.0";

struct RunOptions {
  uint64_t dataSeed = 20261217;
  uint64_t forestSeed = 49;
  int trainingRecordings = 3000;
  int heldOutRecordings = 600;
  int noiseTrees = 1000;
  int nsrTrees = 1000;
  int simulatedTrees = 400;
  int threads = 4;
};

struct RunOutput {
  std::map<std::string, std::vector<char>> files;  // file name → bytes (model files, manifest)
  std::vector<std::vector<TrainedTree>> forests;   // noise, default NSR, simulated NSR
  std::vector<RecordingPlan> heldOutPlans;
  FeatureSet heldOut;
};

RunOutput runTraining(const RunOptions& options);

// F1 of class `positive` for the predicted and expected labels.
double f1Score(const std::vector<int>& predicted, const std::vector<int>& expected, int positive);

}  // namespace ecg_forests
