/*
 * Checks the shared memory block that a front end and a worker open under one name: byte 0 holds
 * the server state, byte 1 the executor state, bytes 2 and 3 stay unused, bytes 4 to 7 a
 * little-endian 32-bit text length, and the UTF-8 text starts at byte 8. Two objects opened on the
 * same name see each other's writes, which the waiting test relies on.
 */
#include "unWebMMF.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "cuException.h"

namespace nuvra {
namespace {

class WebMemoryMappedFileTest : public ::testing::Test {
 protected:
  // Unlinking the name after each test makes the next one start from a fresh block; the process id
  // in the name keeps concurrent test runs apart.
  void TearDown() override { TMemoryMappedFile::Unlink(FName); }
  std::string FName = "nuvra-webmmf-test-" + std::to_string(::getpid());
};

TEST_F(WebMemoryMappedFileTest, LayoutIsLittleEndianLengthThenUtf8Text) {
  TWebMemoryMappedFile block(FName);
  // 5242880 bytes in all, so the text can take at most 5242880 − 8 = 5242872 bytes.
  ASSERT_EQ(block.Size(), 5242880u);
  block.SetText("\xD0\x9F\xD1\x80\xD0\xB8");  // three Cyrillic letters, six bytes
  const unsigned char* m = block.Memory();
  EXPECT_EQ(m[4], 6);
  EXPECT_EQ(m[5], 0);
  EXPECT_EQ(std::memcmp(m + 8, "\xD0\x9F\xD1\x80\xD0\xB8", 6), 0);
  EXPECT_EQ(block.Text(), std::optional<std::string>("\xD0\x9F\xD1\x80\xD0\xB8"));

  block.SetServerState(TWebMMFServerState::wssTakeIt);
  block.SetExecutorState(TWebMMFExecutorState::wesNeedTerminate);
  EXPECT_EQ(m[0], 2);
  EXPECT_EQ(m[1], 4);
  EXPECT_EQ(block.ServerState(), TWebMMFServerState::wssTakeIt);
  EXPECT_EQ(block.ExecutorState(), TWebMMFExecutorState::wesNeedTerminate);
}

TEST_F(WebMemoryMappedFileTest, LengthOutsideTheBlockReadsAsNoText) {
  TWebMemoryMappedFile block(FName);
  // -1 is negative, 6000000 lies past the block and 5242873 is one byte over what fits after the
  // 8-byte header; TextLength still returns each as stored.
  for (std::int32_t length : {-1, 6000000, 5242873}) {
    std::memcpy(block.Memory() + 4, &length, 4);
    EXPECT_EQ(block.TextLength(), length);
    EXPECT_FALSE(block.Text().has_value()) << length;
  }
  const std::int32_t fits = 5242872;
  std::memcpy(block.Memory() + 4, &fits, 4);
  EXPECT_EQ(block.Text()->size(), 5242872u);
}

TEST_F(WebMemoryMappedFileTest, TextTooLongIsRefusedAndNothingIsWritten) {
  TWebMemoryMappedFile block(FName);
  block.SetText("kept");
  EXPECT_THROW(block.SetText(std::string(5242873, 'a')), ERangeError);
  EXPECT_EQ(block.Text(), std::optional<std::string>("kept"));
  EXPECT_NO_THROW(block.SetText(std::string(5242872, 'a')));
}

TEST_F(WebMemoryMappedFileTest, AwaitServerStateWakesWhenTheOtherSideSetsTheStateAndNotBefore) {
  TWebMemoryMappedFile worker(FName);
  TWebMemoryMappedFile frontEnd(FName);
  frontEnd.SetServerState(TWebMMFServerState::wssWorking);
  EXPECT_FALSE(worker.AwaitServerState({TWebMMFServerState::wssWaitForResult}, std::chrono::milliseconds(5)));
  // A change of the other state byte wakes the sleeper, which goes on sleeping.
  std::thread executor([&] { frontEnd.SetExecutorState(TWebMMFExecutorState::wesWorking); });
  EXPECT_FALSE(worker.AwaitServerState({TWebMMFServerState::wssWaitForResult}, std::chrono::milliseconds(20)));
  executor.join();
  // The one-hour limit means only this change of state can end the wait; either listed state would
  // do.
  std::thread query([&] { frontEnd.SetServerState(TWebMMFServerState::wssWaitForResult); });
  EXPECT_TRUE(worker.AwaitServerState({TWebMMFServerState::wssWaitForResult, TWebMMFServerState::wssNeedTerminate},
                                      std::chrono::hours(1)));
  query.join();
  EXPECT_EQ(worker.Memory()[2], 0);  // the unused bytes stay as they were
  EXPECT_EQ(worker.Memory()[3], 0);
}

}  // namespace
}  // namespace nuvra
