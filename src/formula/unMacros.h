#pragma once
// TMacros: a named collection of macros built for one occasion (a trigger, a message, an order). Tables add
// the macros of their records to it, values are computed when first needed, and it fills text and HTML
// templates: conditional blocks and rows, repeating rows, counts, sums, inline pictures and plain macros.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "unMacrosAmount.h"
#include "unMacrosItem.h"
#include "unTableMacros.h"

namespace nuvra {

class TMacroRows;

// The kind of document being filled; recorded and handed on to nested macro sets.
enum class TMacrosTarget : std::uint8_t { mtGeneral, mtDefine, mtHTML, mtWord, mtExcel };

// Sees every plain macro about to be inserted (its name with braces) and may change the value.
using TMacroValueProc = std::function<void(std::string_view AMacroName, std::string& AValue)>;
// A document as ProcessConditions edits it, its positions counting characters as UTF-16 code units: the
// position of AText at or after AFrom (-1 when none), the text from AFrom up to ATo, and the removal of the
// text from AFrom up to ATo.
using TFindTextProc = std::function<std::ptrdiff_t(std::string_view AText, std::ptrdiff_t AFrom)>;
using TGetTextProc = std::function<std::string(std::ptrdiff_t AFrom, std::ptrdiff_t ATo)>;
using TDeleteTextProc = std::function<void(std::ptrdiff_t AFrom, std::ptrdiff_t ATo)>;

// A macro set. Ownership: owns its macros, kept in insertion order.
class TMacros : public TTableMacros {
 public:
  // CreateEmpty: AFieldNamesForMacroRows marks a set that only lists the field names of a row source.
  TMacros(TMacrosTarget ATarget, TMacrosFillMode AFillMode, bool AFieldNamesForMacroRows = false);
  ~TMacros() override;
  TMacros(const TMacros&) = delete;
  TMacros& operator=(const TMacros&) = delete;

  TMacrosTarget Target() const { return FTarget; }
  TMacrosFillMode FillMode() const override { return FFillMode; }
  bool FieldNamesForMacroRows() const { return FFieldNamesForMacroRows; }
  // How currency macros write amounts in words; nested sets take them from the set they serve.
  const TMacroAmountSettings& AmountSettings() const { return FAmountSettings; }
  void SetAmountSettings(const TMacroAmountSettings& AValue) { FAmountSettings = AValue; }
  const std::vector<std::unique_ptr<TMacro>>& Items() const { return FItems; }

  // --- building ---
  // A macro with a fixed value (empty in the definition mode).
  TMacro* Add(std::string_view AName, std::string_view AValue, std::string_view ADescription = {},
              TMacroOptions AOptions = {}, std::string_view ADescriptionsPath = {});
  TMacro* Add(std::string_view AName, std::int64_t AValue, std::string_view ADescription = {},
              TMacroOptions AOptions = {}, std::string_view ADescriptionsPath = {});
  void AddDate(std::string_view APrefix, std::string_view ASuffix, TDateTime ADate, std::string_view ADescription,
               TMacroOptions AOptions = {}, bool AAddDateStr = true) override;
  void AddCur(TNuvraField& AField, TMacroOptions AOptions = {}) override;
  void AddCur(std::string_view AName, TNuvraField& AField, TMacroOptions AOptions = {}) override;
  // A macro whose value AProc computes from the current record of ATable.
  TMacro* AddCur(std::string_view AName, TNuvraTable& ATable, std::string_view ADescription,
                 TMacroRecordValueProc AProc);
  TMacro* AddObject(std::string_view AName, std::unique_ptr<TMacroValueObject> AValueObject,
                    std::string_view ADescription, TMacroOptions AOptions = {});
  TMacro* AddRows(std::string_view AMacro, std::unique_ptr<TMacroRows> ARows, std::string_view ADescription,
                  TMacroOptions AOptions = {});
  // Picture macros: the value is an image file name, fixed or computed from the current record of ATable.
  TMacro* AddPicture(std::string_view AMacro, std::string_view AFileName, std::string_view ADescription,
                     TMacroOptions AOptions = {});
  TMacro* AddPictureCur(std::string_view AMacro, TNuvraTable& ATable, std::string_view ADescription,
                        TMacroRecordValueProc AProc, TMacroOptions AOptions = {});
  void AddTableRows(std::string_view AName, TNuvraTable& ATable, TIDs AIDs, std::string_view ADescription) override;
  void AddTableRowsCur(std::string_view AName, TNuvraTable& ATable, const TID& ARecordsOwner,
                       TMacroRecordsProc AOnGetRecords, std::string_view ADescription) override;
  // Naming levels: a macro's name is the prefixes of the open levels followed by its own name, its options
  // are united with theirs, and in the definition mode its description and path start with theirs.
  void BeginLevel(std::string_view APrefix, std::string_view ADescription, TMacroOptions AOptions = {}) override;
  void EndLevel() override;
  void Clear();

  // --- finding ---
  // The first macro named exactly AName, or nullptr.
  TMacro* Find(std::string_view AName);
  // The same for a name written with braces ("{NAME}").
  TMacro* FindByMacroName(std::string_view AMacroName);

  // --- templates ---
  // The logical value of the formula AFormula over this set's macros; an invalid formula is logged and false.
  bool IsTrueCondition(std::string_view AFormula);
  // Resolves at most 16 conditional blocks {ЕСЛИ(condition)}…{ИНАЧЕ}…{КОНЕЦЕСЛИ} of a document.
  void ProcessConditions(const TFindTextProc& AFindTextProc, const TGetTextProc& AGetTextProc,
                         const TDeleteTextProc& ADeleteTextProc);
  // AText with its conditional blocks resolved and its macros replaced in one pass: a value inserted is never
  // searched for macros again.
  std::string ReplaceMacrosInText(std::string_view AText, const TMacroValueProc& AValueProc = {});
  // The same for HTML: conditional table rows, repeating rows, counts, sums and inline pictures as well, and
  // every value inserted is HTML-escaped.
  std::string ReplaceMacrosInHTML(std::string_view AText, const TMacroValueProc& AValueProc = {});

 private:
  struct TLevel {
    std::string Prefix;
    std::string Description;
    TMacroOptions Options;
  };

  TMacro& NewMacro(std::string_view AName, std::string_view ADescription, std::string_view ADescriptionsPath,
                   TMacroOptions AOptions);
  // A macro whose value AProc computes from the record of ATable that is current now.
  TMacro& NewRecordValueMacro(std::string_view AName, TNuvraTable& ATable, std::string_view ADescription,
                              TMacroRecordValueProc AProc, TMacroOptions AOptions);
  std::string ReplaceMacros(std::string_view AText, bool AIsHTML, const TMacroValueProc& AValueProc);
  // HTML only: the conditional table rows {СТРОКАЕСЛИ(condition)}.
  void ProcessConditionalRows(std::string& AText);
  void ProcessConditions(std::string& AText);
  // Adds the macros not yet in the name index.
  void IndexNewMacros();

  TMacrosTarget FTarget;
  TMacrosFillMode FFillMode;
  bool FFieldNamesForMacroRows;
  TMacroAmountSettings FAmountSettings;
  std::vector<TLevel> FLevels;
  std::vector<std::unique_ptr<TMacro>> FItems;
  // The first macro of each name among FItems[0 .. FIndexedCount), built when a name is first looked up.
  std::unordered_map<std::string_view, TMacro*> FIndex;
  std::size_t FIndexedCount = 0;
};

}  // namespace nuvra
