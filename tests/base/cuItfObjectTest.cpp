/*
 * Tests the listener list of TItfObject. A listener is registered as a notify event made from a
 * member function and an object, and Notify calls the listeners newest first, passing the sender
 * and three integers. The list may change while a notification is running. TRecorder appends its
 * name to a shared journal and can run an injected action during its call, which the fixture uses
 * to register or unregister listeners in the middle of a walk. Recorders are held by unique_ptr so
 * their addresses, which are part of each event's identity, stay fixed as the vector grows.
 */
#include "cuItfObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nuvra {
namespace {

// A listener that records its calls into a shared journal and may run an action while it is called.
struct TRecorder {
  std::string Name;
  // Not owned. It points at the fixture's journal, which is declared before the recorders and so
  // is destroyed after them.
  std::vector<std::string>* Journal;
  std::function<void()> OnCall;

  void Listen(TItfObject* ASender, std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t AParam2) {
    Journal->push_back(Name);
    // The action runs after the journal entry, so a listener that unregisters itself is still
    // recorded for the current walk.
    if (OnCall) OnCall();
  }
  // The event pairs this object with Listen, so two recorders give events that compare unequal
  // even though the code is the same.
  TItfNotifyEvent Event() { return MakeNotifyEvent<&TRecorder::Listen>(this); }
};

class ItfObjectNotify : public ::testing::Test {
 protected:
  TRecorder& Add(const std::string& AName) {
    // The recorder is stored on the heap before it is registered, so the event captures an address
    // that will not move.
    FRecorders.push_back(std::make_unique<TRecorder>(TRecorder{AName, &FJournal, {}}));
    FSubject.RegisterListener(FRecorders.back()->Event());
    return *FRecorders.back();
  }

  TItfObject FSubject;
  std::vector<std::string> FJournal;
  std::vector<std::unique_ptr<TRecorder>> FRecorders;
};

TEST_F(ItfObjectNotify, CallsListenersFromLastRegisteredToFirst) {
  Add("A");
  Add("B");
  Add("C");
  FSubject.Notify(1, 2, 3);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ItfObjectNotify, PassesSenderAndParameters) {
  struct TProbe {
    TItfObject* Sender = nullptr;
    std::intptr_t Values[3] = {};
    void Listen(TItfObject* ASender, std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t AParam2) {
      Sender = ASender;
      Values[0] = ANotify;
      Values[1] = AParam1;
      Values[2] = AParam2;
    }
  } probe;
  FSubject.RegisterListener(MakeNotifyEvent<&TProbe::Listen>(&probe));
  FSubject.Notify(7, -8, 9);
  EXPECT_EQ(probe.Sender, &FSubject);
  EXPECT_EQ(probe.Values[0], 7);
  EXPECT_EQ(probe.Values[1], -8);
  EXPECT_EQ(probe.Values[2], 9);
}

TEST_F(ItfObjectNotify, IdentityIsTargetAndCode) {
  TRecorder& a = Add("A");
  Add("B");
  FSubject.RegisterListener(a.Event());  // A twice: unregistering removes the last entry only
  FSubject.UnregisterListener(a.Event());
  ASSERT_EQ(FSubject.Listeners().size(), 2u);
  // Entry 0 is A's first registration, which survives because unregistering takes only the newest
  // matching entry.
  EXPECT_EQ(FSubject.Listeners()[0], a.Event());
  TRecorder stranger{"S", &FJournal, {}};
  FSubject.UnregisterListener(stranger.Event());  // same code, other target: not registered
  EXPECT_EQ(FSubject.Listeners().size(), 2u);
}

TEST_F(ItfObjectNotify, ListenerUnregisteringItselfLetsTheOthersRunOnce) {
  Add("A");
  Add("B");
  TRecorder& c = Add("C");
  Add("D");
  // The lambda captures c by reference. The fixture owns c, so c stays valid across both
  // notifications.
  c.OnCall = [&] { FSubject.UnregisterListener(c.Event()); };
  FSubject.Notify(0, 0, 0);
  // C is still recorded in the walk where it removes itself, and D, B and A each run exactly once.
  EXPECT_EQ(FJournal, (std::vector<std::string>{"D", "C", "B", "A"}));
  FJournal.clear();
  FSubject.Notify(0, 0, 0);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"D", "B", "A"}));
}

TEST_F(ItfObjectNotify, LastListenerUnregisteringItselfLetsTheOthersRunOnce) {
  Add("A");
  Add("B");
  TRecorder& c = Add("C");
  c.OnCall = [&] { FSubject.UnregisterListener(c.Event()); };
  FSubject.Notify(0, 0, 0);
  // C is called first, so removing the top entry still leaves B and A to run.
  EXPECT_EQ(FJournal, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ItfObjectNotify, ListenerRemovingOneBelowSkipsIt) {
  Add("A");
  TRecorder& b = Add("B");
  TRecorder& c = Add("C");
  c.OnCall = [&] { FSubject.UnregisterListener(b.Event()); };
  FSubject.Notify(0, 0, 0);
  // B is removed before the walk reaches it, so it is skipped in this same notification.
  EXPECT_EQ(FJournal, (std::vector<std::string>{"C", "A"}));
}

TEST_F(ItfObjectNotify, ListenerRegisteredDuringTheWalkWaitsForTheNextNotification) {
  Add("A");
  TRecorder& b = Add("B");
  TRecorder late{"L", &FJournal, {}};
  b.OnCall = [&] {
    // The size check stops the second notification from registering L a second time.
    if (FSubject.Listeners().size() == 2) FSubject.RegisterListener(late.Event());
  };
  FSubject.Notify(0, 0, 0);
  // L was added during the walk and is not called until the next Notify.
  EXPECT_EQ(FJournal, (std::vector<std::string>{"B", "A"}));
  FJournal.clear();
  FSubject.Notify(0, 0, 0);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"L", "B", "A"}));
}

TEST_F(ItfObjectNotify, ListenerRemovingOneAboveDoesNotDisturbTheRest) {
  Add("A");
  TRecorder& b = Add("B");
  TRecorder& c = Add("C");
  b.OnCall = [&] { FSubject.UnregisterListener(c.Event()); };
  FSubject.Notify(0, 0, 0);
  // C has already run when B removes it, so the journal for this walk is unchanged.
  EXPECT_EQ(FJournal, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(ItfObject, AcceptsTheInterfacesOfItsClass) {
  struct IMarker {
    virtual ~IMarker() = default;
  };
  struct TMarked : TItfObject, IMarker {};
  TMarked marked;
  TItfObject plain;
  // The cast hides the static type, so the check has to use the object's full class to find
  // IMarker.
  EXPECT_TRUE(static_cast<TItfObject&>(marked).AcceptInterface<IMarker>());
  EXPECT_FALSE(plain.AcceptInterface<IMarker>());
}

}  // namespace
}  // namespace nuvra
