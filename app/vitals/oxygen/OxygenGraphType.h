// OxygenGraphType and OxygenDataSetType: which value of a blood-oxygen reading a history graph
// shows (oxygen saturation or pulse), and which graph a chart entry belongs to.
#pragma once

#include <cstdint>

namespace vantaline {

class BloodOxygen;

enum class OxygenGraphType { bloodOxygen, pulse };
enum class OxygenDataSetType { bloodOxygen, pulse };

// oxygenLevel for bloodOxygen, pulse for pulse.
int64_t graphValue(const BloodOxygen& reading, OxygenGraphType type);

}  // namespace vantaline
