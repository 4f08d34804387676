#pragma once
// The notices the storage engine sends to the product's maker (a deprecated table-file format was read).
// Sending is a web request, which the storage engine does not make itself: the worker installs the sender.

#include <functional>
#include <string_view>

namespace nuvra {

// Sends one notice: its source (which program and machine) and its text. It must not raise.
using TMakerNoticeSender = std::function<void(std::string_view ASource, std::string_view AText)>;

// Installs the sender; an empty one removes it (then notices are dropped).
void SetMakerNoticeSender(TMakerNoticeSender ASender);
// Passes the notice to the installed sender, if any.
void SendMakerNotice(std::string_view ASource, std::string_view AText);

}  // namespace nuvra
