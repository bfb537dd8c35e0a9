#include "platform/core/log.h"

#include <cstdio>
#include <map>

namespace eng {
namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool stderrOn = true;
  LogLevel stderrMin = LogLevel::Info;
  FILE* file = nullptr;
};
LogState& S() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = S();
  const char* tag = level == LogLevel::Error ? "error" : "info";
  if (s.stderrOn && level >= s.stderrMin)
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    std::fflush(s.file);
  }
  if (s.sinks.empty()) return;
  LogLine line{level, std::string(text)};
  for (auto& [id, sink] : s.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  int id = S().nextId++;
  S().sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) { S().sinks.erase(id); }
void Log::SetStderrEnabled(bool enabled) { S().stderrOn = enabled; }
void Log::SetStderrMinLevel(LogLevel level) { S().stderrMin = level; }

bool Log::OpenFile(const std::string& path) {
  LogState& s = S();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "w");
  return s.file != nullptr;
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsText(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace eng
