// isWithinEKGWarningPeriod: whether the warning about the switched-off ECG feature is still due.
// The user default "dateOfShowingDisableEKGWarning" holds when it was first shown (milliseconds
// since 1970); the warning stays due for the first 14 whole days of the current calendar after
// it, and whenever that value is missing or not an integer.
#pragma once

namespace vantaline {

bool isWithinEKGWarningPeriod();

}  // namespace vantaline
