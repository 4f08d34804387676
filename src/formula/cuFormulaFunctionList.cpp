/*
 * Builds the single table of built-in functions and operators and looks names up in it. Each row
 * pairs a name and a TFaMethodKind with argument limits, one evaluator, and an editor description
 * with one sample formula. The overloaded Entry helper picks which evaluator slot to fill from the
 * function pointer's type, so a row with a double-returning function gets EvaluateNumber and a
 * null Evaluate. The parser asks Find for a name together with a flag saying whether the name
 * stands as a unary sign, and rows are searched in the order written here.
 */
#include "cuFormulaFunctionList.h"

#include <functional>

#include "cuFormulaArithmetic.h"
#include "cuFormulaDateFunctions.h"
#include "cuFormulaLogic.h"
#include "cuFormulaMath.h"
#include "cuFormulaTextFunctions.h"
#include "cuText.h"

namespace nuvra {

namespace {

using enum TFaMethodKind;

// A short alias for the table rows; as MaxArgs it means no upper limit, so И(...), СУММ(...) and
// the like accept any count from their minimum up.
constexpr int cAny = cFaAnyArgCount;

// One row of the registration table: a function of any value, or one whose value is a number.
TFaFunctionClass Entry(std::string AName, TFaMethodKind AKind, int AMinArgs, int AMaxArgs, TFaEvaluate AEvaluate,
                       std::string ADescription, std::string AExample) {
  // Examples gets just the one sample formula. EvaluateNumber stays null, so both CalcValue and
  // CalcNumber of the node go through Evaluate, and CalcNumber converts the result with FaNumber.
  return {{std::move(AName), std::move(ADescription), AMinArgs, AMaxArgs, {std::move(AExample)}},
          AKind,
          AEvaluate,
          nullptr};
}

// This overload is chosen when the evaluator returns double. Evaluate stays null, and
// TFaFunction::CalcValue wraps the number into a TVariant itself after the finiteness check.
TFaFunctionClass Entry(std::string AName, TFaMethodKind AKind, int AMinArgs, int AMaxArgs, TFaEvaluateNumber AEvaluate,
                       std::string ADescription, std::string AExample) {
  return {{std::move(AName), std::move(ADescription), AMinArgs, AMaxArgs, {std::move(AExample)}},
          AKind,
          nullptr,
          AEvaluate};
}

}  // namespace

// "+" and "-" each appear twice, once as a one-argument fmkSign and once as a two-argument
// fmkPlusMinus, and Find separates them by the sign flag. All other names occur once, so their
// order decides nothing for lookup. The four ordering comparisons use FaCompareNumbers, while "="
// and "<>" use FaCompareTexts. The Kind of each row is what the parser's precedence works from,
// and MinArgs/MaxArgs are what TFaFunction::CheckStructure enforces.
TFaFunctionList::TFaFunctionList()
    : FItems{
          Entry("+", fmkSign, 1, 1, FaSignPlus, "Число без изменения знака", "+5"),
          Entry("-", fmkSign, 1, 1, FaSignMinus, "Число с обратным знаком", "-5"),
          Entry("+", fmkPlusMinus, 2, 2, FaPlus, "Сумма двух чисел", "2+3"),
          Entry("-", fmkPlusMinus, 2, 2, FaMinus, "Разность двух чисел", "5-3"),
          Entry("*", fmkMulDiv, 2, 2, FaMul, "Произведение двух чисел", "2*3"),
          Entry("/", fmkMulDiv, 2, 2, FaDiv, "Частное двух чисел", "6/3"),
          Entry("ОСТАТ", fmkFunction, 2, 2, FaMod, "Остаток от деления целых чисел; знак как у делимого", "ОСТАТ(7;3)"),
          Entry(">", fmkCompare, 2, 2, FaCompareNumbers<std::greater<>>, "Больше", "{AGE}>18"),
          Entry(">=", fmkCompare, 2, 2, FaCompareNumbers<std::greater_equal<>>, "Больше или равно", "{AGE}>=18"),
          Entry("<", fmkCompare, 2, 2, FaCompareNumbers<std::less<>>, "Меньше", "{AGE}<18"),
          Entry("<=", fmkCompare, 2, 2, FaCompareNumbers<std::less_equal<>>, "Меньше или равно", "{AGE}<=18"),
          Entry("=", fmkCompare, 2, 2, FaCompareTexts<std::equal_to<>>, "Равно (тексты сравниваются с учетом регистра)",
                "{CITY}=\"Москва\""),
          Entry("<>", fmkCompare, 2, 2, FaCompareTexts<std::not_equal_to<>>,
                "Не равно (тексты сравниваются с учетом регистра)", "{CITY}<>\"Москва\""),
          Entry("ЛОЖЬ", fmkFunction, 0, 0, FaFalse, "Логическое значение ЛОЖЬ", "ЛОЖЬ"),
          Entry("ИСТИНА", fmkFunction, 0, 0, FaTrue, "Логическое значение ИСТИНА", "ИСТИНА"),
          Entry("НЕ", fmkFunction, 1, 1, FaNot, "Логическое отрицание", "НЕ({AGE}>18)"),
          Entry("И", fmkFunction, 2, cAny, FaAnd, "ИСТИНА, если истинны все аргументы", "И({AGE}>18;{AGE}<65)"),
          Entry("ИЛИ", fmkFunction, 2, cAny, FaOr, "ИСТИНА, если истинен хотя бы один аргумент",
                "ИЛИ({AGE}<18;{AGE}>65)"),
          Entry("СУММ", fmkFunction, 2, cAny, FaSumm, "Сумма чисел", "СУММ(1;2;3)"),
          Entry("МИН", fmkFunction, 2, cAny, FaMin, "Наименьшее из чисел", "МИН(1;2;3)"),
          Entry("МАКС", fmkFunction, 2, cAny, FaMax, "Наибольшее из чисел", "МАКС(1;2;3)"),
          Entry("ABS", fmkFunction, 1, 1, FaAbs, "Абсолютная величина числа", "ABS(-2)"),
          Entry("ЕЧЁТН", fmkFunction, 1, 1, FaOdd, "ИСТИНА, если число, округленное до целого, четное", "ЕЧЁТН(4)"),
          Entry("СРЗНАЧ", fmkFunction, 1, cAny, FaSrZnach, "Среднее арифметическое чисел", "СРЗНАЧ(1;2;3)"),
          Entry("ЕСЛИ", fmkFunction, 2, 3, FaIf, "Второй аргумент, если условие истинно, иначе третий",
                "ЕСЛИ({AGE}>=18;\"Взрослый\";\"Ребенок\")"),
          Entry("ЕСЛИОШИБКА", fmkFunction, 2, 2, FaIfError, "Значение первого аргумента, а при ошибке - второго",
                "ЕСЛИОШИБКА(5/0;\"Ошибка при расчете\")"),
          Entry("ЗНАЧЕН", fmkFunction, 1, 1, FaToInt, "Число, записанное текстом", "ЗНАЧЕН(\"1 234,5\")"),
          Entry("ЗНАК", fmkFunction, 1, 1, FaSignOf, "Знак числа: 1, -1 или 0", "ЗНАК(-5)"),
          Entry("ОКРУГЛ", fmkFunction, 1, 2, FaRoundTo, "Число, округленное до заданного числа знаков",
                "ОКРУГЛ(2.345;2)"),
          Entry("ОКРУГЛВВЕРХ", fmkFunction, 1, 1, FaRoundUp, "Число, округленное до целого от нуля",
                "ОКРУГЛВВЕРХ(2.1)"),
          Entry("ОКРУГЛВНИЗ", fmkFunction, 1, 1, FaRoundDown, "Число, округленное до целого к нулю", "ОКРУГЛВНИЗ(2.9)"),
          Entry("ПИ", fmkFunction, 0, 0, FaPi, "Число пи", "ПИ"),
          Entry("СУММАПРОПИСЬЮ", fmkFunction, 1, 8, FaCurrToText, "Сумма прописью",
                "СУММАПРОПИСЬЮ(123.45;\"рубль\";\"рубля\";\"рублей\";\"копейка\";\"копейки\";\"копеек\")"),
          Entry("&", fmkConcat, 2, 2, FaConcat, "Соединение текстов", "\"Номер \"&{ROOM}"),
          Entry("ПСТР", fmkFunction, 3, 3, FaSubstring, "Часть текста с заданной позиции заданной длины",
                "ПСТР(\"Москва\";2;3)"),
          Entry("НАЙТИ", fmkFunction, 2, 2, FaFind, "Позиция первого текста во втором с учетом регистра",
                "НАЙТИ(\"к\";\"Москва\")"),
          Entry("ПОИСК", fmkFunction, 2, 2, FaFindIC, "Позиция первого текста во втором без учета регистра",
                "ПОИСК(\"м\";\"Москва\")"),
          Entry("ПОДСТАВИТЬ", fmkFunction, 3, 3, FaReplace, "Текст, в котором второй текст заменен третьим",
                "ПОДСТАВИТЬ(\"Москва\";\"Мо\";\"мо\")"),
          Entry("ПОВТОР", fmkFunction, 2, 2, FaRepeat, "Текст, повторенный заданное число раз", "ПОВТОР(\"*\";3)"),
          Entry("ПРОПИСН", fmkFunction, 1, 1, FaUpper, "Текст прописными буквами", "ПРОПИСН(\"Москва\")"),
          Entry("СТРОЧН", fmkFunction, 1, 1, FaLower, "Текст строчными буквами", "СТРОЧН(\"Москва\")"),
          Entry("ЛЕВСИМВ", fmkFunction, 1, 2, FaCopyLeft, "Первые символы текста", "ЛЕВСИМВ(\"Москва\";2)"),
          Entry("ПРАВСИМВ", fmkFunction, 1, 2, FaCopyRight, "Последние символы текста", "ПРАВСИМВ(\"Москва\";2)"),
          Entry("ДЛСТР", fmkFunction, 1, 1, FaLength, "Длина текста", "ДЛСТР(\"Москва\")"),
          Entry("КОЛВХ", fmkFunction, 2, 2, FaCountIn, "Число вхождений первого текста во второй",
                "КОЛВХ(\"а\";\"Анапа\")"),
          Entry("ТЕКСТ", fmkFunction, 2, 2, FaFormatDate, "Дата, записанная по формату (ГГГГ, ГГ, ММММ, ММ, М, ДД, Д)",
                "ТЕКСТ(СЕГОДНЯ;\"ДД.ММ.ГГГГ\")"),
          Entry("ДАТА", fmkFunction, 3, 3, FaDate, "Дата по году, месяцу и дню", "ДАТА(2000;12;31)"),
          Entry("ДАТАЗНАЧ", fmkFunction, 1, 1, FaDateFromStr, "Дата, записанная текстом ДД.ММ.ГГГГ или ГГГГ.ММ.ДД",
                "ДАТАЗНАЧ(\"31.12.2000\")"),
          Entry("СЕГОДНЯ", fmkFunction, 0, 0, FaToday, "Сегодняшняя дата", "СЕГОДНЯ"),
          Entry("ДЕНЬ", fmkFunction, 1, 1, FaDay, "День месяца даты", "ДЕНЬ(СЕГОДНЯ)"),
          Entry("МЕСЯЦ", fmkFunction, 1, 1, FaMonth, "Месяц даты", "МЕСЯЦ(СЕГОДНЯ)"),
          Entry("ГОД", fmkFunction, 1, 1, FaYear, "Год даты", "ГОД(СЕГОДНЯ)"),
          Entry("ДНИ", fmkFunction, 2, 2, FaDaysBetween, "Число дней между двумя датами",
                "ДНИ(ДАТА(2000;12;31);ДАТА(2000;1;1))"),
          Entry("ДЕНЬНЕД", fmkFunction, 1, 1, FaDayOfTheWeek, "День недели даты: понедельник 1 ... воскресенье 7",
                "ДЕНЬНЕД(СЕГОДНЯ)"),
          Entry("ДАТАМЕС", fmkFunction, 2, 2, FaIncMonth, "Дата, смещенная на заданное число месяцев",
                "ДАТАМЕС(СЕГОДНЯ;1)"),
          Entry("КОНМЕСЯЦА", fmkFunction, 1, 2, FaMonthEnd, "Последний день месяца даты, смещенной на число месяцев",
                "КОНМЕСЯЦА(СЕГОДНЯ;0)"),
      } {}

// A linear scan where the sign flag must match exactly. With AIsSign false the unary "+" and "-"
// rows are skipped and the binary ones found; with AIsSign true only those two unary rows can
// match. SameAsciiText folds only Latin letters, so "abs" finds ABS while "сумм" does not find
// СУММ.
const TFaFunctionClass* TFaFunctionList::Find(std::string_view AName, bool AIsSign) const {
  for (const TFaFunctionClass& item : FItems)
    if ((item.Kind == fmkSign) == AIsSign && SameAsciiText(item.Data.Name, AName)) return &item;
  return nullptr;
}

// A function-local static is built on the first call, with thread-safe initialization guaranteed
// by C++, and is shared by every later caller. The private constructor and the deleted copy
// operations keep it the only instance.
const TFaFunctionList& FaFunctionList() {
  static const TFaFunctionList list;
  return list;
}

}  // namespace nuvra
