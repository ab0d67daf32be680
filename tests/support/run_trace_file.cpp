/*
 * Ties the engine's trace to a temporary file: Open picks the path and Reopen starts writing
 * there.
 */
#include "support/run_trace_file.h"

#include <filesystem>
#include <system_error>

#include "engine/core/trace.h"
#include "support/trace.h"

namespace testsupport {

RunTraceFile::~RunTraceFile() {
  // No path means Open never ran, so a trace opened elsewhere is left alone.
  if (path_.empty()) return;
  engine::trace::Close();
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

::testing::AssertionResult RunTraceFile::Open(const std::string& stem) {
  path_ = UniqueTempPath(stem);
  std::error_code ec;
  // The error is dropped here; the result handed back is that of Reopen.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  return Reopen();
}

::testing::AssertionResult RunTraceFile::Reopen() {
  std::string why;
  if (engine::trace::Open(path_, &why)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << why;
}

void RunTraceFile::Close() { engine::trace::Close(); }

}  // namespace testsupport
