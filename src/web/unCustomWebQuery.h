#pragma once
// TCustomWebQuery: the base of every query executor. It holds the query's parameters, supplies the lookups
// and checks that commands need, and turns one command into the answer text (status line, result lines).

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuID.h"
#include "unAttachedFiles.h"

namespace nuvra {

class TKnot;

// A command's result-cache entry: the key (empty = the result is not cached) and how old a cached result may
// be, in seconds.
struct TCommandCache {
  std::string FileName;
  std::int64_t Seconds = 180;
};

class TNuvraTable;

// What CheckTableActive needs of a table: its name and whether its modules are enabled.
class IActivatableTable {
 public:
  virtual ~IActivatableTable() = default;
  virtual std::string TableName() const = 0;
  virtual bool Active() const = 0;
};

// Base of the query executors. An executor lives for one command: created with the query's parameters,
// Execute once, destroyed. Subclasses answer their commands in ExecuteCommand and pass unknown names on to
// the inherited operation.
class TCustomWebQuery {
 public:
  // Copies the parameters (expanding "CommandLineParamsFile=") and logs them with secrets masked.
  explicit TCustomWebQuery(const std::vector<std::string>& ACommandLineParams);
  virtual ~TCustomWebQuery();
  TCustomWebQuery(const TCustomWebQuery&) = delete;
  TCustomWebQuery& operator=(const TCustomWebQuery&) = delete;

  // Runs the query's command and fills AResult: the status line ("OK" or the error text), then the result
  // lines the command produced.
  void Execute(std::vector<std::string>& AResult);

  // --- parameters ---
  int CallerVersion() const { return FCallerVersion; }
  std::size_t CommandLineParamCount() const { return FCommandLineParams.size(); }
  const std::string& CommandLineParams(std::size_t AIndex) const { return FCommandLineParams.at(AIndex); }
  const std::vector<std::string>& AllCommandLineParams() const { return FCommandLineParams; }

  // The first parameter "AName=..." (case-sensitive); AValue receives its value decoded by DecodeWebValue.
  bool FindParamByName(std::string_view AName) const;
  bool FindParamByName(std::string_view AName, std::string& AValue) const;
  // The decoded value of AName, or empty when absent.
  std::string ParamByName(std::string_view AName) const;
  // For every parameter "<APrefix><item>=<value>", in order: the item and its decoded value.
  void ExtractCommandLineDynValues(std::string_view APrefix, TIDs& AItems, std::vector<std::string>& AValues) const;
  // The same with the values as integers (a value that is not a number gives 0).
  void ExtractCommandLineDynValues(std::string_view APrefix, TIDs& AItems, std::vector<std::int64_t>& AValues) const;

  // --- checks used by commands ---
  // Whether the query carried the account's API key (the account has one and it matches): the query comes
  // from the trusted front end, which may receive the payment services' secrets.
  bool CarriesAccountApiKey() const;
  // Raises "INVALIDSESSION" unless the browser user's type is admitted ("E", "P", "C").
  void CheckLoggedIn(bool AAllowEmployee, bool AAllowPartner, bool AAllowClient) const;
  // Raises the "not active" error naming ATable when its modules are not enabled.
  static void CheckTableActive(const IActivatableTable& ATable);
  static void CheckTableActive(const TNuvraTable& ATable);

  // --- uploaded files ---
  TAttachedFile GetAttachedFile(std::string_view AName) const;
  TAttachedFiles GetAttachedFiles(std::string_view AName) const;
  bool HasUploadedFile(std::string_view AName) const;
  std::string GetUploadedFileOriginalName(std::string_view AName) const;
  void MoveUploadedFile(std::string_view AName, const std::string& ADestFileName) const;

 protected:
  // Called before every command; the base compares the worker's API key with the general settings' WebApiKey
  // (no check while that is empty) and raises "Invalid API-key" when they differ.
  virtual void CheckAccess(const std::string& ACommand);
  // Runs ACommand: fills AKnot (named "Result") or adds lines to AResult. The base rejects every name.
  virtual void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult);
  // May give ACommand's result a cache key; the base gives none.
  virtual void GetCommandCache(const std::string& ACommand, TCommandCache& ACache);
  // Whether ACommand may change the account, so that it runs in the worker's turn to write; the base knows
  // no command.
  virtual bool CommandWrites(const std::string& ACommand) const;

 private:
  void RunCommand(std::vector<std::string>& AResult);

  std::vector<std::string> FCommandLineParams;
  int FCallerVersion = 0;
};

// The status line an answer shows for a failure: the message without trailing blanks and control characters,
// every line break inside turned into a blank so that the answer keeps exactly one status line.
std::string ErrorStatusLine(const std::exception& E);
// The status line of a query that failed with E, after logging E and reporting a severe error to the maker.
std::string FailureStatusLine(const std::exception& E);

// Makes the worker's executor for a query's parameters; the worker holds one (the executor class).
using TCustomWebQueryClass = std::function<std::unique_ptr<TCustomWebQuery>(const std::vector<std::string>& AParams)>;

}  // namespace nuvra
