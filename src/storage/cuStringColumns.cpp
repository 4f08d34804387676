/*
 * Stores one text per record in three ways: plain strings, entries interned in FItems so equal
 * texts share one entry, or zlib streams packed at the highest level. The base IndexOf compares
 * decoded texts one record at a time, exactly or through SameText. Case-sensitive searches in the
 * interned and packed columns compare the stored forms instead, without decoding any cell. A cell
 * that was never stored reads as the empty text, so writing an empty text into a column without
 * storage is skipped.
 */
#include "cuStringColumns.h"

#include <zlib.h>

#include "cuException.h"
#include "cuText.h"

namespace nuvra {

namespace {

// zlib's highest compression level, trading speed for the smallest cells.
constexpr int PackLevel = 9;

[[noreturn]] void RaiseZlibError(int ACode) {
  throw ECompressionError(std::string("zlib error ") + std::to_string(ACode) + ": " + zError(ACode));
}

// The zlib stream of AText, in a buffer trimmed to its size.
std::string Pack(std::string_view AText) {
  // compressBound is the worst-case output size, so compress2 never runs out of room; it then sets
  // size to the bytes it actually wrote.
  uLongf size = compressBound(static_cast<uLong>(AText.size()));
  std::string packed(size, '\0');
  const int code = compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                             reinterpret_cast<const Bytef*>(AText.data()), static_cast<uLong>(AText.size()),
                             PackLevel);
  if (code != Z_OK) RaiseZlibError(code);
  // Trimmed so that each cell keeps only its packed bytes and not the worst-case buffer.
  packed.resize(size);
  packed.shrink_to_fit();
  return packed;
}

std::string Unpack(std::string_view APacked) {
  z_stream stream{};
  if (const int code = inflateInit(&stream); code != Z_OK) RaiseZlibError(code);
  // zlib's next_in is not const, but inflate only reads the input.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(APacked.data()));
  stream.avail_in = static_cast<uInt>(APacked.size());
  std::string text;
  char buffer[16384];
  int code;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    code = inflate(&stream, Z_NO_FLUSH);
    if (code != Z_OK && code != Z_STREAM_END) {
      inflateEnd(&stream);
      // Z_BUF_ERROR means no progress: the input ended before the end of the stream, so truncated
      // data is reported as a data error.
      RaiseZlibError(code == Z_BUF_ERROR ? Z_DATA_ERROR : code);
    }
    // Appends what this round produced, the buffer size less the room left; a 40000-byte text
    // comes out in rounds of 16384, 16384 and 7232 bytes.
    text.append(buffer, sizeof buffer - stream.avail_out);
  } while (code != Z_STREAM_END);
  inflateEnd(&stream);
  return text;
}

}  // namespace

// --- TCustomStringColumn --------------------------------------------------------------------------------

bool TCustomStringColumn::SameValue(std::string_view A, std::string_view B) const {
  return FCaseSensitive ? A == B : SameText(A, B);
}

int TCustomStringColumn::IndexOf(std::string_view AValue, int AFromIndex) const {
  // A negative start counts as 0; -1 when no record from there on matches.
  for (int index = std::max(AFromIndex, 0); index < FCount; ++index) {
    if (SameValue(GetValues(index), AValue)) return index;
  }
  return -1;
}

// --- TStringColumn --------------------------------------------------------------------------------------

std::string TStringColumn::GetValues(int ARecordIndex) const {
  const std::string* cell = StoredCell(ARecordIndex);
  return cell != nullptr ? *cell : std::string();
}

void TStringColumn::SetValues(int ARecordIndex, std::string_view AValue) {
  if (!HasStorage() && AValue.empty()) return;
  CellForWrite(ARecordIndex) = AValue;
}

int TStringColumn::IndexOf(std::string_view AValue, int AFromIndex) const {
  // The second argument is whether the empty text matches AValue, under the column's case rule.
  return FindCell(AFromIndex, SameValue({}, AValue), [&](const std::string& ACell) { return SameValue(ACell, AValue); });
}

// --- TDuplicatedStringColumn ----------------------------------------------------------------------------

PStringItem TDuplicatedStringColumn::Item(int ARecordIndex) const {
  const PStringItem* cell = StoredCell(ARecordIndex);
  return cell != nullptr ? *cell : nullptr;
}

std::string TDuplicatedStringColumn::GetValues(int ARecordIndex) const {
  return TStringItems::GetValue(Item(ARecordIndex));
}

void TDuplicatedStringColumn::SetValues(int ARecordIndex, std::string_view AValue) {
  if (!HasStorage() && AValue.empty()) return;
  // Put points the cell at the interned entry for AValue, in place of the entry it held.
  FItems.Put(CellForWrite(ARecordIndex), AValue);
}

int TDuplicatedStringColumn::IndexOf(std::string_view AValue, int AFromIndex) const {
  // Ignoring case needs the texts themselves, so every cell is decoded and compared.
  if (!CaseSensitive()) return TCustomStringColumn::IndexOf(AValue, AFromIndex);
  // An interned text is found by its entry alone; a text without an entry is in no cell.
  const PStringItem wanted = FItems.Find(AValue);
  if (wanted == nullptr && !AValue.empty()) return -1;
  return FindCell(AFromIndex, AValue.empty(), [&](PStringItem ACell) { return ACell == wanted; });
}

void TDuplicatedStringColumn::ClearValues() {
  // The cells are gone, so the interned entries they pointed at are dropped as well.
  TLazyColumn::ClearValues();
  FItems.Clear();
}

void TDuplicatedStringColumn::DeleteValues(int AIndex, int ACount) {
  if (HasStorage()) {
    // The deleted cells' entries are released first; after TLazyColumn::DeleteValues those indexes
    // hold other records' cells.
    for (int index = AIndex; index < AIndex + ACount; ++index) FItems.Delete(FValues[index]);
  }
  TLazyColumn::DeleteValues(AIndex, ACount);
}

// --- TPackedStringColumn --------------------------------------------------------------------------------

std::string_view TPackedStringColumn::PackedValue(int ARecordIndex) const {
  const std::string* cell = StoredCell(ARecordIndex);
  return cell != nullptr ? std::string_view(*cell) : std::string_view();
}

std::string TPackedStringColumn::GetValues(int ARecordIndex) const {
  const std::string_view packed = PackedValue(ARecordIndex);
  // An empty cell stands for the empty text and is never passed to Unpack.
  return packed.empty() ? std::string() : Unpack(packed);
}

void TPackedStringColumn::SetValues(int ARecordIndex, std::string_view AValue) {
  if (!HasStorage() && AValue.empty()) return;
  std::string& cell = CellForWrite(ARecordIndex);
  if (AValue.empty()) {
    // Swapping with a new string frees the cell's buffer, which clear would keep.
    std::string().swap(cell);
  } else {
    cell = Pack(AValue);
  }
}

int TPackedStringColumn::IndexOf(std::string_view AValue, int AFromIndex) const {
  // Ignoring case needs the unpacked texts, so every cell is unpacked.
  if (!CaseSensitive()) return TCustomStringColumn::IndexOf(AValue, AFromIndex);
  // The same text always packs to the same bytes, so the packed forms can be compared as they are.
  const std::string wanted = AValue.empty() ? std::string() : Pack(AValue);
  return FindCell(AFromIndex, AValue.empty(), [&](const std::string& ACell) { return ACell == wanted; });
}

}  // namespace nuvra
