// Feature validation: the numerical features and the determination of one recording gathered in
// a pulsor_ai::NumericalFeatures message, saved as protobuf text or compared with a stored text
// reference (AF explanations never take part).
#pragma once

#include <string>

namespace ritmova::zq {

class PulsorAIImpl;

// Appends the recording's features to output_path. False, with an ERROR line, when the recording
// cannot be analysed or the file cannot be opened or written.
bool saveFeatures(const std::string& recording_path,
                  const std::string& output_path,
                  const PulsorAIImpl* pulsor_ai_impl);
// True when the recording's features match the reference. Otherwise errors holds the analysis's
// message, the reason the reference could not be read, or the differences.
bool testFeatureAccuracy(const std::string& recording_path,
                         const std::string& expected_path,
                         const PulsorAIImpl* pulsor_ai_impl,
                         std::string* errors);

}  // namespace ritmova::zq
