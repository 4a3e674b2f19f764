// Releases the EGL contexts after the last test, so that the driver's
// resources are gone before leak checking starts.
#include <gtest/gtest.h>

#include "driver_contexts.h"

namespace {

class DriverEnvironment : public testing::Environment {
 public:
  void TearDown() override { DriverContexts::instance().release(); }
};

testing::Environment* const kDriverEnvironment = testing::AddGlobalTestEnvironment(new DriverEnvironment);

}  // namespace
