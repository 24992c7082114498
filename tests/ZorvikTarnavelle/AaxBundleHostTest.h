#pragma once
// The fixture of the suites that drive the built AAX module through the AAX test host: the
// module loaded as an AAX host loads it (its description's printed lines kept in
// `describedLines`), and every protocol violation of the host's call log a failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tools/aaxhost/Module.h"
#include "tools/hostkit/CallLog.h"

namespace zorviktest {

class AaxBundleHostTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A bundle that was not built fails: a host-level suite that skipped would test nothing.
    const std::string bundle = ZT_ZORVIK_AAX_BUNDLE;
    ASSERT_TRUE(std::filesystem::exists(bundle)) << "bundle not built: " << bundle;
    std::string error;
    ::testing::internal::CaptureStdout();
    module = aaxhost::Module::load(bundle, log, error);
    describedLines = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(module, nullptr) << error;
  }
  void TearDown() override
  {
    module.reset();
    for (const auto& v : log.violations()) ADD_FAILURE() << "protocol violation: " << v;
  }

  hostkit::CallLog log;
  std::shared_ptr<aaxhost::Module> module;
  std::string describedLines;
};

}  // namespace zorviktest
