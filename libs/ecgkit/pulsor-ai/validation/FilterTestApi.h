// Filter validation: a filter run over lead I of a 300 Hz recording (in millivolts) gathered in a
// pulsor_ai::FilterResult (every output sample; for streaming filters every heart-rate update
// under the index of the input sample that produced it), saved as protobuf text or compared with
// a stored text reference. A recording at another rate gives an empty run. The filter is neither
// reset before nor after a run.
#pragma once

#include <string>

#include "pulsor-ai/filters/OfflineFilter.h"
#include "pulsor-ai/filters/StreamingFilter.h"
#include "recording/core/ECGSignalDynamicBase.h"

namespace pulsor_ai {
class FilterResult;
}

namespace ritmova::zq {

using ValidationSignal = ECGSignalDynamicBase<units::mV<double>, SampleRate::Hz300>;

// The save functions replace output_path's contents; false, with an ERROR line, when the
// recording cannot be read or the file cannot be opened or written.
bool saveGenericFilterResult(const ValidationSignal& signal, const std::string& output_path);
bool saveOfflineFilterResult(const std::string& recording_path,
                             const std::string& output_path,
                             const OfflineFilter<SampleRate::Hz300>* offline_filter);
bool saveStreamingFilterResult(const std::string& recording_path,
                               const std::string& output_path,
                               StreamingFilter* streaming_filter);

// True when the result matches the reference; otherwise errors holds why: the recording or the
// reference could not be read (naming the file), or the differences.
bool testGenericFilterResult(const pulsor_ai::FilterResult& result,
                             const std::string& expected_path,
                             std::string* errors);
bool testGenericFilterResult(const ValidationSignal& signal,
                             const std::string& expected_path,
                             std::string* errors);
bool testOfflineFilterAccuracy(const std::string& recording_path,
                               const std::string& expected_path,
                               const OfflineFilter<SampleRate::Hz300>* offline_filter,
                               std::string* errors);
bool testStreamingFilterAccuracy(const std::string& recording_path,
                                 const std::string& expected_path,
                                 StreamingFilter* streaming_filter,
                                 std::string* errors);

}  // namespace ritmova::zq
