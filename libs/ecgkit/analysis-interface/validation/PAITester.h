// PAITester: the validation of the filter interface classes and of a recording's features for an
// outside harness. A filter runs over lead I of a 300 Hz recording (in millivolts) and its output
// is compared with a stored text reference; the feature test uses a default analysis. Each test
// answers whether everything matched and, through errors when given, why not.
#pragma once

#include <string>

namespace ritmova {

class PAIOfflineFilter;
class PAIStreamingFilter;

class PAITester {
 public:
  // Paths are UTF-8. errors, when given, receives the report of a failed test (a recording that
  // cannot be read, "Unexpected sample rate." for a rate other than 300 Hz, a reference that
  // cannot be read, or the differences); after a match it is left as it was.
  bool testOfflineFilter(const PAIOfflineFilter& filter,
                         const std::string& inputPath,
                         const std::string& expectedOutputPath,
                         std::string* errors) const;
  // The filter is advanced by the run (not reset before or after).
  bool testStreamingFilter(PAIStreamingFilter& filter,
                           const std::string& inputPath,
                           const std::string& expectedOutputPath,
                           std::string* errors) const;
  bool testFile(const std::string& path,
                const std::string& expectedFeaturesPath,
                std::string* errors) const;
};

}  // namespace ritmova
