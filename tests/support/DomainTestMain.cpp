// The main of the test programs: the rental schema is registered as in the worker, then the tests run.

#include <gtest/gtest.h>

#include "unDomainSchema.h"

int main(int argc, char** argv) {
  nuvra::RegisterDomainSchema();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
