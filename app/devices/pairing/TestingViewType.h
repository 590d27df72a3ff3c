// TestingViewType: the flow a pairing or testing screen was opened in.
#pragma once

namespace vantaline {

enum class TestingViewType {
  pairing = 0,
  testing = 1,
  pairingAfterTesting = 2,
  pairingUnmatched = 3
};

}  // namespace vantaline
