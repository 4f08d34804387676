#pragma once
// The exception hierarchy of the worker: every error the system raises derives from Exception, which carries
// the message and reports its class name, since answers and log lines show both.

#include <stdexcept>
#include <string>

namespace nuvra {

// Base of every error the worker raises on purpose; ClassName() is the name shown in answers and logs.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& AMessage) : std::runtime_error(AMessage) {}
  virtual const char* ClassName() const noexcept { return "Exception"; }
  std::string Message() const { return what(); }
};

// Declares an exception class derived from Base whose ClassName() is its own name.
#define NUVRA_DECLARE_EXCEPTION(Name, Base)                           \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

NUVRA_DECLARE_EXCEPTION(EConvertError, Exception);       // a text that does not convert to the wanted kind
NUVRA_DECLARE_EXCEPTION(ERangeError, Exception);         // a value outside its allowed range
NUVRA_DECLARE_EXCEPTION(EStreamError, Exception);        // reading past the end of a stream, a short write
NUVRA_DECLARE_EXCEPTION(EReadProtectedFile, Exception);  // a protected file that does not read back whole
NUVRA_DECLARE_EXCEPTION(EOutOfMemory, Exception);        // an allocation failed (from std::bad_alloc)
NUVRA_DECLARE_EXCEPTION(EInvalidOperation, Exception);   // an operation not allowed in the object's state
NUVRA_DECLARE_EXCEPTION(EFileNotFound, Exception);       // a file that does not exist
NUVRA_DECLARE_EXCEPTION(ECompressionError, Exception);   // zlib refused the data

// A failed system call; the message holds the operating system's text for the error code.
class EOSError : public Exception {
 public:
  EOSError(int AErrorCode, const std::string& AMessage) : Exception(AMessage), FErrorCode(AErrorCode) {}
  const char* ClassName() const noexcept override { return "EOSError"; }
  int ErrorCode() const noexcept { return FErrorCode; }

 private:
  int FErrorCode;
};

// Raises EOSError for the current errno, with AContext (the failed call) before the system's text.
[[noreturn]] void RaiseLastOSError(const std::string& AContext);

// The class name and message of any caught exception, as answers and logs show them: for an Exception its
// ClassName(); std::bad_alloc reports "EOutOfMemory", std::system_error (raised by the platform units, which
// sit below this one) "EOSError"; any other std::exception "Exception".
std::string ExceptionClassName(const std::exception& E);

}  // namespace nuvra
