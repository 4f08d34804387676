#pragma once
// TItfObject: the common base object. It carries a list of listeners and notifies them, from the last
// registered to the first, in a walk that survives listeners registering or unregistering listeners.

#include <cstdint>
#include <vector>

namespace nuvra {

class TItfObject;

// A listener: a target object plus the code to call on it. Two listeners are the same listener when both
// the target and the code are equal. Bind a member function with MakeNotifyEvent<&T::Method>(target).
struct TItfNotifyEvent {
  using TCode = void (*)(void* ATarget, TItfObject* ASender, std::intptr_t ANotify, std::intptr_t AParam1,
                         std::intptr_t AParam2);
  void* Target = nullptr;
  TCode Code = nullptr;

  void operator()(TItfObject* ASender, std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t AParam2) const {
    Code(Target, ASender, ANotify, AParam1, AParam2);
  }
  friend bool operator==(const TItfNotifyEvent&, const TItfNotifyEvent&) = default;
};

namespace detail {
// The code of a listener bound to member function AMethod of T; one function per (T, AMethod), so its
// address identifies the member function.
template <auto AMethod, class T>
void CallNotifyMethod(void* ATarget, TItfObject* ASender, std::intptr_t ANotify, std::intptr_t AParam1,
                      std::intptr_t AParam2) {
  (static_cast<T*>(ATarget)->*AMethod)(ASender, ANotify, AParam1, AParam2);
}
}  // namespace detail

// Binds member function AMethod (void (TItfObject*, intptr_t, intptr_t, intptr_t)) of ATarget as a listener.
template <auto AMethod, class T>
TItfNotifyEvent MakeNotifyEvent(T* ATarget) {
  return {ATarget, &detail::CallNotifyMethod<AMethod, T>};
}

using TItfNotifyEvents = std::vector<TItfNotifyEvent>;

// Observable base object. Lifetime is explicit: an owner or a creator deletes it; listeners do not keep it
// alive and it does not own them.
class TItfObject {
 public:
  TItfObject() = default;
  virtual ~TItfObject() = default;
  TItfObject(const TItfObject&) = delete;
  TItfObject& operator=(const TItfObject&) = delete;

  // True when the object's class implements the interface I.
  template <class I>
  bool AcceptInterface() const {
    return dynamic_cast<const I*>(this) != nullptr;
  }

  // Appends AListener at the end, without a duplicate check.
  void RegisterListener(const TItfNotifyEvent& AListener);
  // Removes the last registered entry equal to AListener; does nothing when there is none.
  void UnregisterListener(const TItfNotifyEvent& AListener);
  const TItfNotifyEvents& Listeners() const { return FListeners; }

  // Calls every listener as Listener(this, ANotify, AParam1, AParam2), the last registered first.
  virtual void Notify(std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t AParam2);

 private:
  // Position of the last entry equal to AListener; -1 when there is none.
  std::intptr_t LastIndexOfListener(const TItfNotifyEvent& AListener) const;

  TItfNotifyEvents FListeners;
};

}  // namespace nuvra
