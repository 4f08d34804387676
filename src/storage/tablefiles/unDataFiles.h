#pragma once
// The data files of a table: a base file "<Name>.dax" and dated files "<Name>yyyymmdd.dax" in the data
// folder, each holding the table's records from its first day until the next file's first day.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuDatePeriod.h"
#include "cuDateTime.h"

namespace nuvra {

class TNuvraDataFiles;

// One data file of a table. Owned by its list.
class TNuvraDataFile {
 public:
  TNuvraDataFile(TNuvraDataFiles& AOwner, TDateTime AFrom) : FOwner(AOwner), FFrom(AFrom) {}

  TNuvraDataFiles& Owner() const { return FOwner; }
  // The first day of the file's records; 0 for the base file.
  TDateTime From() const { return FFrom; }
  // The version stamp kept for the database's settings file; 0 when unknown.
  TDateTime Version() const { return FVersion; }
  void SetVersion(TDateTime AValue) { FVersion = AValue; }
  // The file's records are in the table.
  bool Loaded() const { return FLoaded; }
  void SetLoaded(bool AValue) { FLoaded = AValue; }

  std::string LocalFileName() const;
  // The file name without its folder.
  std::string ServerFileName() const;
  std::string NameForINI() const { return ServerFileName(); }
  // From this file's first day to the day before the next file's first day (open for the last file).
  TDatePeriod Period() const;

 private:
  TNuvraDataFiles& FOwner;
  TDateTime FFrom;
  TDateTime FVersion = 0;
  bool FLoaded = false;
};

// The data files of one table, listed from the data folder at first use and kept sorted by From.
class TNuvraDataFiles {
 public:
  // APath is the data folder ending with the path separator; empty when the table has no data files.
  TNuvraDataFiles(std::string APath, std::string AName) : FPath(std::move(APath)), FName(std::move(AName)) {}

  const std::string& Path() const { return FPath; }
  const std::string& Name() const { return FName; }

  // Adds a file of the first day AFrom; inside an update the sorting waits for the last EndUpdate.
  TNuvraDataFile& Add(TDateTime AFrom);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // The number of files; the first call lists the folder.
  int Count();
  TNuvraDataFile& Files(int AIndex);
  // Whether some file is loaded (false before the folder is listed).
  bool IsAnyLoaded() const;
  // Path + Name + ("yyyymmdd" of AFrom when not 0) + ".dax".
  std::string GenerateFileName(TDateTime AFrom) const;
  // The first file whose ServerFileName is AServerFileName (case-sensitive); null when none.
  TNuvraDataFile* FindByServerFileName(std::string_view AServerFileName);
  // The period of AFile, one of this list's files (see TNuvraDataFile::Period).
  TDatePeriod PeriodOf(const TNuvraDataFile& AFile) const;

  // When not listed yet: takes this table's files from AFileNames, the files of the data folder listed
  // once for several tables, instead of listing the folder itself.
  void ListFrom(const std::vector<std::string>& AFileNames);
  // Forgets the files listed so far and takes this table's files from AFileNames, a new listing of the
  // data folder (a full reload: other programs may have written or removed table files).
  void Relist(const std::vector<std::string>& AFileNames);

 private:
  void ListFolder();
  void Sort();

  std::string FPath;
  std::string FName;
  std::vector<std::unique_ptr<TNuvraDataFile>> FFiles;
  bool FListed = false;
  int FUpdateCount = 0;
  bool FFilesListChanged = false;
};

// The table name and first day named by a data file name (folder already removed): the stem without the
// extension is the table name with From 0 when it is shorter than nine characters or does not end in eight
// digits; eight final digits forming a valid "yyyymmdd" date give the rest as the table name and the date
// as From; eight digits that form no date give false.
bool GetInfoByServerFileName(std::string_view AServerFileName, std::string& ATableName, TDateTime& AFrom);

// The date of eight ASCII digits "yyyymmdd"; false when AText is not eight digits or names no valid date.
bool TryParseFileNameDate(std::string_view AText, TDateTime& ADate);

}  // namespace nuvra
