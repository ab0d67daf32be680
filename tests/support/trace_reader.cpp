#include "support/trace_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testsupport {

std::vector<nlohmann::json> ParseTrace(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(j.is_object()) << "not a JSON object: " << line;
    if (j.is_object()) lines.push_back(std::move(j));
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "the trace ends inside a line";
  return lines;
}

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in.good()) << "no trace at " << file;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseTrace(text.str());
}

std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& lines, std::string_view kind) {
  std::vector<nlohmann::json> out;
  for (const auto& l : lines)
    if (l.value("kind", "") == kind) out.push_back(l);
  return out;
}

}  // namespace testsupport
