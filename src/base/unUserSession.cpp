#include "unUserSession.h"

namespace nuvra {

namespace {
TUserSession* GUserSession = nullptr;
}  // namespace

TUserSession::TUserSession() { GUserSession = this; }

TUserSession::~TUserSession() {
  if (GUserSession == this) GUserSession = nullptr;
}

void TUserSession::InitAsWebUser() { FIsWebUser = true; }

TUserSession* UserSession() { return GUserSession; }

}  // namespace nuvra
