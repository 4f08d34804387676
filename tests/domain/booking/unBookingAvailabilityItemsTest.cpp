// The booking widget's list of offers: the free count against an offer's MaxCount, and the floor-plan mode
// (only single rooms with a place; an occupied one with its free gaps in the window, the last one open).

#include "unBookingAvailabilityItems.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "OccupancyAccount.h"
#include "cuKnot.h"
#include "unGeneralValuesSource.h"
#include "unInternetItemsTable.h"

namespace nuvra::test {
namespace {

// A date in June 2031 at AHour, noon by default. The list is asked for 11-13 June with now at
// June(1).
TDateTime June(int ADay, int AHour = 12) { return EncodeDate(2031, 6, ADay) + AHour * OneHour; }

// General values of a test, installed in place of the database's while it lives.
class TGeneralValuesOverride final : public TGeneralValuesSource {
 public:
  // The previous source is kept and restored by the destructor, so overrides nest. Keys not in the
  // map give an empty string.
  explicit TGeneralValuesOverride(std::map<std::string, std::string> AValues)
      : FValues(std::move(AValues)), FPrevious(GeneralValuesSource()) {
    SetGeneralValuesSource(this);
  }
  ~TGeneralValuesOverride() override { SetGeneralValuesSource(FPrevious); }
  std::string GetValues(std::string_view AKey) override {
    const auto found = FValues.find(std::string(AKey));
    return found == FValues.end() ? std::string() : found->second;
  }

 private:
  std::map<std::string, std::string> FValues;
  TGeneralValuesSource* FPrevious;
};

// An offer by what the list reads of it.
struct TOfferSpec {
  TID ID;
  std::string Name;
  TID Room{};
  TID Category{};
  // A MaxCount or Weight left empty is not written, so the offer keeps the table's default for it.
  std::optional<int> MaxCount{};
  std::optional<int> Weight{};
};

class BookingAvailabilityItemsTest : public ::testing::Test {
 protected:
  // FAccount is declared first, so it is built before the reference to the offers table is taken.
  BookingAvailabilityItemsTest() : FOffersReference(*InternetItemsTable) {}

  // InternetItemsTable is cast to its concrete type to reach the offer fields.
  static TInternetItemsTable& Offers() { return static_cast<TInternetItemsTable&>(*InternetItemsTable); }

  static void AddOffer(const TOfferSpec& ASpec) {
    const TNuvraTableUpdateGuard update(Offers(), false);
    Offers().AppendWithID(ASpec.ID);
    Offers().Name()->SetValue(ASpec.Name);
    Offers().Item()->ID()->SetValue(ASpec.Room);
    Offers().ItemType()->ID()->SetValue(ASpec.Category);
    if (ASpec.MaxCount) Offers().MaxCount()->SetValue(*ASpec.MaxCount);
    if (ASpec.Weight) Offers().Weight()->SetValue(*ASpec.Weight);
    Offers().Post();
  }

  // Left 10 and width 30 are always set, top only when ATop is given. Height is never set, so it
  // is listed as 0. R2 gets no top, and its offer I2 is left out of the floor plan.
  static void PlaceRoom(const TID& ARoom, std::optional<int> ATop) {
    const TNuvraTableUpdateGuard update(*RoomsTable, false);
    RoomsTable->Locate(ARoom);
    RoomsTable->Edit();
    RoomsTable->FindField("PositionLeft")->SetAsVariant(TVariant(10));
    if (ATop) RoomsTable->FindField("PositionTop")->SetAsVariant(TVariant(*ATop));
    RoomsTable->FindField("PositionWidth")->SetAsVariant(TVariant(30));
    RoomsTable->Post();
  }

  // The "Items" of the answer for a stay from the 11th to the 13th of June in ABuildings, asked on 1 June at
  // 12:00, as one line.
  static std::string ItemsText(bool AIncludeOccupied, const TIDs& ABuildings = {}) {
    TKnot result;
    result.SetName("Result");
    GetAccessibleItems(
        {.Period = {June(11), June(13)}, .Buildings = ABuildings, .IncludeOccupied = AIncludeOccupied, .Now = June(1)},
        result);
    // CR, LF and tabs are stripped from the knot's text so the expected strings can be written on
    // one line.
    std::string text = result.FindKnot("Items")->AsText();
    std::erase_if(text, [](char AChar) { return AChar == '\r' || AChar == '\n' || AChar == '\t'; });
    return text;
  }

  TOccupancyAccount FAccount;
  TNuvraTableReference FOffersReference;
};

TEST_F(BookingAvailabilityItemsTest, MaxCountCapsTheFreeCount) {
  for (const char* room : {"R1", "R2", "R3"}) TOccupancyAccount::AddItem(room, room, "T1");
  TOccupancyAccount::AddCategory("T1", "Standard");
  // O1 holds R1 over 10-12 June, overlapping the 11-13 stay, so two of the three rooms are free.
  TOccupancyAccount::AddOrder({.ID = "O1", .Items = {"R1"}, .DateFrom = June(10, 0), .DateTo = June(12, 0)});
  AddOffer({.ID = "I1", .Name = "A", .Category = "T1"});
  AddOffer({.ID = "I2", .Name = "B", .Category = "T1", .MaxCount = 1});
  AddOffer({.ID = "I3", .Name = "C", .Category = "T1", .MaxCount = 5});
  AddOffer({.ID = "I4", .Name = "D", .Category = "T1", .MaxCount = 0});
  const TGeneralValuesOverride values(std::map<std::string, std::string>{});
  // Each offer's MaxCount comes out as the smaller of the free count and its own MaxCount: 2 (none
  // set), min(1, 2) = 1, min(5, 2) = 2, and min(0, 2) = 0.
  EXPECT_EQ(ItemsText(false),
            "<Items><Item ID=\"I1\" Name=\"A\" Description=\"\" FullDescription=\"\" MaxCount=\"2\"/>"
            "<Item ID=\"I2\" Name=\"B\" Description=\"\" FullDescription=\"\" MaxCount=\"1\"/>"
            "<Item ID=\"I3\" Name=\"C\" Description=\"\" FullDescription=\"\" MaxCount=\"2\"/>"
            "<Item ID=\"I4\" Name=\"D\" Description=\"\" FullDescription=\"\" MaxCount=\"0\"/></Items>");
}

TEST_F(BookingAvailabilityItemsTest, WeightsSortNumericallyAndOffersWithoutOneByName) {
  TOccupancyAccount::AddCategory("T1", "Standard");
  TOccupancyAccount::AddItem("R1", "R1", "T1");
  AddOffer({.ID = "I1", .Name = "Zeta", .Category = "T1", .Weight = 10});
  AddOffer({.ID = "I2", .Name = "Beta", .Category = "T1"});
  AddOffer({.ID = "I3", .Name = "Alpha", .Category = "T1", .Weight = 0});
  AddOffer({.ID = "I4", .Name = "Gamma", .Category = "T1", .Weight = -1});
  AddOffer({.ID = "I5", .Name = "Alpha2", .Category = "T1", .Weight = 9});
  const TGeneralValuesOverride values(std::map<std::string, std::string>{});
  std::string order;
  const std::string text = ItemsText(false);
  // Each ID here is two characters long, so the two characters after ID=" give the whole ID.
  for (auto at = text.find("ID=\""); at != std::string::npos; at = text.find("ID=\"", at + 1))
    order += text.substr(at + 4, 2) + " ";
  // Weights -1, 0, 9 and 10 sort as numbers, with 9 before 10, and the unweighted I2 comes last.
  EXPECT_EQ(order, "I4 I3 I5 I1 I2 ");
}

TEST_F(BookingAvailabilityItemsTest, ACategoryWithoutRoomsInTheZonesIsOccupied) {
  TOccupancyAccount::AddCategory("T1", "Standard");
  TOccupancyAccount::AddItem("R1", "R1", "T1", {}, "B1");
  AddOffer({.ID = "I1", .Name = "A", .Category = "T1"});
  const TGeneralValuesOverride values(std::map<std::string, std::string>{});
  // R1 sits under B1, so asking for B2 leaves T1 without a room. The offer is listed as occupied
  // with MaxCount 0 when occupied offers are asked for, and left out otherwise.
  EXPECT_EQ(ItemsText(true, {"B2"}),
            "<Items><Item ID=\"I1\" Name=\"A\" Description=\"\" FullDescription=\"\" Occupied=\"1\" "
            "MaxCount=\"0\"/></Items>");
  EXPECT_EQ(ItemsText(false, {"B2"}), "<Items/>");
}

TEST_F(BookingAvailabilityItemsTest, FloorPlanListsPlacedRoomsWithTheFreeGapsOfTheWindow) {
  TOccupancyAccount::AddCategory("T1", "Standard");
  for (const char* room : {"R1", "R2", "R3"}) TOccupancyAccount::AddItem(room, room, "T1");
  PlaceRoom("R1", 20);
  PlaceRoom("R2", std::nullopt);
  PlaceRoom("R3", 40);
  TOccupancyAccount::AddOrder({.ID = "O1", .Items = {"R1"}, .DateFrom = June(10, 0), .DateTo = June(12, 0)});
  // O2 runs for five days from 30 June to 5 July. O3 ends 30 days before 1 June, outside the
  // window, and shapes no gap.
  TOccupancyAccount::AddOrder({.ID = "O2", .Items = {"R1"}, .DateFrom = June(30, 0), .DateTo = June(30, 0) + 5});
  TOccupancyAccount::AddOrder({.ID = "O3", .Items = {"R1"}, .DateFrom = June(1, 0) - 40, .DateTo = June(1, 0) - 30});
  AddOffer({.ID = "I1", .Name = "A", .Room = "R1"});
  AddOffer({.ID = "I2", .Name = "B", .Room = "R2"});
  // Neither the category offer I3 nor I2, whose room has no top, appears in the floor plan.
  AddOffer({.ID = "I3", .Name = "C", .Category = "T1"});
  AddOffer({.ID = "I4", .Name = "D", .Room = "R3", .MaxCount = 5});
  // Unlike the other tests, one general value is set for this answer.
  const TGeneralValuesOverride values(std::map<std::string, std::string>{{"123", "1"}});
  // The window runs from now (later than a month before the start) for ten months.
  EXPECT_EQ(
      ItemsText(true),
      "<Items><Item ID=\"I1\" Name=\"A\" Description=\"\" FullDescription=\"\" Occupied=\"1\" Left=\"10\" "
      "Top=\"20\" Width=\"30\" Height=\"0\" MaxCount=\"0\"><FreePeriods><Period From=\"01.06.2031\" To=\"10.06.2031\"/>"
      "<Period From=\"12.06.2031\" To=\"30.06.2031\"/><Period From=\"05.07.2031\"/></FreePeriods></Item>"
      "<Item ID=\"I4\" Name=\"D\" Description=\"\" FullDescription=\"\" Left=\"10\" Top=\"40\" Width=\"30\" "
      "Height=\"0\" MaxCount=\"1\"/></Items>");
  // O1 occupies I1's room over the stay, so without occupied offers only I4 remains. Its MaxCount
  // is 1 although the offer allows 5, because it names a single room.
  EXPECT_EQ(ItemsText(false),
            "<Items><Item ID=\"I4\" Name=\"D\" Description=\"\" FullDescription=\"\" Left=\"10\" Top=\"40\" "
            "Width=\"30\" Height=\"0\" MaxCount=\"1\"/></Items>");
}

}  // namespace
}  // namespace nuvra::test
