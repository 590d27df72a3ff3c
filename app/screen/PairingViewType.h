// PairingViewType: the flow a pairing screen belongs to, handed from screen to screen.
// PairingFromView: where a pairing flow was opened.
#pragma once

namespace vantaline {

enum class PairingViewType {
  add = 0,
  edit = 1,
  migrate = 2,
  migrateTDUser = 3,
  halvernAdd = 4,
  halvernEdit = 5,
  ekgAdd = 6,
  purchaseCap = 7,
  dashboard = 8,
  pairingUnmatched = 9,
  ppw = 10,
};

enum class PairingFromView { Profile = 0, SignIn = 1, Migration = 2 };

}  // namespace vantaline
