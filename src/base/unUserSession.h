#pragma once
// The user session: who the browser user is to the database and what the user may do.

namespace nuvra {

// One per process, owned by the worker object; while it exists UserSession() returns it. Until the users
// table resolves employees and partners, every browser user is a web user.
class TUserSession {
 public:
  TUserSession();
  ~TUserSession();
  TUserSession(const TUserSession&) = delete;
  TUserSession& operator=(const TUserSession&) = delete;

  // Makes the session that of an anonymous visitor of the web site.
  void InitAsWebUser();
  bool IsWebUser() const { return FIsWebUser; }

 private:
  bool FIsWebUser = false;
};

// The process's user session, or nullptr before the worker created it / after it freed it.
TUserSession* UserSession();

}  // namespace nuvra
