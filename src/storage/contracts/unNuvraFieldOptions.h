#pragma once
// The behaviour switches of fields (TNuvraFieldOptions) and the options of their display texts.

#include <cstdint>

#include "unEnumSet.h"

namespace nuvra {

// One behaviour switch of a field. Presentation members are carried for presentation code; the storage
// engine acts on the few the field kinds name.
enum class TNuvraFieldOption : std::uint8_t {
  foHidden,
  foHideByDefault,
  foMinor,
  foLowLevel,
  foReadOnly,
  foRequired,
  foTuned,
  foKey,
  foNoLogChanges,
  foForceLogChanges,
  foForceSearchInHiddenField,
  foFooterSummary,
  foFooterAverage,
  foFooterRecordCount,
  foFooterCustom,
  foForceShowCurrencyCents,
  foTransactionDifference,
  foNoDuplicate,
  foTimeFieldUseSeconds,
  foTimeSeconds,
  foIntegerIsYear,
  foIncrementalButtons,
  foFileSize,
  foPositiveNegativeColoring,
  foColoringValueInverted,
  foPassword,
  foAutoPost,
  foSeparatorBefore,
  foDependentOnFilter,
  foNoStore,
  foDuplicatedValues,
  foPackedValues,
  foNoCaseSensitive,
  foLinkToOwnerTable,
  foLinkToOwnerTableNoCopy,
  foLinkToOwnerTableForceFillMacros,
  foLinkToOwnerTableNoArchiveByOwner,
  foLinkToSelfForceFillMacros,
  foFixed,
  foRefsUnique,
  foRefsArrangeImportant,
  foRefsCheck,
  foDateTimeIsGMT,
  foMemoHTML,
  foMemoGridCellMultiline,
  foWebAddress,
  foUseOverrider,
  foUseInFacadeSearch,
  foPrintTotal,
  foNoColumnHeaderFilter,
  foImageIsPerson,
  foIsMajorName,
  foShowInEditFormCaption,
  foWidthShort,
  foWidthSmall,
  foWidthSmaller,
  foWidthLonger,
  foWidthLong,
  foWidthLongest,
  foWidthSuperLong,
  foAlignLeft,
  foAlignCenter,
  foAlignRight,
  foFillNewByNow,
  foPriceAllowNegative,
  foPriceIsPercent,
  foNoWeeksForPrice,
  foPriceSpecialConditions,
  foFilter,
  foFilterTrue,
  foFilterFalse,
  foFilterByParentRecord,
  foDateOverYears,
  foDateFuture,
  foDateNotPast,
  foDateIsPeriodStart,
  foDateIsPeriodFinish,
  foShowInSelectForm,
  foHideFilterInSelectForm,
  foIsEmail,
  foIsPostIndex,
  foIsCountry,
  foIsRegion,
  foIsCity,
  foIsStreetAddress,
  foUpperCase,
  foLowerCase,
  foTrimLeft,
  foTrimRight,
  foRemoveDoubleSpaces,
  foRemoveAllSpaces,
  foWordsFirstCaps,
  foUseSuggestions,
  foUniFormContinuesRow,
  foUniFormWidthFull,
  foUniFormWidthHalf,
  foUniFormHeightFull,
};
inline constexpr std::size_t cNuvraFieldOptionCount = 97;
static_assert(static_cast<std::size_t>(TNuvraFieldOption::foUniFormHeightFull) + 1 == cNuvraFieldOptionCount);

using TNuvraFieldOptions = TEnumSet<TNuvraFieldOption, cNuvraFieldOptionCount>;

// How a display text is wanted: for an edit box (no unit), as plain machine-readable numbers, with a null
// shown as its zero value, or for template substitution.
enum class TNuvraDisplayValueOption : std::uint8_t { dvoEditControl, dvoNativeNumbers, dvoNoSkipEmpty, dvoMacroValue };
using TNuvraDisplayValueOptions = TEnumSet<TNuvraDisplayValueOption, 4>;

// Horizontal alignment of a field's values in presentation.
enum class TNuvraAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

}  // namespace nuvra
