#pragma once
// A local-file media request: turns "file:///…/song.mp3" into a clip on a
// worker thread while a routine waits for it:
//
//   auto request = AudioClipRequest::GetAudioClip("file://" + path, AudioFileType::Mpeg);
//   co_await request->SendWebRequest();
//   if (request->result() != AudioClipRequest::Result::Success) Log::Error(request->error());
//   else source->SetClip(request->clip());
//
// Completion is seen on the main thread (isDone() is what the routine polls),
// and the clip is handed over there. Long files come back as streamed clips
// (decoded while they play), so a three-minute song costs the length scan
// and half a second of decoding, not 30 MB of samples. Only local files are
// served; any failure to produce a clip (missing, unreadable, not audio,
// truncated) is reported as a connection error with a text naming the file,
// so code that only checks for connection errors never takes a null clip.

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/audio_decoder.h"
#include "platform/core/routine.h"

namespace eng {

class AudioClipRequest final : public AsyncRequest, public std::enable_shared_from_this<AudioClipRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError };

  // `url`: "file://" + path (a path with spaces is fine as it is; %20-style
  // escapes are decoded when the raw path does not exist), or a plain path.
  static std::shared_ptr<AudioClipRequest> GetAudioClip(std::string url, AudioFileType type = AudioFileType::Mpeg);
  ~AudioClipRequest() override;

  // Starts the decode (once) and answers this request, for co_await.
  std::shared_ptr<AsyncRequest> SendWebRequest();

  bool isDone() const override;
  float progress() const override { return isDone() ? 1.f : 0.5f; }
  Result result() const;
  const std::string& error() const;
  const std::string& url() const { return url_; }
  // Ask for a streamed clip whatever the length (set before sending to take effect).
  bool streamAudio = false;
  // The decoded clip once done; null on failure.
  std::shared_ptr<AudioClip> clip() const;

  // The local path a URL names, or empty with `error` for other schemes.
  static std::string LocalPath(const std::string& url, std::string& error);

 private:
  struct Shared;
  AudioClipRequest(std::string url, AudioFileType type);
  std::string url_;
  AudioFileType type_;
  std::shared_ptr<Shared> shared_;
  bool sent_ = false;
  mutable bool handedOver_ = false;
  mutable Result result_ = Result::InProgress;
  mutable std::string error_;
  mutable std::shared_ptr<AudioClip> clip_;
  void TakeOver() const;
};

}  // namespace eng
