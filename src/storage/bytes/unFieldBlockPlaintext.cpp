/*
 * Packs and unpacks the two compressed parts of a field block's plaintext, the column bytes first
 * and the text table second, both with the default WriteInt64Var length form.
 */
#include "unFieldBlockPlaintext.h"

#include "cuSealedBlock.h"

namespace nuvra {

std::string BuildFieldBlockPlaintext(std::string_view AColumnData, const TTextArray* ATexts) {
  TCodecWriter textTable;
  if (ATexts) WriteStringList(textTable, *ATexts);
  // With no column bytes and nothing written for the texts, the plaintext is empty instead of
  // holding two zero-length blocks; SplitFieldBlockPlaintext turns the empty plaintext back into
  // empty parts.
  if (AColumnData.empty() && textTable.Size() == 0) return {};
  TCodecWriter plain;
  WriteCompressedBlock(plain, AColumnData);
  WriteCompressedBlock(plain, textTable.Bytes());
  return plain.TakeBytes();
}

TFieldBlockParts SplitFieldBlockPlaintext(std::string_view APlain) {
  TFieldBlockParts parts;
  if (APlain.empty()) return parts;
  TCodecReader plain(APlain);
  parts.ColumnData = ReadCompressedBlock(plain);
  const std::string textTable = ReadCompressedBlock(plain);
  if (!textTable.empty()) {
    TCodecReader texts(textTable);
    ReadStringList(texts, parts.Texts, true);
  }
  return parts;
}

}  // namespace nuvra
