/*
 * Resolves a URL to a local path, decodes that file in a background job and keeps the outcome in a
 * block of state shared by job and request. SendWebRequest settles a refused URL at once and
 * otherwise submits LoadAudioFile; the job fills the shared block and raises its done flag last.
 * The getters go through TakeOver, which copies a finished outcome into the request's own fields;
 * until then they answer InProgress, an empty error and a null clip.
 */
#include "platform/audio/audio_clip_request.h"

#include <atomic>
#include <filesystem>

#include "platform/core/job_system.h"

namespace eng {

struct AudioClipRequest::Shared {
  std::atomic<bool> done{false};
  // Written by the worker before `done` is set, read after: no lock needed.
  Result result = Result::InProgress;
  std::string error;
  std::shared_ptr<AudioClip> clip;
};

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns a % followed by two hex digits into one byte, so %20 becomes 2 * 16 + 0 = 32, a space. A %
// without two hex digits after it is kept as it stands.
std::string PercentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

AudioClipRequest::AudioClipRequest(std::string url, AudioFileType type)
    : url_(std::move(url)), type_(type), shared_(std::make_shared<Shared>()) {}

AudioClipRequest::~AudioClipRequest() = default;  // a running worker keeps its own share

std::shared_ptr<AudioClipRequest> AudioClipRequest::GetAudioClip(std::string url, AudioFileType type) {
  return std::shared_ptr<AudioClipRequest>(new AudioClipRequest(std::move(url), type));
}

std::string AudioClipRequest::LocalPath(const std::string& url, std::string& error) {
  const std::string scheme = "file://";
  std::string path = url;
  if (url.compare(0, scheme.size(), scheme) == 0) {
    path = url.substr(scheme.size());
    // file://localhost/x and file:///x both name /x.
    if (path.compare(0, 9, "localhost") == 0) path = path.substr(9);
  } else if (url.find("://") != std::string::npos) {
    error = url + ": only local files (file://) can be loaded";
    return {};
  }
  // The raw path wins, so a file whose name really contains %20 is still found. When neither
  // spelling exists, the raw path goes on to the loader.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::string decoded = PercentDecoded(path);
    if (decoded != path && std::filesystem::exists(decoded, ec)) path = decoded;
  }
  return path;
}

std::shared_ptr<AsyncRequest> AudioClipRequest::SendWebRequest() {
  if (!sent_) {
    sent_ = true;
    std::string error;
    std::string path = LocalPath(url_, error);
    auto shared = shared_;
    if (path.empty()) {
      shared->result = Result::ConnectionError;
      shared->error = error;
      shared->done = true;
    } else {
      AudioLoadOptions options;
      options.type = type_;
      options.forceStream = streamAudio;
      // The request may be dropped (its scene unloaded) while the file is
      // still being read; the job then finishes into its own share.
      JobSystem::Submit([shared, path, options] {
        AudioLoadResult r = LoadAudioFile(path, options);
        shared->clip = r.clip;
        shared->error = r.error;
        shared->result = r.ok() ? Result::Success : Result::ConnectionError;
        shared->done.store(true, std::memory_order_release);
      });
    }
  }
  return shared_from_this();
}

// The acquire load pairs with the job's release store: once this answers true, the job's result,
// error and clip are visible here too.
bool AudioClipRequest::isDone() const { return shared_->done.load(std::memory_order_acquire); }

// Copies the outcome once; later calls return early, so a reference from error() keeps its text
// after completion. The flag and the copies are plain fields, so the getters must stay on one
// thread.
void AudioClipRequest::TakeOver() const {
  if (handedOver_ || !isDone()) return;
  handedOver_ = true;
  result_ = shared_->result;
  error_ = shared_->error;
  clip_ = shared_->clip;
}

AudioClipRequest::Result AudioClipRequest::result() const {
  TakeOver();
  return handedOver_ ? result_ : Result::InProgress;
}

const std::string& AudioClipRequest::error() const {
  TakeOver();
  return error_;
}

std::shared_ptr<AudioClip> AudioClipRequest::clip() const {
  TakeOver();
  return clip_;
}

}  // namespace eng
