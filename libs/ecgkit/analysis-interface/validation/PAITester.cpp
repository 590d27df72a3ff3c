/*
 * Runs a filter or a whole analysis over a recording and leaves the comparison with the stored
 * reference to the validation library. Both filter tests load their input through the same helper,
 * which refuses a recording before any filtering starts. Every test ends in one answering helper,
 * so reports reach the caller in the same way.
 */
#include "analysis-interface/validation/PAITester.h"

#include <optional>
#include <vector>

#include "analysis-interface/PAIFilters.h"
#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/filters/filter_result.pb.h"
#include "pulsor-ai/validation/FilterTestApi.h"
#include "pulsor-ai/validation/NumericalTestApi.h"
#include "recording/ECGSignal.h"
#include "recording/core/JKWReader.h"

namespace ritmova {

namespace {

// Lead I in millivolts, or the reason the recording is refused.
std::optional<std::string> paiTesterLeadI(const std::string& path, zq::ValidationSignal* signal) {
  // The status is checked before the rate, so an unreadable file is reported as such and not as a
  // wrong rate.
  const zq::JKWReader reader(path);
  if (reader.status() != 0)
    return std::string("Failed to read JKW file.");
  if (reader.sample_rate() != zq::SampleRate::Hz300)
    return std::string("Unexpected sample rate.");
  *signal = reader.GetECGSamples<zq::SampleRate::Hz300>(zq::ECGLead::LeadI)
                .Convert<zq::units::mV<double>>();
  return std::nullopt;
}

// Returns match untouched and writes the report only if there is one, so an empty text never wipes
// what errors held.
bool paiTesterAnswer(bool match, const std::string& text, std::string* errors) {
  if (errors != nullptr && !text.empty())
    *errors = text;
  return match;
}

}  // namespace

bool PAITester::testOfflineFilter(const PAIOfflineFilter& filter,
                                  const std::string& inputPath,
                                  const std::string& expectedOutputPath,
                                  std::string* errors) const {
  zq::ValidationSignal input;
  if (auto refused = paiTesterLeadI(inputPath, &input))
    return paiTesterAnswer(false, *refused, errors);
  std::vector<double> samples;
  samples.reserve(input.size());
  for (const auto& v : input)
    samples.push_back(v.value);
  const auto signal = ECGSignal::createWithMillivoltSamples(samples.data(), samples.size(), 2);
  zq::ValidationSignal output;
  // A filter that answers null, as the base class does, leaves output empty; the comparison still
  // runs and decides the verdict.
  if (const auto filtered = filter.filter(*signal)) {
    // Sized by the filtered signal's own length, not the input's, because getMVSamples fills a
    // bare pointer.
    std::vector<double> values(filtered->length(), 0.0);
    filtered->getMVSamples(values.data());
    for (double v : values)
      output.push_back(zq::units::mV<double>(v));
  }
  std::string text;
  const bool match = zq::testGenericFilterResult(output, expectedOutputPath, &text);
  return paiTesterAnswer(match, text, errors);
}

bool PAITester::testStreamingFilter(PAIStreamingFilter& filter,
                                    const std::string& inputPath,
                                    const std::string& expectedOutputPath,
                                    std::string* errors) const {
  zq::ValidationSignal input;
  if (auto refused = paiTesterLeadI(inputPath, &input))
    return paiTesterAnswer(false, *refused, errors);
  pulsor_ai::FilterResult result;
  for (size_t i = 0; i < input.size(); ++i) {
    // Fresh for each sample; a pointer kept across the loop would record an old heart rate again
    // at later samples.
    std::shared_ptr<PAIHeartRateUpdate> update;
    result.add_filtered_samples(filter.filterSample(input[i].value, &update));
    if (update) {
      // The key is the zero-based index of the sample that brought the update: one returned with
      // the 301st sample is stored under 300, one second into a 300 Hz recording.
      pulsor_ai::HeartRateUpdate& entry =
          (*result.mutable_heart_rate_updates())[static_cast<int32_t>(i)];
      entry.set_valid(true);
      // The cast drops the fraction, so 71.9 is stored as 71.
      entry.set_heart_rate(static_cast<int32_t>(update->heartRate()));
      entry.set_delay(static_cast<int32_t>(update->delay()));
    }
  }
  std::string text;
  const bool match = zq::testGenericFilterResult(result, expectedOutputPath, &text);
  return paiTesterAnswer(match, text, errors);
}

bool PAITester::testFile(const std::string& path,
                         const std::string& expectedFeaturesPath,
                         std::string* errors) const {
  // Built anew for each call, so no analyser object is carried from one file to the next. The
  // paths go straight on, without the lead and rate checks of the filter tests.
  const zq::PulsorAIImpl impl;
  std::string text;
  const bool match = zq::testFeatureAccuracy(path, expectedFeaturesPath, &impl, &text);
  return paiTesterAnswer(match, text, errors);
}

}  // namespace ritmova
