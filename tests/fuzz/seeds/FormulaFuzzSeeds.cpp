// Writes the seed corpus of the formula fuzz target: the sample formula of every built-in function, as the
// function list gives it to the formula editor, and formulas over the target's links, one file each.

#include <filesystem>
#include <string>

#include "SeedCorpus.h"
#include "cuFormulaFunctionList.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = nuvra::fuzz::CorpusFolder(argc, argv);
  const nuvra::TFaFunctionList& functions = nuvra::FaFunctionList();
  for (std::size_t i = 0; i < functions.Count(); ++i)
    for (const std::string& example : functions.GetItems(i).Data.Examples)
      nuvra::fuzz::WriteSeed(folder, "function-" + std::to_string(i), example);
  const char* const formulas[] = {
      "ЕСЛИ({N}>=18;\"Взрослый\";\"Ребенок\")",
      "ЕСЛИОШИБКА({T}/0;ПОДСТАВИТЬ({T};\"1\";\"2\")&{E})",
      "И({B};НЕ({E});ИЛИ(1<2<3;\"a\"\"b\"=\"c\"))",
      "-(1+2)*3/4-ОСТАТ(-7;5)&ОКРУГЛ(123456.789;-2)",
      "ТЕКСТ(ДАТАМЕС(ДАТАЗНАЧ(\"31.12.2000\");1);\"Д ММММ ГГГГ\")&ДНИ(СЕГОДНЯ;КОНМЕСЯЦА(СЕГОДНЯ();-1))",
      "СУММАПРОПИСЬЮ(2001.05;\"рубль\";\"рубля\";\"рублей\";\"копейка\";\"копейки\";\"копеек\";ИСТИНА)",
      "ДЛСТР(ПОВТОР(ПРОПИСН(ЛЕВСИМВ(\"straße\";6));1000))+КОЛВХ(\"a\";ПСТР(\"banana\";2;4))",
      "((((ABS(-{N})))))*{unknown}",
  };
  int count = 0;
  for (const char* formula : formulas) nuvra::fuzz::WriteSeed(folder, "formula-" + std::to_string(++count), formula);
  return 0;
}
