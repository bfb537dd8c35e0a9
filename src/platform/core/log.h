#pragma once
// Plain log lines at two levels. Sinks: stderr (default), a file, and a
// capture sink that tests read.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  using Sink = std::function<void(const LogLine&)>;
  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderrEnabled(bool enabled);
  static void SetStderrMinLevel(LogLevel level);
  // Appends every line to a file (truncated on open); empty path closes it.
  static bool OpenFile(const std::string& path);
};

// Collects log lines while alive; used by tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel level) const;
  bool ContainsText(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace eng
