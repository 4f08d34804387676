#pragma once
// The value codes of "By rows" table files and the readers of their payloads. Every value of a record is a
// one-byte code followed by the payload the code announces; what a code means depends on the field kind
// reading it. All payloads are fixed-width little-endian.

#include <cstdint>
#include <string>

#include "cuCodecStream.h"
#include "cuColumnCodec.h"
#include "cuCurrency.h"
#include "cuDateTime.h"

namespace nuvra {

constexpr std::uint8_t cRowCodeZero = 1;            // 0 without payload (numbers); a text position (texts)
constexpr std::uint8_t cRowCodeSameAsPrevious = 2;  // the value of the previous record read, no payload
constexpr std::uint8_t cRowCode8 = 8;
constexpr std::uint8_t cRowCode16 = 16;
constexpr std::uint8_t cRowCode32 = 32;
constexpr std::uint8_t cRowCode64 = 64;
constexpr std::uint8_t cRowCodeBytes8 = 108;   // an unsigned 8-bit length and that many bytes
constexpr std::uint8_t cRowCodeBytes16 = 116;  // an unsigned 16-bit length and that many bytes
constexpr std::uint8_t cRowCodeBytes32 = 132;  // an unsigned 32-bit length and that many bytes

// Day numbers of dates count 1 January of year 1 as day 1; code 16 counts days after 1 January 2015.
constexpr std::int32_t cRowDayNumberOffset = 693594;
constexpr TDateTime cRowShortDateBase = 42005.0;  // 1 January 2015

std::uint16_t ReadUInt16LE(TCodecReader& AStream);
// A text of the row format: a signed 32-bit byte count (below 1 for the empty text) and UTF-8 bytes.
std::string ReadInt32Text(TCodecReader& AStream);

// Integer kinds: code 1 is 0, 8 an unsigned byte, 16 an unsigned 16-bit number, others signed 32-bit.
std::int32_t ReadRowInteger(TCodecReader& AStream, std::uint8_t ACode);
// Float: code 1 is 0, 8, 16 and 32 unsigned numbers of that width, others an 8-byte double.
double ReadRowFloat(TCodecReader& AStream, std::uint8_t ACode);
// Currency: code 1 is 0, 8, 16 and 32 unsigned whole units of that width, others the amount x 10000.
TCurrency ReadRowCurrency(TCodecReader& AStream, std::uint8_t ACode);
// Date: code 16 an unsigned 16-bit count of days after 1 January 2015, others a signed 32-bit day number.
TDateTime ReadRowDate(TCodecReader& AStream, std::uint8_t ACode);
// Time: code 16 unsigned 16-bit minutes after midnight, others signed 32-bit milliseconds after midnight.
TDateTime ReadRowTime(TCodecReader& AStream, std::uint8_t ACode);
// Identifier, string-based and binary kinds: the text at a position of the text block, an unsigned 16-bit
// position for code 16 and a signed 32-bit one otherwise; a position outside AStrings fails with
// "Invalid file structure".
const std::string& ReadRowText(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings);
// Passes over the payload of a value whose field is unknown or not stored: 8, 16, 32 and 64 bits for codes 8,
// 16, 32 and 64, counted bytes for codes 108, 116 and 132, nothing for any other code.
void SkipRowValue(TCodecReader& AStream, std::uint8_t ACode);

}  // namespace nuvra
