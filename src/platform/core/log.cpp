/*
 * Fans each line out to stderr, an optional file and registered callbacks. The settings and
 * callbacks live in a single LogState that S() hands out, and every method of Log takes its lock
 * before touching them. LogCapture is built on the same callbacks: it registers one for its
 * lifetime and copies lines into its own list, under its own mutex.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <map>

namespace eng {
namespace {
struct LogState {
  std::recursive_mutex m;
  // Ordered by id, and ids only grow, so sinks run in the order they were added.
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool stderrOn = true;
  LogLevel stderrMin = LogLevel::Info;
  FILE* file = nullptr;
};
// Built on first use, so logging already works while other globals are being constructed.
LogState& S() {
  static LogState s;
  return s;
}
using Lock = std::lock_guard<std::recursive_mutex>;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = S();
  const char* tag = level == LogLevel::Error ? "error" : "info";
  Lock lock(s.m);
  // The minimum level filters stderr only; the file and the sinks get every line. The %.*s form is
  // needed because a string_view need not end in a null.
  if (s.stderrOn && level >= s.stderrMin)
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    // Flushed per line, so lines already logged survive a crash of the process.
    std::fflush(s.file);
  }
  if (s.sinks.empty()) return;
  LogLine line{level, std::string(text)};
  for (auto& [id, sink] : s.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  LogState& s = S();
  Lock lock(s.m);
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = S();
  Lock lock(s.m);
  s.sinks.erase(id);
}

void Log::SetStderrEnabled(bool enabled) {
  LogState& s = S();
  Lock lock(s.m);
  s.stderrOn = enabled;
}

void Log::SetStderrMinLevel(LogLevel level) {
  LogState& s = S();
  Lock lock(s.m);
  s.stderrMin = level;
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = S();
  Lock lock(s.m);
  // The old file is closed first, so if the new one cannot be opened there is no log file at all.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "w");
  return s.file != nullptr;
}

void Log::Reset() {
  LogState& s = S();
  Lock lock(s.m);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.stderrOn = true;
  s.stderrMin = LogLevel::Info;
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogLine& l) {
    std::lock_guard<std::mutex> lock(m_);
    lines_.push_back(l);
  });
}
// Waits for the log lock, so a Write on another thread is done with this object before its members
// go.
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(m_);
  return lines_;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(m_);
  lines_.clear();
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  std::lock_guard<std::mutex> lock(m_);
  // An empty text matches any line of the given level.
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsText(std::string_view text) const {
  std::lock_guard<std::mutex> lock(m_);
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard<std::mutex> lock(m_);
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace eng
