// The source tree's layering: every folder of src/ has its place in the layer order, includes point only down
// to lower folders, and no include knot spans folders. The checker is shown to catch each fault on small trees.
#include "IncludeLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace nuvra::test {
namespace {

// The layers of src/, lowest first; a new folder is placed here, and nowhere else.
const TLayerOrder cSourceLayers = {
    "platform",
    "base",
    "transport",
    "storage/bytes",
    "storage/columns",
    "storage/contracts",
    "storage/transactions",
    "storage/fields",
    "storage/tables",
    "storage/tablefiles",
    "storage/systemtables",
    "storage/database",
    "formula",
    "domain/schema",
    "domain/persons",
    "domain/items",
    "domain/prices",
    "domain/orders",
    "domain/cashbox",
    "domain/booking",
    "domain/setup",
    "web",
    "workerpool",
    "gateway",
};

TEST(SourceLayersTest, SourceTreeIncludesOnlyDownwardAndHasNoKnotAcrossFolders) {
  const std::vector<std::string> faults = TIncludeLayers(NUVRA_SOURCE_DIR, cSourceLayers).Faults();
  std::string listed;
  for (const std::string& fault : faults) listed += fault + "\n";
  EXPECT_TRUE(faults.empty()) << listed;
}

// A small tree of three layers, "low" < "mid" < "top", written file by file.
class TSmallTreeTest : public ::testing::Test {
 protected:
  void Write(const std::string& APath, const std::string& AText) {
    const std::filesystem::path file = FTree.Path() / APath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << AText;
  }
  std::vector<std::string> Faults() const { return TIncludeLayers(FTree.Path(), {"low", "mid", "top"}).Faults(); }

  TTempFolder FTree;
};

TEST_F(TSmallTreeTest, DownwardIncludesAndKnotsInsideOneFolderPass) {
  Write("low/a.h", "#pragma once\n");
  Write("mid/b.h", "#include \"a.h\"\n#include \"c.h\"\n");
  Write("mid/c.h", "#include \"b.h\"\n");
  Write("top/d.cpp", "#include \"b.h\"\n#include <vector>\n#include \"not-ours.h\"\n");
  EXPECT_TRUE(Faults().empty());
}

TEST_F(TSmallTreeTest, FaultsAreNamedWithTheirFiles) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;
    std::vector<std::string> Expected;
  };
  const std::vector<TCase> cases = {
      {"upward include",
       {{"low/a.cpp", "#include \"b.h\"\n"}, {"mid/b.h", ""}},
       {"low/a.cpp: includes mid/b.h of a higher folder"}},
      {"knot across folders (its upward edge reported too)",
       {{"low/a.h", "#include \"b.h\"\n"}, {"mid/b.h", "#include \"a.h\"\n"}},
       {"include knot across folders: low/a mid/b", "low/a.h: includes mid/b.h of a higher folder"}},
      {"folder without a layer", {{"extra/e.h", ""}}, {"extra/e.h: folder extra has no layer"}},
  };
  for (const TCase& test : cases) {
    std::filesystem::remove_all(FTree.Path());
    std::filesystem::create_directories(FTree.Path());
    for (const auto& [path, text] : test.Files) Write(path, text);
    EXPECT_EQ(Faults(), test.Expected) << test.Name;
  }
}

TEST_F(TSmallTreeTest, TwoHeadersOfOneNameAreAFault) {
  Write("low/same.h", "");
  Write("top/same.h", "");
  const std::vector<std::string> faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("header name also used by"), std::string::npos) << faults[0];
}

}  // namespace
}  // namespace nuvra::test
