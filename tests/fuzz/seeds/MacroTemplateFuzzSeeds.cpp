// Writes the seed corpus of the macro template fuzz target: templates of the shapes the worker fills (texts
// with conditional blocks, HTML with conditional and repeating rows, counts, sums and pictures), each as a
// text and as HTML, into the folder named on the command line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SeedCorpus.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = nuvra::fuzz::CorpusFolder(argc, argv);
  const std::vector<std::string_view> templates = {
      "Здравствуйте, {NAME}! {SELF} {NOSUCH} {{AGE}}",
      "{ЕСЛИ({AGE}>=18)}Взрослый{ИНАЧЕ}Ребенок{КОНЕЦЕСЛИ} {ЕСЛИ({EMPTY}=\"\")}пусто{КОНЕЦЕСЛИ}",
      "{ЕСЛИ({AGE}&gt;1)}a{КОНЕЦЕСЛИ}{ЕСЛИ(1)}b{ИНАЧЕ}c{КОНЕЦЕСЛИ}{ЕСЛИ()}d{КОНЕЦЕСЛИ}",
      "<table><tr><td>{JOBS.#}</td><td>{JOBS.NAME}</td><td>{JOBS.PRICE}</td></tr>"
      "<TR><td>{NONE.X}</td></TR></table><p>{COUNT(JOBS)} {SUMM(JOBS.PRICE)} {SUMM(JOBS.NAME)}</p>",
      "<table><tr><td>{СТРОКАЕСЛИ({AGE}=20)}да</td></tr><tr><td>{СТРОКАЕСЛИ({AGE}&lt;&gt;20)}нет</td></tr></table>",
      "<p>{LOGO}</p><p>{СТРОКАЕСЛИ(1}</p>",
  };
  int count = 0;
  for (const std::string_view text : templates)
    for (const std::uint8_t selector : {0, 1, 3}) {
      nuvra::fuzz::WriteSeed(folder, "seed-" + std::to_string(++count), selector, text);
    }
  return 0;
}
