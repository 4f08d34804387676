#pragma once
// The hotel's rooms, categories, offers and orders in an SQLite database file, with the natural indexes, and
// its best query for the free rooms of every offer: the yardstick of the worker's own availability.

#include <cstdint>
#include <string>
#include <vector>

#include "HotelGenerator.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nuvra::bench {

// The rooms of an offer's category and the free ones among them.
struct TOfferRooms {
  TIDs Rooms;
  TIDs Free;
  friend bool operator==(const TOfferRooms&, const TOfferRooms&) = default;
};

// An SQLite database holding a hotel. Ownership: owns the connection and the prepared query; the file is
// left where it was made.
class TSqliteHotel {
 public:
  // Makes the database file APath (replacing one there) and fills it with AHotel.
  TSqliteHotel(const std::string& APath, const THotel& AHotel);
  ~TSqliteHotel();
  TSqliteHotel(const TSqliteHotel&) = delete;
  TSqliteHotel& operator=(const TSqliteHotel&) = delete;

  // The rooms of every offer, in offer order and each in table order, and which of them are free for a stay
  // from the day AFrom to the day ATo: no order other than a cancelled or checked-out one holds them on an
  // overlapping stay ("DateFrom" < ATo and "DateTo" > AFrom).
  std::vector<TOfferRooms> RoomsByOffer(TDateTime AFrom, TDateTime ATo);
  // The size of the database file.
  std::int64_t FileBytes() const;

 private:
  void Open();
  void Execute(const char* ASql);
  void CreateTables();
  void Fill(const THotel& AHotel);

  std::string FPath;
  sqlite3* FDataBase = nullptr;
  sqlite3_stmt* FRoomsByOffer = nullptr;
  std::vector<TID> FOffers;  // in offer order
};

}  // namespace nuvra::bench
