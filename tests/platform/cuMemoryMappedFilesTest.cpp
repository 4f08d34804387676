/*
 * Tests TMemoryMappedFile, a named shared block: name conversion, two mappings sharing bytes, a
 * zeroed start, and an error on a name that cannot be opened.
 */
#include "cuMemoryMappedFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace nuvra {
namespace {

std::string UniqueBlockName(const char* ATag) {
  // The process id keeps runs apart, and the backslash and slash exercise the conversion that
  // ObjectName is tested for below.
  return std::string("nuvra\\test/") + ATag + "-" + std::to_string(::getpid());
}

TEST(MemoryMappedFileTest, ObjectNameReplacesBothSeparators) {
  EXPECT_EQ(TMemoryMappedFile::ObjectName("Local\\a/b"), "/Local_a_b");
  EXPECT_EQ(TMemoryMappedFile::ObjectName("plain"), "/plain");
}

TEST(MemoryMappedFileTest, SecondMappingOfTheSameNameSeesTheSameBytes) {
  const std::string name = UniqueBlockName("share");
  {
    TMemoryMappedFile first(name, 4096);
    TMemoryMappedFile second(name, 4096);
    EXPECT_EQ(first.Size(), 4096u);
    std::memcpy(first.Memory() + 100, "hello", 5);
    EXPECT_EQ(std::memcmp(second.Memory() + 100, "hello", 5), 0);
  }
  // The block outlives both mappings until Unlink, and a second Unlink of the same name reports
  // false.
  EXPECT_TRUE(TMemoryMappedFile::Unlink(name));
  EXPECT_FALSE(TMemoryMappedFile::Unlink(name));
}

TEST(MemoryMappedFileTest, NewBlockStartsZeroed) {
  const std::string name = UniqueBlockName("zero");
  {
    TMemoryMappedFile block(name, 65536);
    for (std::size_t i = 0; i < block.Size(); i += 4096) EXPECT_EQ(block.Memory()[i], 0);
  }
  TMemoryMappedFile::Unlink(name);
}

TEST(MemoryMappedFileTest, FailureRaisesTheSystemError) {
  // A name with a character the kernel refuses in an object name cannot be opened.
  EXPECT_THROW(TMemoryMappedFile(std::string(300, 'x'), 4096), std::system_error);
}

}  // namespace
}  // namespace nuvra
