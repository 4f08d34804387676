#pragma once
// The plaintext of a "By columns v3" field block: the compressed column block, then the compressed text
// table (WriteStringList) of the field; empty when both parts are empty.

#include <string>
#include <string_view>

#include "cuColumnCodec.h"

namespace nuvra {

// A field block opened: the column block's bytes and the field's text table.
struct TFieldBlockParts {
  std::string ColumnData;
  TTextArray Texts;
};

// The plaintext of a field block. ATexts is null for kinds without a dictionary, whose text-table part is
// stored as an empty compressed block; a dictionary kind's table is stored even when it holds no text.
std::string BuildFieldBlockPlaintext(std::string_view AColumnData, const TTextArray* ATexts);

// The two parts of a field block's plaintext; the empty plaintext and an empty text-table part give no
// texts. Damaged parts fail as ReadCompressedBlock and ReadStringList do.
TFieldBlockParts SplitFieldBlockPlaintext(std::string_view APlain);

}  // namespace nuvra
