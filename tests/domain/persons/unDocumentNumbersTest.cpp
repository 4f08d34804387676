// Identity document numbers written the one way the records keep them, and the kinds they show.
#include "unDocumentNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

TEST(DocumentNumbersTest, NormalizeDocumentNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"I-КВ № 123456", "IКВ123456"},
      {"I-KB № 123456", "IКВ123456"},  // Latin look-alikes in the series become Cyrillic
      {"1-КВ 123456", "IКВ123456"},
      {"1KB123456", "IКВ123456"},
      {"I-КВ свидетельство 123456", "IКВ123456"},
      {"I-КВ 1234567", "I-КВ 1234567"},  // not six digits: only the first steps
      {" 4510 №123456 ", "4510 123456"},
      {"4510 № 123456", "4510 123456"},
      {"номер 4510 123456", "4510 123456"},
      {"AB 123456", "AB 123456"},  // no Latin "I": left alone
      {"", ""},
  };
  for (const auto& [number, expected] : cases) EXPECT_EQ(NormalizeDocumentNumber(number), expected) << number;
}

TEST(DocumentNumbersTest, DocumentKindOfNumber) {
  const std::string passport = "Паспорт гражданина Российской Федерации";
  const std::string certificate = "Свидетельство о рождении";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"4510 123456", passport}, {"4510123456", passport}, {"45 10 123456", passport},
      {"4510 12345", ""},        {"4510 12345x", ""},      {"IКВ 1234567", certificate},
      {"IКВ123456", ""},         {"IК 123456", ""},        {"IКВ 12a", ""},
  };
  for (const auto& [number, kind] : cases) EXPECT_EQ(DocumentKindOfNumber(number).value_or(""), kind) << number;
}

}  // namespace
}  // namespace nuvra
