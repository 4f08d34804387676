/*
 * Tests for TLog and the process-wide log functions. A log file starts with a UTF-8 byte-order
 * mark and has one CR LF line per entry: a date, a time with milliseconds, a level letter, then
 * the text. Other tests cover changing to a new file at a size limit, the next free name when a
 * file exists, and deleting old files past a count limit. They also cover the major log behind
 * WriteLog and friends, and concurrent writers. Each test writes in its own temporary folder, and
 * the fixture frees the major log after every test.
 */
#include "cuLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <thread>

#include "TempFolder.h"
#include "cuException.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;

// Date as four, two and two digits separated by dots; time with milliseconds; then the level
// letter I, W or E, and the text.
const std::regex cEntryLine(R"(\d{4}\.\d{2}\.\d{2};\d{2}:\d{2}:\d{2}\.\d{3};[IWE];.*)");

// The lines of a log file after its byte-order mark, split at CR LF.
std::vector<std::string> LogLines(const fs::path& AFile) {
  std::string text = test::ReadWholeFile(AFile);
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF")) << AFile;
  text.erase(0, 3);
  std::vector<std::string> lines;
  // Every line must end with CR LF; an unterminated tail fails the test and stops the split.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "unterminated line in " << AFile;
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The text part of an entry line (after "date;time;L;").
std::string EntryText(const std::string& ALine) { return ALine.substr(26); }

std::vector<fs::path> FilesIn(const fs::path& AFolder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(AFolder)) files.push_back(entry.path());
  // Directory order is unspecified, so the paths are sorted by name.
  std::sort(files.begin(), files.end());
  return files;
}

class LogTest : public ::testing::Test {
 protected:
  // A major log left by a test would otherwise reach into the next one.
  void TearDown() override { TLog::FreeMajor(); }
  test::TTempFolder FTemp;
};

TEST_F(LogTest, WritesByteOrderMarkAndOneLinePerEntryWithItsLevel) {
  {
    // The inner block ends the log before its file is read. The zero arguments are a size limit
    // and a file-count limit of none.
    TLog log(FTemp / "run.txt", 0, 0);
    log.Log("started");
    log.LogWarning("careful");
    log.LogError("broken");
    log.Log("%s=%d", "count", 42);
  }
  const auto lines = LogLines(FTemp / "run.txt");
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, cEntryLine)) << line;
  // Offset 23 is the ';' right after the time, so the level letter and the text are compared
  // together.
  EXPECT_EQ(lines[0].substr(23), ";I;started");
  EXPECT_EQ(lines[1].substr(23), ";W;careful");
  EXPECT_EQ(lines[2].substr(23), ";E;broken");
  EXPECT_EQ(EntryText(lines[3]), "count=42");
}

TEST_F(LogTest, TextWithLineBreaksGivesContinuationLinesWithoutPrefix) {
  {
    TLog log(FTemp / "run.txt", 0, 0);
    log.Log("first\r\nsecond");
  }
  const auto lines = LogLines(FTemp / "run.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(EntryText(lines[0]), "first");
  EXPECT_EQ(lines[1], "second");
}

TEST_F(LogTest, ExceptionsShowClassNameAndMessageWithoutTrailingBlanks) {
  {
    TLog log(FTemp / "run.txt", 0, 0);
    // The trailing CR LF and blanks of each message are removed, a context string is put in front
    // with ", ", and a std::exception is shown under the class name Exception.
    log.LogError(EConvertError("bad value\r\n  "));
    log.LogError("Load", EStreamError("short read\n"));
    log.LogError(std::runtime_error("plain"));
  }
  const auto lines = LogLines(FTemp / "run.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(EntryText(lines[0]), "EConvertError: bad value");
  EXPECT_EQ(EntryText(lines[1]), "Load, EStreamError: short read");
  EXPECT_EQ(EntryText(lines[2]), "Exception: plain");
}

TEST_F(LogTest, WithoutSizeLimitNeverChangesFile) {
  {
    TLog log(FTemp / "run.txt", 0, 0);
    // 2000 entries of 26 + 100 + 2 = 128 bytes each, about 256 KB, all stay in the one file.
    for (int i = 0; i < 2000; ++i) log.Log(std::string(100, 'x'));
  }
  EXPECT_EQ(FilesIn(FTemp.Path()).size(), 1u);
  EXPECT_EQ(LogLines(FTemp / "run.txt").size(), 2000u);
}

// Entries of 60 bytes against a limit of 100: the entry that crosses the limit stays in the old file.
TEST_F(LogTest, EntryCrossingTheLimitStaysAndTheNextGoesToANewFile) {
  const std::string text(32, 'a');  // 26 bytes of prefix + 32 + CR LF = 60 bytes
  std::string secondFile;
  {
    TLog log(FTemp / "run.txt", 100, 0);
    log.Log(text);
    // After the first 60 bytes the log is still under the limit and keeps its file.
    EXPECT_EQ(log.FileName(), FTemp / "run.txt");
    log.Log(text);
    // The second entry crossed the limit, so the log has already changed file by now.
    secondFile = log.FileName();
    log.Log(text);
  }
  // The new name is the old one plus "-", eight digits, '_' and six digits.
  EXPECT_TRUE(std::regex_match(fs::path(secondFile).filename().string(), std::regex(R"(run-\d{8}_\d{6}\.txt)")))
      << secondFile;
  EXPECT_EQ(LogLines(FTemp / "run.txt").size(), 2u);
  EXPECT_EQ(LogLines(secondFile).size(), 1u);
}

// Changes of file within one second would give the same name: the later file gets "-1", "-2", ... and no
// entry is lost.
TEST_F(LogTest, ChangesOfFileInTheSameSecondNeverReplaceAFile) {
  {
    TLog log(FTemp / "run.txt", 10, 0);
    for (int i = 0; i < 4; ++i) log.Log("entry " + std::to_string(i));
  }
  std::size_t entries = 0;
  const auto files = FilesIn(FTemp.Path());
  // LogLines expects a byte-order mark in every file, so even the empty last file must have one.
  EXPECT_EQ(files.size(), 5u);  // the first file, one per entry, and the empty one opened after the last
  for (const auto& file : files) entries += LogLines(file).size();
  EXPECT_EQ(entries, 4u);
}

TEST_F(LogTest, ExistingFileIsKeptAndTheLogTakesTheNextFreeName) {
  FTemp.WriteFile("run.txt", "older run");
  FTemp.WriteFile("run-1.txt", "second older run");
  std::string name;
  {
    TLog log(FTemp / "run.txt", 0, 0);
    log.Log("new");
    name = log.FileName();
  }
  // run.txt and run-1.txt are taken, so the log opens run-2.txt and leaves both unchanged.
  EXPECT_EQ(name, FTemp / "run-2.txt");
  EXPECT_EQ(test::ReadWholeFile(FTemp / "run.txt"), "older run");
  EXPECT_EQ(LogLines(name).size(), 1u);
}

TEST_F(LogTest, FileCountLimitDeletesTheFirstFilesByName) {
  for (const char* name : {"a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt", "keep.dat"}) FTemp.WriteFile(name, "");
  { TLog log(FTemp / "z.txt", 0, 3); }
  std::vector<std::string> left;
  for (const auto& file : FilesIn(FTemp.Path())) left.push_back(file.filename().string());
  EXPECT_EQ(left, (std::vector<std::string>{"a4.txt", "a5.txt", "keep.dat", "z.txt"}));
  const auto lines = LogLines(FTemp / "z.txt");
  ASSERT_EQ(lines.size(), 2u);
  // The log records the count of files it found and the limit, then success; a1 to a3 are gone and
  // keep.dat stays.
  EXPECT_EQ(EntryText(lines[0]), "Log.DeleteOldFiles 6 3");
  EXPECT_EQ(EntryText(lines[1]), "Log.DeleteOldFiles.OK");
}

// A path in a folder that does not exist makes the constructor raise EOSError.
TEST_F(LogTest, FileThatCannotBeCreatedRaises) { EXPECT_THROW(TLog(FTemp / "no-such-folder/run.txt", 0, 0), EOSError); }

TEST_F(LogTest, ProcessWideFunctionsDoNothingWithoutMajorLog) {
  ASSERT_EQ(TLog::MajorLog(), nullptr);
  EXPECT_NO_THROW(WriteLog("lost"));
  EXPECT_NO_THROW(WriteLogFmt("%s %d", "lost", 1));
  EXPECT_NO_THROW(WriteWarning("lost"));
  EXPECT_NO_THROW(WriteError("lost"));
  EXPECT_NO_THROW(WriteError(EConvertError("lost")));
  EXPECT_NO_THROW(WriteError("lost", EConvertError("lost")));
}

TEST_F(LogTest, ProcessWideFunctionsWriteToTheMajorLog) {
  TLog& major = TLog::CreateMajor(FTemp / "major.txt", 0, 0);
  EXPECT_EQ(TLog::MajorLog(), &major);
  WriteLog("info");
  WriteLogFmt("Info[%d] %s", 0, "line");
  WriteWarning("warn");
  WriteError("error");
  WriteError("Context", EConvertError("bad"));
  TLog::FreeMajor();
  EXPECT_EQ(TLog::MajorLog(), nullptr);
  // Written after FreeMajor, this entry goes nowhere and is not in the file.
  WriteLog("after the end");

  std::vector<std::string> entries;
  // Offset 24 is the level letter, so level and text are compared together.
  for (const auto& line : LogLines(FTemp / "major.txt")) entries.push_back(line.substr(24));
  EXPECT_EQ(entries, (std::vector<std::string>{"I;info", "I;Info[0] line", "W;warn", "E;error",
                                               "E;Context, EConvertError: bad"}));
}

TEST_F(LogTest, ClosingAnotherLogKeepsTheMajorLog) {
  TLog& major = TLog::CreateMajor(FTemp / "major.txt", 0, 0);
  { TLog other(FTemp / "other.txt", 0, 0); }
  EXPECT_EQ(TLog::MajorLog(), &major);
}

// Eight threads write 10 000 entries each, with changes of file on the way: every line is whole, within a
// file each thread's entries keep their order, and every entry arrives exactly once.
TEST_F(LogTest, ConcurrentWritersNeverInterleaveInsideALine) {
  constexpr int cThreads = 8;
  constexpr int cEntries = 10000;
  {
    // An entry with a four-digit index is 26 + 20 + 40 + 2 = 88 bytes, so 80000 entries, about 7
    // MB, pass the 1 MiB limit several times.
    TLog log(FTemp / "threads.txt", 1024 * 1024, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < cThreads; ++t)
      threads.emplace_back([&log, t] {
        const std::string tail(40, char('a' + t));
        for (int i = 0; i < cEntries; ++i)
          log.Log("thread " + std::to_string(t) + " entry " + std::to_string(i) + " " + tail);
      });
    for (auto& thread : threads) thread.join();
  }
  const std::regex entry(R"(thread (\d) entry (\d+) ([a-h]{40}))");
  std::vector<std::vector<int>> seen(cThreads);
  const auto files = FilesIn(FTemp.Path());
  EXPECT_GT(files.size(), 1u);
  for (const auto& file : files) {
    // The last index seen per thread starts again at each file, so order is checked only inside a
    // file.
    std::vector<int> last(cThreads, -1);
    for (const auto& line : LogLines(file)) {
      ASSERT_TRUE(std::regex_match(line, cEntryLine)) << line;
      std::smatch match;
      const std::string text = EntryText(line);
      ASSERT_TRUE(std::regex_match(text, match, entry)) << line;
      const int thread = std::stoi(match[1]);
      const int index = std::stoi(match[2]);
      EXPECT_EQ(match[3].str(), std::string(40, char('a' + thread))) << line;
      EXPECT_GT(index, last[thread]) << line;
      last[thread] = index;
      seen[thread].push_back(index);
    }
  }
  std::vector<int> all(cEntries);
  for (int i = 0; i < cEntries; ++i) all[i] = i;
  // Sorted, each thread's indices must be exactly 0 to 9999, so no entry is lost or written twice.
  for (auto& indices : seen) {
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, all);
  }
}

}  // namespace
}  // namespace nuvra
