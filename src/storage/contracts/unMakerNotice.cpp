/*
 * Keeps the sender in a function-local static built on first use. SendMakerNotice calls it only
 * when it is not empty, so otherwise notices are dropped.
 */
#include "unMakerNotice.h"

#include <utility>

namespace nuvra {

namespace {
TMakerNoticeSender& Sender() {
  static TMakerNoticeSender sender;
  return sender;
}
}  // namespace

void SetMakerNoticeSender(TMakerNoticeSender ASender) { Sender() = std::move(ASender); }

void SendMakerNotice(std::string_view ASource, std::string_view AText) {
  if (Sender()) Sender()(ASource, AText);
}

}  // namespace nuvra
