/*
 * Builds clips in three forms: samples in memory, a file decoded while it plays, and a placeholder
 * for a clip still being made. Accessors that depend on the audio go through Settled, which waits
 * for a placeholder's result and then answers from that clip; the name is kept by the placeholder
 * itself and needs no wait.
 */
#include "platform/audio/audio_clip.h"

#include <exception>

#include "platform/audio/audio_decoder.h"

namespace eng {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels < 1 ? 1 : channels;
  clip->frequency_ = frequency;
  // Rounds down to whole frames: 7 floats in stereo make 3 frames, and the seventh is cut.
  clip->frames_ = static_cast<int64_t>(interleaved.size()) / clip->channels_;
  interleaved.resize(static_cast<size_t>(clip->frames_ * clip->channels_));  // drop a partial last frame
  clip->data_ = std::move(interleaved);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, std::string path, int channels, int frequency,
                                               int64_t frames, std::vector<float> head) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->path_ = std::move(path);
  clip->channels_ = channels < 1 ? 1 : channels;
  clip->frequency_ = frequency;
  clip->frames_ = frames;
  clip->loadType_ = AudioClipLoadType::Streaming;
  // Trims the head to whole frames too; `frames` is taken as given.
  head.resize(head.size() - head.size() % clip->channels_);
  clip->head_ = std::move(head);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string name, std::shared_future<std::shared_ptr<AudioClip>> made) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->pending_ = std::move(made);
  return clip;
}

const AudioClip& AudioClip::Settled() const {
  if (!pending_.valid()) return *this;
  // Threads asking at the same time wait here for one result; afterwards made_ no longer changes.
  std::call_once(settle_, [this] {
    // A synthesis dropped at shutdown leaves a broken promise: an empty clip.
    try {
      made_ = pending_.get();
    } catch (const std::exception&) {
      made_ = nullptr;
    }
  });
  // A recipe that failed to make anything answers as an empty clip.
  return made_ ? *made_ : *this;
}

std::unique_ptr<AudioStream> AudioClip::OpenStream(std::string* error) const {
  // Forwards to the made clip so that shared_from_this refers to the one holding the samples.
  if (const AudioClip& made = Settled(); &made != this) return made.OpenStream(error);
  if (loadType_ == AudioClipLoadType::DecompressOnLoad) return MakeMemoryStream(shared_from_this());
  std::string why;
  auto stream = OpenAudioStream(path_, AudioFileType::Auto, why, /*exactLength=*/false);
  if (!stream && error) *error = why;
  return stream;
}

}  // namespace eng
