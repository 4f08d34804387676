#pragma once
// The formats of table files: their version numbers (the first eight bytes of a file, signed 64-bit
// little-endian), their descriptions, and TNuvraTableSaveFormats, the ordered list that finds a format by
// the version a file starts with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cuCodecStream.h"

namespace nuvra {

constexpr std::int64_t cByRowsFormatVersion = 102851974;
constexpr std::int64_t cByColumnsFormatVersion = 1906588881;
constexpr std::int64_t cByColumnsV2FormatVersion = 846609617;
constexpr std::int64_t cByColumnsV3FormatVersion = 863393860;

constexpr std::size_t cFormatVersionSize = 8;
using TFormatSignature = std::array<std::uint8_t, cFormatVersionSize>;

// The first eight bytes of a file of the format AVersion.
TFormatSignature FormatSignature(std::int64_t AVersion);
void WriteFormatVersion(TCodecWriter& AStream, std::int64_t AVersion);
// The version number at AStream's position; fewer than eight bytes left raise the stream's read error.
std::int64_t ReadFormatVersion(TCodecReader& AStream);

// What a format is known by: the version number its files start with and its description.
struct TNuvraTableSaveFormatClass {
  std::int64_t Version;
  std::string_view Description;
};

inline constexpr TNuvraTableSaveFormatClass cByRowsFormat{cByRowsFormatVersion, "By rows"};
inline constexpr TNuvraTableSaveFormatClass cByColumnsFormat{cByColumnsFormatVersion, "By columns"};
inline constexpr TNuvraTableSaveFormatClass cByColumnsV2Format{cByColumnsV2FormatVersion, "By columns v2"};
inline constexpr TNuvraTableSaveFormatClass cByColumnsV3Format{cByColumnsV3FormatVersion, "By columns v3"};

// An ordered list of formats; it refers to format entries it does not own (constants of static duration).
class TNuvraTableSaveFormats {
 public:
  void Add(const TNuvraTableSaveFormatClass& AFormat) { FItems.push_back(&AFormat); }
  // The first format of the version AVersion, or null.
  const TNuvraTableSaveFormatClass* FindByVersion(std::int64_t AVersion) const;
  // Reads the eight version bytes at AStream's position and finds their format (null for none).
  const TNuvraTableSaveFormatClass* GetFromStream(TCodecReader& AStream) const;
  // The format of the file AFileName by its first eight bytes (null for none). A file that cannot be opened
  // raises EOSError, one shorter than eight bytes the stream's read error.
  const TNuvraTableSaveFormatClass* GetFromFile(const std::string& AFileName) const;

  const TNuvraTableSaveFormatClass& Items(std::size_t AIndex) const { return *FItems.at(AIndex); }
  std::size_t Count() const { return FItems.size(); }

 private:
  std::vector<const TNuvraTableSaveFormatClass*> FItems;
};

// The list of the process, created at first use with the four formats, oldest first.
const TNuvraTableSaveFormats& TableSaveFormats();

}  // namespace nuvra
