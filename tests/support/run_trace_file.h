#pragma once
// The run trace written into a temporary file of this test: opened on
// request, closed and removed with the owner (a fixture or a test's scope).
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

class RunTraceFile {
 public:
  RunTraceFile() = default;
  ~RunTraceFile();
  RunTraceFile(const RunTraceFile&) = delete;
  RunTraceFile& operator=(const RunTraceFile&) = delete;

  // Opens the trace at a fresh temporary path named after `stem` (its folder
  // made as needed); a failure carries the reason, for ASSERT_TRUE.
  ::testing::AssertionResult Open(const std::string& stem);
  // Opens the same file again, emptied.
  ::testing::AssertionResult Reopen();
  // Flushes and closes the trace (to read the file, or to run untraced);
  // the file stays until the owner goes.
  void Close();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testsupport
