#include "cuAmountInWords.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "cuCurrency.h"
#include "cuText.h"

namespace nuvra {

namespace {

using TWords = std::array<std::string_view, 10>;

constexpr TWords cHundreds = {"",         "Сто ",      "Двести ",  "Триста ",    "Четыреста ",
                              "Пятьсот ", "Шестьсот ", "Семьсот ", "Восемьсот ", "Девятьсот "};
constexpr TWords cTeens = {"Десять ",     "Одиннадцать ", "Двенадцать ", "Тринадцать ",   "Четырнадцать ",
                           "Пятнадцать ", "Шестнадцать ", "Семнадцать ", "Восемнадцать ", "Девятнадцать "};
constexpr TWords cTens = {
    "",          "", "Двадцать ", "Тридцать ", "Сорок ", "Пятьдесят ", "Шестьдесят ", "Семьдесят ", "Восемьдесят ",
    "Девяносто "};
constexpr TWords cOnes = {"", "Один ", "Два ", "Три ", "Четыре ", "Пять ", "Шесть ", "Семь ", "Восемь ", "Девять "};
constexpr TWords cFeminineOnes = {"",      "Одна ",  "Две ",  "Три ",    "Четыре ",
                                  "Пять ", "Шесть ", "Семь ", "Восемь ", "Девять "};

// The words of the groups above the units, for 1, for 2-4 and for 5 or more, from the thousands up.
struct TGroupWords {
  std::string_view Form1, Form2, Form5;
};
constexpr std::array<TGroupWords, 3> cGroupWords = {{
    {"тысяча ", "тысячи ", "тысяч "},
    {"миллион ", "миллиона ", "миллионов "},
    {"миллиард ", "миллиарда ", "миллиардов "},
}};

constexpr std::int64_t cCentsPerUnit = 100;
constexpr std::int64_t cRawPerCent = TCurrency::Scale / cCentsPerUnit;
constexpr std::int64_t cUnitLimit = 1000000000000;  // 10^12: larger amounts are not written
constexpr int cGroupCount = 4;                      // billions, millions, thousands, units

enum class TWordForm { wf1, wf2, wf5 };

// The form a count takes by its last digit: 1 (not in 11) the first, 2-4 (not in 12-14) the second, else the
// third.
TWordForm FormOf(std::int64_t ACount) {
  const std::int64_t lastTwo = ACount % 100;
  const std::int64_t last = ACount % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return TWordForm::wf5;
  if (last == 1) return TWordForm::wf1;
  if (last >= 2 && last <= 4) return TWordForm::wf2;
  return TWordForm::wf5;
}

std::string_view Chosen(TWordForm AForm, std::string_view A1, std::string_view A2, std::string_view A5) {
  return AForm == TWordForm::wf1 ? A1 : AForm == TWordForm::wf2 ? A2 : A5;
}

// Whole ten-thousandths rounded to whole hundredths, halves to even.
std::int64_t CentsOf(std::int64_t ARaw) {
  const std::int64_t cents = ARaw / cRawPerCent;
  const std::int64_t rest = ARaw % cRawPerCent;
  const bool up = rest * 2 > cRawPerCent || (rest * 2 == cRawPerCent && cents % 2 != 0);
  return up ? cents + 1 : cents;
}

// Collects the words: number words are given with a capital letter, which only the first one written keeps.
class TAmountWriter {
 public:
  explicit TAmountWriter(const TAmountWordForms& AForms) : FForms(AForms), FWithUnits(!AForms.Unit1.empty()) {}

  void AddNumberWord(std::string_view AWord) {
    if (AWord.empty()) return;
    FText += FText.empty() ? std::string(AWord) : LowerCase(AWord);
  }
  void AddText(std::string_view AText) { FText += AText; }
  // The unit word for ACount (with a blank after it), when units are written.
  void AddUnit(std::int64_t ACount) {
    if (FWithUnits) FText += std::string(Chosen(FormOf(ACount), FForms.Unit1, FForms.Unit2, FForms.Unit5)) + " ";
  }
  // The hundredth-part word for ACents (with a blank before it), when units are written.
  void AddSubUnit(std::int64_t ACents) {
    if (FWithUnits) FText += " " + std::string(Chosen(FormOf(ACents), FForms.Sub1, FForms.Sub2, FForms.Sub5));
  }

  // One group of three digits: AGroup 0 is the units, 1 the thousands, 2 the millions, 3 the billions.
  void AddGroup(std::int64_t AValue, int AGroup) {
    const std::int64_t tens = AValue / 10 % 10;
    const std::int64_t ones = AValue % 10;
    AddNumberWord(cHundreds[AValue / 100]);
    if (tens == 1) {
      AddNumberWord(cTeens[ones]);
    } else {
      AddNumberWord(cTens[tens]);
      AddNumberWord(AGroup == 1 ? cFeminineOnes[ones] : cOnes[ones]);
    }
    if (AGroup == 0) {
      AddUnit(AValue);
    } else if (AValue != 0) {
      const TGroupWords& words = cGroupWords[static_cast<std::size_t>(AGroup - 1)];
      AddText(Chosen(FormOf(AValue), words.Form1, words.Form2, words.Form5));
    }
  }

  // The whole units: the groups from the highest one that is not zero.
  void AddUnits(std::int64_t AUnits) {
    std::int64_t groups[cGroupCount];
    for (int i = 0; i < cGroupCount; ++i, AUnits /= 1000) groups[i] = AUnits % 1000;
    int highest = cGroupCount - 1;
    while (highest > 0 && groups[highest] == 0) --highest;
    if (groups[highest] == 0) return;  // no whole units: only the fraction is written
    for (int group = highest; group >= 0; --group) AddGroup(groups[group], group);
  }

  void AddCents(std::int64_t ACents, bool AForceCents) {
    if (ACents == 0 && !AForceCents) return;
    if (ACents < 10) AddText("0");
    AddText(std::to_string(ACents));
    AddSubUnit(ACents);
  }

  void AddZero(bool AForceCents) {
    AddNumberWord("Ноль");
    if (FWithUnits) AddText(" " + FForms.Unit5);
    if (AForceCents) AddText(" 00");
    if (AForceCents && FWithUnits) AddText(" " + FForms.Sub5);
  }

  std::string Text() const { return TrimRight(FText); }

 private:
  const TAmountWordForms& FForms;
  const bool FWithUnits;
  std::string FText;
};

}  // namespace

std::string AmountInWords(double AAmount, const TAmountWordForms& AForms, bool AForceCents) {
  TCurrency amount;
  if (!TCurrency::TryFromDouble(AAmount, amount)) return {};
  const std::int64_t raw = amount.Raw();
  const std::int64_t cents = CentsOf(raw < 0 ? -raw : raw);
  const std::int64_t units = cents / cCentsPerUnit;
  if (units >= cUnitLimit) return {};
  TAmountWriter writer(AForms);
  if (cents == 0) {
    writer.AddZero(AForceCents);
    return writer.Text();
  }
  if (raw < 0) writer.AddNumberWord("Минус ");  // the first word: the number words after it are lower case
  writer.AddUnits(units);
  writer.AddCents(cents % cCentsPerUnit, AForceCents);
  return writer.Text();
}

}  // namespace nuvra
