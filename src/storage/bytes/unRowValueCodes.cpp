/*
 * Decodes the payloads of row-format values. Each reader receives a code the caller has already
 * read, reads from the stream the fixed-width little-endian payload that code implies, and
 * converts it to the field kind's value. A code missing from a reader's switch falls through to
 * that reader's last case.
 */
#include "unRowValueCodes.h"

#include "unTableFileErrors.h"

namespace nuvra {

namespace {

std::int32_t ReadInt32LE(TCodecReader& AStream) { return static_cast<std::int32_t>(AStream.ReadUInt32LE()); }

constexpr double cMillisecondsPerDay = 86400000.0;
constexpr double cMinutesPerDay = 1440.0;
constexpr std::int64_t cCurrencyScale = 10000;

}  // namespace

std::uint16_t ReadUInt16LE(TCodecReader& AStream) {
  const std::uint8_t* bytes = AStream.ReadBytes(2);
  // Byte 0 is the low byte: the bytes 0x34 0x12 give 0x1234.
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::string ReadInt32Text(TCodecReader& AStream) {
  const std::int32_t size = ReadInt32LE(AStream);
  // A count below 1 reads no further bytes.
  if (size < 1) return {};
  return std::string(reinterpret_cast<const char*>(AStream.ReadBytes(static_cast<std::size_t>(size))),
                     static_cast<std::size_t>(size));
}

std::int32_t ReadRowInteger(TCodecReader& AStream, std::uint8_t ACode) {
  switch (ACode) {
    case cRowCodeZero: return 0;
    case cRowCode8: return AStream.ReadByte();
    case cRowCode16: return ReadUInt16LE(AStream);
    // Code 32 and every code not listed read a signed 32-bit value.
    default: return ReadInt32LE(AStream);
  }
}

double ReadRowFloat(TCodecReader& AStream, std::uint8_t ACode) {
  switch (ACode) {
    case cRowCodeZero: return 0;
    case cRowCode8: return AStream.ReadByte();
    case cRowCode16: return ReadUInt16LE(AStream);
    case cRowCode32: return AStream.ReadUInt32LE();
    default: return AStream.ReadDouble();
  }
}

TCurrency ReadRowCurrency(TCodecReader& AStream, std::uint8_t ACode) {
  switch (ACode) {
    case cRowCodeZero: return TCurrency();
    // The short codes store whole units, which are scaled to the raw value: the byte 5 gives raw
    // 50000. The default case reads the raw 64-bit value directly.
    case cRowCode8: return TCurrency::FromRaw(AStream.ReadByte() * cCurrencyScale);
    case cRowCode16: return TCurrency::FromRaw(ReadUInt16LE(AStream) * cCurrencyScale);
    case cRowCode32: return TCurrency::FromRaw(static_cast<std::int64_t>(AStream.ReadUInt32LE()) * cCurrencyScale);
    default: return TCurrency::FromRaw(static_cast<std::int64_t>(AStream.ReadUInt64LE()));
  }
}

TDateTime ReadRowDate(TCodecReader& AStream, std::uint8_t ACode) {
  // Example: code 16 with payload 3 gives 42008, while another code with the day number 693595
  // gives 1.0.
  if (ACode == cRowCode16) return cRowShortDateBase + ReadUInt16LE(AStream);
  return static_cast<double>(static_cast<std::int64_t>(ReadInt32LE(AStream)) - cRowDayNumberOffset);
}

TDateTime ReadRowTime(TCodecReader& AStream, std::uint8_t ACode) {
  // Both give fractions of a day: 720 minutes and 43200000 milliseconds each give 0.5.
  if (ACode == cRowCode16) return ReadUInt16LE(AStream) / cMinutesPerDay;
  return ReadInt32LE(AStream) / cMillisecondsPerDay;
}

const std::string& ReadRowText(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) {
  // Held in 64 bits so a negative 32-bit position stays negative and is rejected below.
  const std::int64_t position = ACode == cRowCode16 ? ReadUInt16LE(AStream) : ReadInt32LE(AStream);
  if (position < 0 || static_cast<std::uint64_t>(position) >= AStrings.size()) RaiseInvalidFileStructure();
  return AStrings[static_cast<std::size_t>(position)];
}

void SkipRowValue(TCodecReader& AStream, std::uint8_t ACode) {
  switch (ACode) {
    case cRowCode8: AStream.ReadBytes(1); break;
    case cRowCode16: AStream.ReadBytes(2); break;
    case cRowCode32: AStream.ReadBytes(4); break;
    case cRowCode64: AStream.ReadBytes(8); break;
    case cRowCodeBytes8: AStream.ReadBytes(AStream.ReadByte()); break;
    case cRowCodeBytes16: AStream.ReadBytes(ReadUInt16LE(AStream)); break;
    case cRowCodeBytes32: AStream.ReadBytes(AStream.ReadUInt32LE()); break;
    // Codes 1 and 2, and any code not listed, carry no payload.
    default: break;
  }
}

}  // namespace nuvra
