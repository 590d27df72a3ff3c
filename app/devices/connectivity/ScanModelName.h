// ScanModelName: six blood-pressure monitor models whose scan looks for any model number; each
// case's raw value is the model's name, compared exactly (letter case and separators count).
#pragma once

#include <optional>
#include <string>

namespace vantaline {

enum class ScanModelName { rq3382mUzn, rq3382mUwf, rq3382mP, lv4186, lv2186, lv4186Qte };

std::string rawValue(ScanModelName name);
// The case whose model name equals the text exactly; none otherwise.
std::optional<ScanModelName> scanModelName(const std::string& rawValue);

}  // namespace vantaline
