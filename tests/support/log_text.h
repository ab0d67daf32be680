#pragma once
// Reading what the log said, by part of a line.
#include <string>

#include "engine/core/log.h"

namespace testsupport {

// How many log lines (of any level) contain `text`.
inline size_t LogMentions(const std::string& text) {
  size_t n = 0;
  for (const engine::LogLine& l : engine::Log::Lines()) n += l.text.find(text) != std::string::npos;
  return n;
}

}  // namespace testsupport
