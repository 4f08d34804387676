/*
 * Checks the exception family. Each class reports its own name through ExceptionClassName and
 * ClassName, the derived classes are caught as Exception, and std::bad_alloc and
 * std::runtime_error are mapped to family names. RaiseLastOSError turns the current errno into an
 * EOSError that keeps the code and appends the system text after the given context.
 */
#include "cuException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <new>

namespace nuvra {
namespace {

TEST(cuException, EachClassReportsItsOwnName) {
  struct TCase {
    std::function<void()> Raise;
    const char* Name;
  };
  // std::bad_alloc is reported as EOutOfMemory and std::runtime_error as the base Exception, so
  // foreign errors still get a family name.
  const TCase cases[] = {
      {[] { throw Exception("m"); }, "Exception"},
      {[] { throw EConvertError("m"); }, "EConvertError"},
      {[] { throw ERangeError("m"); }, "ERangeError"},
      {[] { throw EStreamError("m"); }, "EStreamError"},
      {[] { throw EReadProtectedFile("m"); }, "EReadProtectedFile"},
      {[] { throw EOutOfMemory("m"); }, "EOutOfMemory"},
      {[] { throw EInvalidOperation("m"); }, "EInvalidOperation"},
      {[] { throw EFileNotFound("m"); }, "EFileNotFound"},
      {[] { throw ECompressionError("m"); }, "ECompressionError"},
      {[] { throw EOSError(2, "m"); }, "EOSError"},
      {[] { throw std::bad_alloc(); }, "EOutOfMemory"},
      {[] { throw std::runtime_error("m"); }, "Exception"},
  };
  for (const TCase& c : cases) {
    try {
      c.Raise();
      // Reached only if the lambda did not throw.
      ADD_FAILURE() << c.Name;
    } catch (const std::exception& E) {
      EXPECT_EQ(ExceptionClassName(E), c.Name);
    }
  }
}

TEST(cuException, DerivedClassesAreCaughtAsTheBase) {
  try {
    throw EConvertError("'x' is not a valid integer value");
  } catch (const Exception& E) {
    EXPECT_STREQ(E.ClassName(), "EConvertError");
    EXPECT_EQ(E.Message(), "'x' is not a valid integer value");
  }
}

TEST(cuException, LastOSErrorCarriesTheCodeAndTheSystemText) {
  // errno is set by hand so the test does not depend on a real failing call.
  errno = ENOENT;
  try {
    RaiseLastOSError("open(/nowhere)");
  } catch (const EOSError& E) {
    EXPECT_EQ(E.ErrorCode(), ENOENT);
    EXPECT_EQ(E.Message(), std::string("open(/nowhere): ") + std::strerror(ENOENT));
    // The return skips the FAIL below, which runs only when nothing was caught.
    return;
  }
  FAIL() << "no EOSError";
}

}  // namespace
}  // namespace nuvra
