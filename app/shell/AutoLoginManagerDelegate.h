// AutoLoginManagerDelegate: the receiver of the start-up's hand-over to the auto-login, with the
// current user's account.
#pragma once

namespace vantaline {

struct UserAccount;

class AutoLoginManagerDelegate {
 public:
  virtual ~AutoLoginManagerDelegate() = default;
  virtual void autoLogin(const UserAccount& account) = 0;
};

}  // namespace vantaline
