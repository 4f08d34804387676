#include "SqliteHotel.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace nuvra::bench {

namespace {

// The tables and their indexes. An order's stay is also kept in an R*Tree, the index SQLite has for
// overlapping intervals; a B-tree on either date would visit every order ending after (or starting before)
// the stay, half of the orders.
constexpr const char* cSchema = R"sql(
CREATE TABLE categories(id TEXT PRIMARY KEY);
CREATE TABLE rooms(id TEXT PRIMARY KEY, category TEXT NOT NULL REFERENCES categories(id));
CREATE INDEX rooms_category ON rooms(category);
CREATE TABLE offers(id TEXT PRIMARY KEY, category TEXT REFERENCES categories(id));
CREATE TABLE orders(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, date_from INTEGER NOT NULL,
                    date_to INTEGER NOT NULL, state INTEGER NOT NULL);
CREATE TABLE order_rooms(order_id INTEGER NOT NULL REFERENCES orders(id), room_id TEXT NOT NULL,
                         PRIMARY KEY(order_id, room_id)) WITHOUT ROWID;
CREATE INDEX order_rooms_room ON order_rooms(room_id, order_id);
CREATE VIRTUAL TABLE order_stays USING rtree_i32(id, date_from, date_to);
)sql";

// The rooms of every offer and whether each is free: one pass over the orders whose stays overlap (through the
// R*Tree), their rooms kept once in a temporary index, then the rooms of each offer's category looked up in it.
// CROSS JOIN keeps the R*Tree outermost: left to itself the planner scans every order and looks each one up in
// it.
constexpr const char* cRoomsByOffer = R"sql(
SELECT f.id, r.id,
       r.id NOT IN (SELECT x.room_id FROM order_stays s CROSS JOIN orders o ON o.id = s.id
                    CROSS JOIN order_rooms x ON x.order_id = s.id
                    WHERE s.date_from < ?2 AND s.date_to > ?1 AND o.state NOT IN (3, 4))
FROM offers f JOIN rooms r ON r.category = f.category
ORDER BY f.rowid, r.rowid
)sql";

constexpr int cCancelled = 3;

// A prepared statement finalised when it goes.
struct TStatement {
  TStatement(sqlite3* ADataBase, const char* ASql) {
    if (sqlite3_prepare_v2(ADataBase, ASql, -1, &Handle, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(ADataBase));
  }
  ~TStatement() { sqlite3_finalize(Handle); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  // Binds the texts and integers of AValues in order, runs the statement once and resets it.
  void Run(std::initializer_list<std::variant<std::string_view, std::int64_t>> AValues) {
    int index = 0;
    for (const auto& value : AValues) {
      ++index;
      if (const auto* text = std::get_if<std::string_view>(&value))
        sqlite3_bind_text(Handle, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
      else
        sqlite3_bind_int64(Handle, index, std::get<std::int64_t>(value));
    }
    if (sqlite3_step(Handle) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(Handle)));
    sqlite3_reset(Handle);
  }

  sqlite3_stmt* Handle = nullptr;
};

std::int64_t Day(TDateTime ADate) { return static_cast<std::int64_t>(ADate); }

}  // namespace

TSqliteHotel::TSqliteHotel(const std::string& APath, const THotel& AHotel) : FPath(APath) {
  std::filesystem::remove(APath);
  Open();
  CreateTables();
  Fill(AHotel);
  Execute("ANALYZE");
  // Opened again, as a server finds the file: on the connection that filled the tables the same query ran
  // about fifteen times slower.
  sqlite3_close(FDataBase);
  Open();
  for (const THotelOffer& offer : AHotel.Offers) FOffers.push_back(offer.ID);
  if (sqlite3_prepare_v2(FDataBase, cRoomsByOffer, -1, &FRoomsByOffer, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(FDataBase));
}

TSqliteHotel::~TSqliteHotel() {
  sqlite3_finalize(FRoomsByOffer);
  sqlite3_close(FDataBase);
}

void TSqliteHotel::Open() {
  if (sqlite3_open(FPath.c_str(), &FDataBase) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(FDataBase));
}

void TSqliteHotel::Execute(const char* ASql) {
  char* error = nullptr;
  if (sqlite3_exec(FDataBase, ASql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string text = error ? error : "sqlite3_exec";
    sqlite3_free(error);
    throw std::runtime_error(text);
  }
}

void TSqliteHotel::CreateTables() {
  Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
  Execute(cSchema);
}

void TSqliteHotel::Fill(const THotel& AHotel) {
  Execute("BEGIN");
  TStatement category(FDataBase, "INSERT INTO categories VALUES (?1)");
  TStatement room(FDataBase, "INSERT INTO rooms VALUES (?1, ?2)");
  TStatement offer(FDataBase, "INSERT INTO offers VALUES (?1, ?2)");
  TStatement order(FDataBase, "INSERT INTO orders VALUES (?1, ?2, ?3, ?4, ?5)");
  TStatement orderRoom(FDataBase, "INSERT INTO order_rooms VALUES (?1, ?2)");
  TStatement stay(FDataBase, "INSERT INTO order_stays VALUES (?1, ?2, ?3)");
  for (const TID& id : AHotel.Categories) category.Run({id});
  for (const THotelRoom& each : AHotel.Rooms) room.Run({each.ID, each.Category});
  for (const THotelOffer& each : AHotel.Offers) offer.Run({each.ID, each.Category});
  std::int64_t number = 0;
  for (const THotelOrder& each : AHotel.Orders) {
    ++number;
    order.Run({number, each.ID, Day(each.DateFrom), Day(each.DateTo), std::int64_t(each.Cancelled ? cCancelled : 0)});
    for (const TID& id : each.Rooms) orderRoom.Run({number, id});
    stay.Run({number, Day(each.DateFrom), Day(each.DateTo)});
  }
  Execute("COMMIT");
}

std::vector<TOfferRooms> TSqliteHotel::RoomsByOffer(TDateTime AFrom, TDateTime ATo) {
  std::vector<TOfferRooms> rooms(FOffers.size());
  sqlite3_bind_int64(FRoomsByOffer, 1, Day(AFrom));
  sqlite3_bind_int64(FRoomsByOffer, 2, Day(ATo));
  const auto text = [this](int AColumn) {
    return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(FRoomsByOffer, AColumn)),
                            static_cast<std::size_t>(sqlite3_column_bytes(FRoomsByOffer, AColumn)));
  };
  std::size_t offer = 0;
  while (sqlite3_step(FRoomsByOffer) == SQLITE_ROW) {
    while (offer < FOffers.size() && FOffers[offer] != text(0)) ++offer;
    if (offer == FOffers.size()) break;
    rooms[offer].Rooms.emplace_back(text(1));
    if (sqlite3_column_int(FRoomsByOffer, 2) != 0) rooms[offer].Free.emplace_back(text(1));
  }
  sqlite3_reset(FRoomsByOffer);
  return rooms;
}

std::int64_t TSqliteHotel::FileBytes() const { return static_cast<std::int64_t>(std::filesystem::file_size(FPath)); }

}  // namespace nuvra::bench
