// BloodPressure::combinedDeviceTest: the combined monitor's device filter made on the read texts,
// with the engine's answer for a column without value.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "vitals/bloodpressure/BloodPressure.h"

namespace {

struct BloodPressureCombinedDeviceCase {
  std::optional<std::string_view> name;
  std::optional<std::string_view> model;
  std::optional<bool> expected;
};

TEST(BloodPressureCombinedDeviceTest, AnswersAsTheEngineDoes) {
  using vantaline::BloodPressure;
  const std::vector<BloodPressureCombinedDeviceCase> cases{
      {"Nodarvix_00000151D1", "", true},
      {"Nodarvix_00000251D1", "", true},
      {"", "RQ-4410T_E3", true},
      {"x", "RQ-4410T_E3 rev", true},
      {"Nodarvix_00000351D1", "RQ-4410T", false},
      {"", "", false},
      {"0000015", "rq-4410t_e3", false},
      // A column without value: unknown unless another search holds.
      {std::nullopt, "", std::nullopt},
      {"", std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "RQ-4410T_E3", true},
      {"00000251", std::nullopt, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BloodPressure::combinedDeviceTest(c.name, c.model), c.expected)
        << c.name.value_or("<none>") << " / " << c.model.value_or("<none>");
}

}  // namespace
