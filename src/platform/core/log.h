#pragma once
// Plain log lines at two levels. Sinks: stderr (default), a file, and a
// capture sink that tests read.
//
// Safe to call from any thread (jobs log their failures): one lock covers
// the sinks and the settings, so every line reaches stderr, the file and each
// sink whole and in the same order. Sinks run under that lock on the thread
// that logged; a sink must not add or remove sinks (logging from one is
// allowed, the lock is recursive).

#include <functional>
#include <mutex>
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
  // Back to the start-up settings: stderr on at every level, no file. Sinks
  // stay: each belongs to a live object (a capture) that removes it.
  static void Reset();
};

// Collects log lines while alive; used by tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // A copy: a worker may add a line while the test reads.
  std::vector<LogLine> lines() const;
  bool Contains(std::string_view text, LogLevel level) const;
  bool ContainsText(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  int id_;
  mutable std::mutex m_;
  std::vector<LogLine> lines_;
};

}  // namespace eng
