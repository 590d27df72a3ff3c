#include "pulsor-ai/validation/FilterTestApi.h"

#include <sstream>

#include "pulsor-ai/filters/filter_result.pb.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/Status.h"
#include "pulsor-ai/validation/ProtoMatcher.h"
#include "pulsor-ai/validation/TextProtoFiles.h"
#include "recording/core/JKWReader.h"

namespace ritmova::zq {

namespace {

// *signal is assigned only once the reader reports status 0, so after a failure the caller's
// signal is unchanged.
Status filterValidationLeadI(const std::string& recording_path, ValidationSignal* signal) {
  const JKWReader reader(recording_path);
  if (reader.status() != 0)
    return makeStatus(Status::INPUT_ERROR, "Failed to read JKW file.");
  *signal = reader.GetECGSamples<SampleRate::Hz300>(ECGLead::LeadI).Convert<units::mV<double>>();
  return OKStatus();
}

// The filter gets the whole signal in one call. Its outputs are appended to result, so a message
// that already holds samples would keep them in front of the new ones.
Status resultsFromOfflineFilter(const std::string& recording_path,
                                const OfflineFilter<SampleRate::Hz300>* offline_filter,
                                pulsor_ai::FilterResult* result) {
  CheckNotNull(__FILE__, __LINE__, "'offline_filter' must be non-NULL.", offline_filter);
  CheckNotNull(__FILE__, __LINE__, "'result' must be non-NULL.", result);
  ValidationSignal signal;
  const Status status = filterValidationLeadI(recording_path, &signal);
  if (status.code != Status::OK)
    return status;
  for (const auto& v : offline_filter->filter(signal))
    result->add_filtered_samples(v.value);
  return OKStatus();
}

// Samples go in one at a time and in recording order, because each call advances the filter's
// state.
Status resultsFromStreamingFilter(const std::string& recording_path,
                                  StreamingFilter* streaming_filter,
                                  pulsor_ai::FilterResult* result) {
  CheckNotNull(__FILE__, __LINE__, "'streaming_filter' must be non-NULL.", streaming_filter);
  CheckNotNull(__FILE__, __LINE__, "'result' must be non-NULL.", result);
  ValidationSignal signal;
  const Status status = filterValidationLeadI(recording_path, &signal);
  if (status.code != Status::OK)
    return status;
  for (size_t i = 0; i < signal.size(); ++i) {
    // A new object for each sample keeps values written for an earlier sample from being recorded
    // under a later index.
    HeartRateUpdate update;
    const units::mV<double> y = streaming_filter->filterSample(signal[i], &update);
    result->add_filtered_samples(y.value);
    if (update.valid) {
      // The map key is the index of the input sample, and operator[] creates the entry: an update
      // on the third sample is stored under key 2. Samples without a valid update get no entry,
      // while filtered_samples grows by one for each input sample.
      pulsor_ai::HeartRateUpdate& entry =
          (*result->mutable_heart_rate_updates())[static_cast<int32_t>(i)];
      entry.set_valid(update.valid);
      entry.set_heart_rate(update.heart_rate);
      entry.set_delay(update.delay);
    }
  }
  return OKStatus();
}

// The status is tested before the file is opened, because Replace truncates at opening: a failed
// run leaves an existing output file as it was.
bool saveFilterRun(Status status,
                   const pulsor_ai::FilterResult& result,
                   const std::string& output_path) {
  if (status.code != Status::OK) {
    if (global_log_level <= ERROR)
      Log(ERROR).stream() << status.message;
    return false;
  }
  return writeTextProto(output_path, result, TextProtoWrite::Replace);
}

bool testFilterRun(Status status,
                   const pulsor_ai::FilterResult& result,
                   const std::string& expected_path,
                   std::string* errors) {
  // A null message becomes an empty string, since assigning a null pointer to a std::string is
  // undefined.
  if (status.code != Status::OK) {
    *errors = status.message != nullptr ? status.message : "";
    return false;
  }
  return testGenericFilterResult(result, expected_path, errors);
}

}  // namespace

bool saveGenericFilterResult(const ValidationSignal& signal, const std::string& output_path) {
  pulsor_ai::FilterResult result;
  for (const auto& v : signal)
    result.add_filtered_samples(v.value);
  return writeTextProto(output_path, result, TextProtoWrite::Replace);
}

bool saveOfflineFilterResult(const std::string& recording_path,
                             const std::string& output_path,
                             const OfflineFilter<SampleRate::Hz300>* offline_filter) {
  CheckNotNull(__FILE__, __LINE__, "'offline_filter' must be non-NULL.", offline_filter);
  pulsor_ai::FilterResult result;
  const Status status = resultsFromOfflineFilter(recording_path, offline_filter, &result);
  return saveFilterRun(status, result, output_path);
}

bool saveStreamingFilterResult(const std::string& recording_path,
                               const std::string& output_path,
                               StreamingFilter* streaming_filter) {
  CheckNotNull(__FILE__, __LINE__, "'streaming_filter' must be non-NULL.", streaming_filter);
  pulsor_ai::FilterResult result;
  const Status status = resultsFromStreamingFilter(recording_path, streaming_filter, &result);
  return saveFilterRun(status, result, output_path);
}

// errors is overwritten on each path. On a match it ends up empty, because MatchProto writes its
// report to the listener only when the messages differ.
bool testGenericFilterResult(const pulsor_ai::FilterResult& result,
                             const std::string& expected_path,
                             std::string* errors) {
  CheckNotNull(__FILE__, __LINE__, "'errors' must be non-NULL.", errors);
  pulsor_ai::FilterResult expected;
  if (auto failure = readTextProto(expected_path, &expected)) {
    *errors = *failure;
    return false;
  }
  // The listener writes into this stream, so the stream is declared first and outlives it.
  std::ostringstream text;
  SimpleResultListener listener(&text);
  // Naming the matcher type turns the polymorphic matcher into one for this message type.
  // EqualsProto has copied expected into text by then, and the match parses that text again.
  const ::testing::Matcher<const pulsor_ai::FilterResult&> matcher = EqualsProto(expected);
  const bool match = matcher.MatchAndExplain(result, &listener);
  *errors = text.str();
  return match;
}

// The message built here has no heart-rate updates, so a reference that lists some does not match.
bool testGenericFilterResult(const ValidationSignal& signal,
                             const std::string& expected_path,
                             std::string* errors) {
  pulsor_ai::FilterResult result;
  for (const auto& v : signal)
    result.add_filtered_samples(v.value);
  return testGenericFilterResult(result, expected_path, errors);
}

bool testOfflineFilterAccuracy(const std::string& recording_path,
                               const std::string& expected_path,
                               const OfflineFilter<SampleRate::Hz300>* offline_filter,
                               std::string* errors) {
  CheckNotNull(__FILE__, __LINE__, "'offline_filter' must be non-NULL.", offline_filter);
  CheckNotNull(__FILE__, __LINE__, "'errors' must be non-NULL.", errors);
  pulsor_ai::FilterResult result;
  const Status status = resultsFromOfflineFilter(recording_path, offline_filter, &result);
  return testFilterRun(status, result, expected_path, errors);
}

bool testStreamingFilterAccuracy(const std::string& recording_path,
                                 const std::string& expected_path,
                                 StreamingFilter* streaming_filter,
                                 std::string* errors) {
  CheckNotNull(__FILE__, __LINE__, "'streaming_filter' must be non-NULL.", streaming_filter);
  CheckNotNull(__FILE__, __LINE__, "'errors' must be non-NULL.", errors);
  pulsor_ai::FilterResult result;
  const Status status = resultsFromStreamingFilter(recording_path, streaming_filter, &result);
  return testFilterRun(status, result, expected_path, errors);
}

}  // namespace ritmova::zq
