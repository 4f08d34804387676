// Writes the seed corpus of the knot parser fuzz target: knots made with the project's own writer, in the
// styles the worker uses, one file each, into the folder named on the command line.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "SeedCorpus.h"
#include "cuKnot.h"

namespace {

using nuvra::TKnot;
using nuvra::TKnotStyle;
using nuvra::TKnotStyles;

// A query result in the shape the commands build.
void FillResult(TKnot& AKnot) {
  AKnot.SetName("Result");
  TKnot* client = AKnot.AddKnot("Client");
  client->WriteStr("ID", "3kT9x0aQ12bcdEFghIJ4lm");
  client->WriteStr("Name", "Smith & Sons \"Ltd\" <main>");
  client->WriteStr("Note", "line one\r\nline two\ttab");
  client->WriteStr("Empty", "");
  client->WriteParam("Active");
  TKnot* rooms = AKnot.AddKnot("Rooms");
  rooms->SetDynamicChildren();
  for (int i = 1; i <= 3; ++i) {
    TKnot* room = rooms->AddKnot("Room");
    room->WriteInt("Number", i);
    room->WriteFloat("Price", 1500.5 * i);
    room->WriteStr("Caption", "Номер " + std::to_string(i));
  }
  AKnot.AddKnot("Comment")->SetKnotValue("Гость приедет поздно & просит ключ");
  std::string bytes("\x00\x01\x7F\xFF", 4);
  AKnot.AddKnot("Blob")->WriteStream("Data", bytes);
}

// A nested document such as a transaction stores.
void FillNested(TKnot& AKnot) {
  AKnot.SetName("Transaction");
  TKnot* level = &AKnot;
  for (int depth = 0; depth < 12; ++depth) {
    level = level->AddKnot("Level" + std::to_string(depth));
    level->WriteInt("Depth", depth);
  }
  level->SetKnotValue("deepest");
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = nuvra::fuzz::CorpusFolder(argc, argv);
  const std::vector<std::pair<std::string, TKnotStyles>> styles{
      {"default", {}},
      {"oneline", {TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns}},
      {"simple", {TKnotStyle::nsSimpleEncode, TKnotStyle::nsNoCoverQuotes}},
      {"rewrite", {TKnotStyle::nsAllowRewriteParams, TKnotStyle::nsDeleteEmptyNodes}},
  };
  int count = 0;
  for (const auto& [styleName, style] : styles) {
    for (auto fill : {FillResult, FillNested}) {
      TKnot knot;
      knot.SetTreeStyle(style);
      fill(knot);
      nuvra::fuzz::WriteSeed(folder, "seed-" + std::to_string(++count) + "-" + styleName, knot.AsText());
    }
  }
  nuvra::fuzz::WriteSeed(folder, "seed-comments",
                         "<?xml version=\"1.0\"?>\r\n<!-- settings -->\r\n<Settings a=1 b=\"x\"\"y\" flag>\r\n"
                         "\t<Item>&#1060;&amp;</Item>\r\n</Settings>\r\n");
  return 0;
}
