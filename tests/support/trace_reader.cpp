#include "support/trace_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/trace.h"

namespace testsupport {

std::vector<nlohmann::json> ParseTrace(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions off, a bad line yields a discarded value, which is not an object; an empty
    // line fails the same way.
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

std::vector<std::string> EventSources(const std::vector<nlohmann::json>& lines, std::string_view event) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.value("kind", "") == "game_event" && l.value("event", "") == event) out.push_back(l.value("source", ""));
  return out;
}

std::string Sig(const nlohmann::json& l) {
  std::string s = l.value("kind", "");
  // The first key in this order that holds a string wins, so a line with both event and name shows
  // its event.
  for (const char* key : {"event", "op", "outcome", "action", "name", "button", "panel", "what"})
    if (l.contains(key) && l[key].is_string()) {
      s += " " + l[key].get<std::string>();
      break;
    }
  return s;
}

void ExpectInOrder(const std::vector<nlohmann::json>& lines, const std::vector<std::string>& expected) {
  size_t next = 0;
  // next moves on only at a match, so a signature expected twice needs two lines.
  for (const nlohmann::json& l : lines)
    if (next < expected.size() && Sig(l) == expected[next]) ++next;
  EXPECT_EQ(next, expected.size()) << "missing or out of order: \"" << (next < expected.size() ? expected[next] : "")
                                   << "\"";
}

std::vector<nlohmann::json> FlushedLinesOfKind(const std::filesystem::path& file, std::string_view kind) {
  engine::trace::EndFrame();
  return OfKind(ReadTrace(file), kind);
}

}  // namespace testsupport
