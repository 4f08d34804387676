#pragma once
// Record identifiers: TID, arrays of them (TIDs), the generator of new identifiers, the identifier hash
// and the array operations used wherever identifiers pass.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

class TVariant;
struct TGUID;

// A record identifier. Compared as a whole, case-sensitive text; the empty text means "no record".
using TID = std::string;
// An array of identifiers; order is significant and duplicates are allowed unless an operation says so.
using TIDs = std::vector<TID>;

// The 62 symbols of generated identifiers.
inline constexpr std::string_view cIDAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The length of generated identifiers.
inline constexpr std::size_t cIDLength = 22;

// A new identifier: the base-62 digits of a new random GUID, filled up to 22 characters with random symbols.
// A failure logs "GenerateUniqueID " with the GUID's braced text and passes the exception on.
TID GenerateUniqueID();
// The identifier made from AGUID: the base-62 digits (least significant first) of its 16 bytes read as four
// little-endian 32-bit words, cut at 22 characters, the rest filled with random symbols.
TID IDFromGUID(const TGUID& AGUID);

// The hash of the first 8 characters (UTF-16 code units); it only skips unequal identifiers quickly.
std::uint32_t IDHash(std::string_view AID);

// A one-element array; the empty identifier gives the empty array.
TIDs IDToIDs(const TID& AID);

// Appends AID and returns its index.
int AddID(TIDs& AIDs, const TID& AID);
// Appends AID when absent; returns its index either way.
int AddIDUnique(TIDs& AIDs, const TID& AID);
// AddIDUnique for each element of ASource, in order.
void AddIDsUnique(TIDs& AIDs, const TIDs& ASource);
// Inserts AID at AIndex (an index outside the array is moved to its nearer end).
void InsertID(TIDs& AIDs, int AIndex, const TID& AID);
// Deletes the element at AIndex, later elements move down; an index outside the array does nothing.
void DeleteIDAt(TIDs& AIDs, int AIndex);
// Deletes the first occurrence of AID and returns its former index; -1 when absent.
int RemoveID(TIDs& AIDs, std::string_view AID);
// RemoveID for each element of ASource.
void RemoveIDs(TIDs& AIDs, const TIDs& ASource);

// The first index of AID, or -1.
int IndexOfID(const TIDs& AIDs, std::string_view AID);
bool ContainsID(const TIDs& AIDs, std::string_view AID);

// Same length and equal element by element.
bool SameIDs(const TIDs& A, const TIDs& B);
// Same length and every element of A occurs in B (duplicates are not counted).
bool SameIDsAnyOrder(const TIDs& A, const TIDs& B);
// The number of elements of the shorter array (A when the lengths are equal) that occur in the other.
int CountOfCommonIDs(const TIDs& A, const TIDs& B);
// True when an element of the shorter array occurs in the other.
bool IDsIntersect(const TIDs& A, const TIDs& B);

// Null for the empty identifier, else a text.
TVariant IDToVariant(const TID& AID);
// Null for the empty array, else an array of texts.
TVariant IDsToVariant(const TIDs& AIDs);
// Empty for null, else the value's text.
TID VariantToID(const TVariant& AValue);
// Empty for null; an array gives one identifier per element; any other value a one-element array.
TIDs VariantToIDs(const TVariant& AValue);

// The elements joined with "," and nothing else.
std::string IDsToCommaText(const TIDs& AIDs);
// Splits at every ","; no trimming, empty pieces remain; the empty text gives the empty array.
TIDs CommaTextToIDs(std::string_view AText);

// The elements joined by ADelimiter with strict delimiting: an element that contains the delimiter, a
// double quote or a space is written in double quotes with inner double quotes doubled. The empty array
// gives the empty text; a single element is returned as it is unless it contains the delimiter.
std::string IDsToDelimitedText(const TIDs& AIDs, char ADelimiter);
// The inverse: splits at ADelimiter; an element that begins with a double quote runs to the next double
// quote that is not doubled and loses the quotes. A text without the delimiter is one element, unchanged.
std::vector<std::string> DelimitedTextToStrings(std::string_view AText, char ADelimiter);
// The splitting rule itself, without the shortcut for a text that holds no delimiter (an element that
// begins with a double quote loses its quotes there too). The empty text gives no element.
std::vector<std::string> SplitDelimitedText(std::string_view AText, char ADelimiter);

}  // namespace nuvra
