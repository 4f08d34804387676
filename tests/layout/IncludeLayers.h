#pragma once
// IncludeLayers: reads the include lines of a source tree and reports what breaks its layering: a unit that
// includes a header of a higher folder, a folder the layer order does not know, two headers of one name, and
// an include knot (units that include each other in a cycle) spanning folders.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace nuvra::test {

// The folders of a source tree, lowest layer first, as paths relative to the tree ("storage/bytes").
using TLayerOrder = std::vector<std::string>;

// Checks the tree under ARoot. Ownership: the checker keeps only names and texts read from the files.
class TIncludeLayers {
 public:
  TIncludeLayers(std::filesystem::path ARoot, TLayerOrder AOrder) : FRoot(std::move(ARoot)), FOrder(std::move(AOrder)) {
    ReadTree();
  }

  // One line per fault, sorted; empty when the tree is layered.
  std::vector<std::string> Faults() const {
    std::vector<std::string> faults = FReadFaults;
    AddUpwardIncludes(faults);
    AddKnotsSpanningFolders(faults);
    std::sort(faults.begin(), faults.end());
    return faults;
  }

 private:
  struct TFile {
    std::string Path;                   // relative to the root
    std::string Folder;                 // the layer folder it sits in
    std::string Unit;                   // the file name without its extension
    std::vector<std::string> Includes;  // the quoted includes, as written
  };

  void ReadTree() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FRoot)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      TFile file;
      file.Path = std::filesystem::relative(entry.path(), FRoot).generic_string();
      file.Folder = std::filesystem::path(file.Path).parent_path().generic_string();
      file.Unit = entry.path().stem().string();
      file.Includes = QuotedIncludes(entry.path());
      if (Rank(file.Folder) < 0) FReadFaults.push_back(file.Path + ": folder " + file.Folder + " has no layer");
      if (extension == ".h") {
        const std::string name = entry.path().filename().string();
        if (const auto found = FHeaders.find(name); found != FHeaders.end())
          FReadFaults.push_back(file.Path + ": header name also used by " + FFiles[found->second].Path);
        FHeaders[name] = FFiles.size();
      }
      FFiles.push_back(std::move(file));
    }
  }

  static std::vector<std::string> QuotedIncludes(const std::filesystem::path& AFile) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> result;
    std::ifstream in(AFile);
    std::smatch match;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, match, include)) result.push_back(match[1]);
    return result;
  }

  int Rank(const std::string& AFolder) const {
    const auto found = std::find(FOrder.begin(), FOrder.end(), AFolder);
    return found == FOrder.end() ? -1 : static_cast<int>(found - FOrder.begin());
  }

  // The file of the tree that an include names (by file name, as the include paths resolve it), or nullptr.
  const TFile* Included(const std::string& AInclude) const {
    const auto found = FHeaders.find(std::filesystem::path(AInclude).filename().string());
    return found == FHeaders.end() ? nullptr : &FFiles[found->second];
  }

  void AddUpwardIncludes(std::vector<std::string>& AFaults) const {
    for (const TFile& file : FFiles)
      for (const std::string& include : file.Includes)
        if (const TFile* header = Included(include); header != nullptr && Rank(header->Folder) > Rank(file.Folder))
          AFaults.push_back(file.Path + ": includes " + header->Path + " of a higher folder");
  }

  // Units (a header with its source) joined by their includes; a cycle whose units lie in more than one
  // folder is a knot spanning folders.
  void AddKnotsSpanningFolders(std::vector<std::string>& AFaults) const {
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::string, std::string> folderOf;
    for (const TFile& file : FFiles) {
      const std::string unit = file.Folder + "/" + file.Unit;
      folderOf[unit] = file.Folder;
      edges[unit];
      for (const std::string& include : file.Includes)
        if (const TFile* header = Included(include)) {
          const std::string target = header->Folder + "/" + header->Unit;
          if (target != unit) edges[unit].insert(target);
        }
    }
    for (const std::set<std::string>& knot : StronglyConnected(edges)) {
      std::set<std::string> folders;
      for (const std::string& unit : knot) folders.insert(folderOf[unit]);
      if (folders.size() < 2) continue;
      std::string text = "include knot across folders:";
      for (const std::string& unit : knot) text += " " + unit;
      AFaults.push_back(text);
    }
  }

  // Tarjan's algorithm: the components of more than one unit.
  static std::vector<std::set<std::string>> StronglyConnected(
      const std::map<std::string, std::set<std::string>>& AEdges) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::set<std::string>> result;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& AUnit) {
      index[AUnit] = low[AUnit] = next++;
      stack.push_back(AUnit);
      onStack.insert(AUnit);
      for (const std::string& target : AEdges.at(AUnit)) {
        if (!index.contains(target)) {
          visit(target);
          low[AUnit] = std::min(low[AUnit], low[target]);
        } else if (onStack.contains(target)) {
          low[AUnit] = std::min(low[AUnit], index[target]);
        }
      }
      if (low[AUnit] != index[AUnit]) return;
      std::set<std::string> component;
      std::string unit;
      do {
        unit = stack.back();
        stack.pop_back();
        onStack.erase(unit);
        component.insert(unit);
      } while (unit != AUnit);
      if (component.size() > 1) result.push_back(std::move(component));
    };
    for (const auto& [unit, targets] : AEdges)
      if (!index.contains(unit)) visit(unit);
    return result;
  }

  std::filesystem::path FRoot;
  TLayerOrder FOrder;
  std::vector<TFile> FFiles;
  std::map<std::string, std::size_t> FHeaders;  // header file name -> index in FFiles
  std::vector<std::string> FReadFaults;
};

}  // namespace nuvra::test
