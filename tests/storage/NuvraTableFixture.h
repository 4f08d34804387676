#pragma once
// A data table for field tests: referenced, with an application session whose currency text is "руб.".

#include <gtest/gtest.h>

#include "unApplicationSession.h"
#include "unNuvraTable.h"

namespace nuvra::test {

class TNuvraTableFixture : public ::testing::Test {
 protected:
  TNuvraTableFixture() {
    FSession.SetCurrencyString("руб.");
    FTable.AddRef();
  }
  // Adds ACount records and makes the first of them current.
  int AddCurrentRecords(int ACount = 1) {
    const int first = FTable.AddRecords(ACount);
    FTable.SetCurrentRecordIndex(first);
    return first;
  }

  TApplicationSession FSession;
  TNuvraTable FTable{"Tests"};
};

}  // namespace nuvra::test
