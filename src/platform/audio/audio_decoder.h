#pragma once
// Reading sound files: WAV, AIFF, OGG Vorbis and FLAC through libsndfile, MP3
// through libmpg123. A file that is missing, truncated or not audio gives an
// error text and never a crash. Everything here is safe to call from a
// worker thread (no engine state is touched).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

enum class AudioFileType {
  Auto,  // by the file's first bytes
  Wav,
  OggVorbis,
  Flac,
  Mpeg,  // MP3 (MPEG-1/2 layer III, also layers I and II)
};

// A decoder positioned somewhere in a sound. Output is always one or two
// channels of interleaved floats (files with more channels are mixed down).
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  virtual int channels() const = 0;
  virtual int frequency() const = 0;
  virtual int64_t frames() const = 0;  // total frames of the sound
  // Decodes up to `frames` frames into `out` (frames × channels floats);
  // answers the frames written, 0 at the end, -1 on a decode error.
  virtual int64_t Read(float* out, int64_t frames) = 0;
  virtual bool Seek(int64_t frame) = 0;
  virtual const std::string& error() const = 0;
};

struct AudioLoadOptions {
  AudioFileType type = AudioFileType::Auto;
  // Files longer than this are streamed instead of decoded whole.
  float streamAboveSeconds = 12.f;
  bool forceStream = false;
  // Frames decoded ahead for a streamed clip so playback starts at once.
  float streamHeadSeconds = 0.5f;
};

struct AudioLoadResult {
  std::shared_ptr<AudioClip> clip;  // null on failure
  std::string error;                // why, naming the file
  bool ok() const { return clip != nullptr; }
};

// Opens a decoder at the first frame; null and `error` on failure.
// `exactLength` makes an MP3 decoder read every frame header first (a few
// milliseconds for a song) so frames() is exact; a decoder for a clip that
// already knows its length skips that.
std::unique_ptr<AudioStream> OpenAudioStream(const std::string& path, AudioFileType type, std::string& error,
                                             bool exactLength = true);

// Decodes (or, when long, prepares to stream) a sound file into a clip named
// after the file. A file that decodes to fewer frames than its header
// announces is reported as truncated.
AudioLoadResult LoadAudioFile(const std::string& path, const AudioLoadOptions& options = {});

// A decoder over an in-memory clip's samples (keeps the clip alive).
std::unique_ptr<AudioStream> MakeMemoryStream(std::shared_ptr<const AudioClip> clip);

// Writes 16-bit PCM WAV (the format every tool reads); false and `error` on failure.
bool WriteWavFile(const std::string& path, const std::vector<float>& interleaved, int channels, int frequency,
                  std::string& error);
inline bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string& error) {
  return WriteWavFile(path, clip.data(), clip.channels(), clip.frequency(), error);
}

}  // namespace eng
