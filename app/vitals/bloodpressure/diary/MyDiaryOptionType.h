// MyDiaryOptionType: which diary entries of a reading a view lists: what was consumed or the
// symptoms felt.
#pragma once

namespace vantaline {

enum class MyDiaryOptionType { consumed = 0, symptoms = 1 };

}  // namespace vantaline
