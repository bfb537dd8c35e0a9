// OpenAL Soft output. The only file that includes OpenAL.
//
// In-memory clips become one shared AL buffer each and loop inside OpenAL,
// which is seamless. Streamed clips (music) are decoded ahead by one worker
// thread into chunks; the main thread only copies ready chunks into AL
// buffers, so no frame ever waits on a decoder. A streamed clip carries its
// first half second already decoded, so it starts the moment Play is called.
//
// Distance attenuation is off in OpenAL (AL_NONE): the AudioSystem applies
// its own roll-off to the gain so the null backend and this one agree on
// what is heard. OpenAL still pans spatial voices by direction.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_decoder.h"
#include "platform/core/log.h"

namespace eng {
namespace {

constexpr int64_t kChunkFrames = 8192;  // ~0.19 s at 44.1 kHz
constexpr size_t kChunksAhead = 4;      // decoded and waiting, per stream
constexpr int kStreamBuffers = 4;       // AL buffers queued per stream

// Game axes are left-handed (Z forward); OpenAL's are right-handed with the
// listener looking down -Z. Flipping Z maps one onto the other.
ALfloat* ToAl(vec3 v, ALfloat* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
  return out;
}

struct StreamChunk {
  std::vector<float> samples;
  int64_t startFrame = 0;
  int generation = 0;
};

// One streamed voice's decoder and its decoded-ahead chunks. The decoder is
// touched by the worker only; the rest is under `m`.
struct StreamFeed {
  std::mutex m;
  std::shared_ptr<AudioClip> clip;
  std::deque<StreamChunk> ready;
  int generation = 0;
  int64_t seekTo = -1;  // set by the main thread, taken by the worker
  bool loop = false;
  bool ended = false;  // the decoder reached the end (not looping)
  bool failed = false;
  bool retired = false;  // the voice is done with it
  std::string error;
  // Worker only:
  std::unique_ptr<AudioStream> stream;
  int64_t position = 0;
};

class StreamWorker {
 public:
  StreamWorker() : thread_([this] { Run(); }) {}
  ~StreamWorker() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Add(std::shared_ptr<StreamFeed> feed) {
    {
      std::lock_guard<std::mutex> lock(m_);
      feeds_.push_back(std::move(feed));
    }
    wake_.notify_all();
  }
  void Wake() { wake_.notify_all(); }

 private:
  void Run() {
    std::vector<std::shared_ptr<StreamFeed>> snapshot;
    std::vector<float> buffer;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(m_);
        if (quit_) return;
        feeds_.erase(std::remove_if(feeds_.begin(), feeds_.end(),
                                    [](const std::shared_ptr<StreamFeed>& f) {
                                      std::lock_guard<std::mutex> l(f->m);
                                      return f->retired;
                                    }),
                     feeds_.end());
        snapshot = feeds_;
      }
      bool worked = false;
      for (auto& feed : snapshot) worked |= Fill(*feed, buffer);
      if (!worked) {
        std::unique_lock<std::mutex> lock(m_);
        if (quit_) return;
        wake_.wait_for(lock, std::chrono::milliseconds(15));
      }
    }
  }

  // Decodes one chunk for `feed` if it needs one; true if it did work.
  static bool Fill(StreamFeed& feed, std::vector<float>& buffer) {
    int generation;
    bool loop;
    int64_t seek;
    {
      std::lock_guard<std::mutex> lock(feed.m);
      if (feed.retired || feed.failed) return false;
      seek = feed.seekTo;
      feed.seekTo = -1;
      if (seek >= 0) {
        feed.ready.clear();
        feed.ended = false;
      }
      if (feed.ended || feed.ready.size() >= kChunksAhead) return false;
      generation = feed.generation;
      loop = feed.loop;
    }
    std::string error;
    if (!feed.stream) {
      feed.stream = feed.clip->OpenStream(&error);
      feed.position = 0;
      if (!feed.stream) {
        std::lock_guard<std::mutex> lock(feed.m);
        feed.failed = true;
        feed.error = error;
        return false;
      }
    }
    if (seek >= 0 && feed.stream->Seek(seek)) feed.position = seek;
    const int channels = feed.stream->channels();
    buffer.resize(static_cast<size_t>(kChunkFrames * channels));
    int64_t start = feed.position;
    int64_t n = feed.stream->Read(buffer.data(), kChunkFrames);
    bool ended = false;
    if (n == 0 && loop && start > 0) {
      feed.stream->Seek(0);
      start = feed.position = 0;
      n = feed.stream->Read(buffer.data(), kChunkFrames);
    }
    if (n <= 0) ended = true;
    std::lock_guard<std::mutex> lock(feed.m);
    if (n < 0) {
      feed.failed = true;
      feed.error = feed.stream->error();
    }
    if (feed.generation != generation || feed.seekTo >= 0) return true;  // a seek overtook this chunk
    if (n > 0) {
      feed.position = start + n;
      feed.ready.push_back({std::vector<float>(buffer.begin(), buffer.begin() + n * channels), start, generation});
    }
    feed.ended = ended;  // also for a loop over a file that yields nothing
    return true;
  }

  std::mutex m_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<StreamFeed>> feeds_;
  bool quit_ = false;
  std::thread thread_;
};

// On a machine without sound, OpenAL Soft and ALSA each print their own
// complaints to stderr before we can log our one line about running silent.
// This keeps them quiet while the device is probed (a user who sets
// ALSOFT_LOGLEVEL still gets OpenAL's messages). ALSA's handler is reached
// through the library OpenAL itself loads, so no new dependency.
class QuietDeviceProbe {
 public:
  QuietDeviceProbe() {
    setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
    alsa_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&Silent);
  }
  ~QuietDeviceProbe() {
    if (setHandler_) setHandler_(nullptr);  // ALSA's default handler again
    if (alsa_) dlclose(alsa_);
  }

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void Silent(const char*, int, const char*, int, const char*, ...) {}
  void* alsa_ = nullptr;
  SetHandler setHandler_ = nullptr;
};

class OpenAlBackend final : public AudioBackend {
 public:
  static std::unique_ptr<OpenAlBackend> Open(std::string& error) {
    ALCdevice* device = nullptr;
    {
      QuietDeviceProbe quiet;
      device = alcOpenDevice(nullptr);
    }
    if (!device) {
      error = "no audio output device could be opened";
      return nullptr;
    }
    // Mix in 10 ms steps instead of the default ~23 ms: a horn press is
    // heard a period sooner, for a few more wake-ups of the mixer thread.
    const ALCint attributes[] = {ALC_REFRESH, 100, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      error = "the audio device opened but refused a context";
      return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
  }

  ~OpenAlBackend() override {
    for (auto& [id, v] : voices_) Release(v);
    voices_.clear();
    for (auto& [key, entry] : buffers_) {
      if (entry.buffer) alDeleteBuffers(1, &entry.buffer);
      if (entry.head) alDeleteBuffers(1, &entry.head);
    }
    worker_.reset();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string name() const override {
    const ALCchar* n = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
    if (!n) n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return std::string("OpenAL Soft (") + (n ? n : "unknown device") + ")";
  }
  bool silent() const override { return false; }

  VoiceId CreateVoice() override {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return 0;
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
    alSourcef(source, AL_MAX_GAIN, 8.f);
    VoiceId id = next_++;
    voices_[id].source = source;
    return id;
  }

  void DestroyVoice(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Release(it->second);
    voices_.erase(it);
  }

  void Play(VoiceId voice, std::shared_ptr<AudioClip> clip, double offset, bool loop,
            const VoiceParams& params) override {
    Voice* v = Find(voice);
    if (!v) return;
    Detach(*v);
    v->clip = std::move(clip);
    v->loop = loop;
    v->state = VoiceState::Stopped;
    if (!v->clip || v->clip->samples() <= 0) return;
    Apply(*v, params);
    const AudioClip& c = *v->clip;
    const int64_t offsetFrames = std::clamp<int64_t>(int64_t(offset * c.frequency()), 0, c.samples() - 1);
    if (c.loadType() == AudioClipLoadType::DecompressOnLoad) {
      ALuint buffer = BufferFor(v->clip, false);
      if (!buffer) return;
      alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
      alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(offsetFrames));
      alSourcePlay(v->source);
      v->state = VoiceState::Playing;
      return;
    }
    // Streamed: start from the clip's decoded head when playing from the top.
    alSourcei(v->source, AL_LOOPING, AL_FALSE);
    v->feed = std::make_shared<StreamFeed>();
    v->feed->clip = v->clip;
    v->feed->loop = loop;
    int64_t decodeFrom = offsetFrames;
    if (offsetFrames == 0 && c.headFrames() > 0) {
      if (ALuint head = BufferFor(v->clip, true)) {
        alSourceQueueBuffers(v->source, 1, &head);
        v->queued.push_back({head, 0, c.headFrames(), true});
        decodeFrom = c.headFrames();
        alSourcePlay(v->source);
      }
    }
    v->feed->seekTo = decodeFrom;
    if (v->streamBuffers.empty()) {
      v->streamBuffers.resize(kStreamBuffers);
      alGenBuffers(kStreamBuffers, v->streamBuffers.data());
      v->freeBuffers = v->streamBuffers;
    }
    v->state = VoiceState::Playing;
    worker_->Add(v->feed);
  }

  void SetParams(VoiceId voice, const VoiceParams& params) override {
    if (Voice* v = Find(voice)) Apply(*v, params);
  }
  void SetLoop(VoiceId voice, bool loop) override {
    Voice* v = Find(voice);
    if (!v) return;
    const bool wasLooping = v->loop;
    v->loop = loop;
    if (v->feed) {
      {
        std::lock_guard<std::mutex> lock(v->feed->m);
        v->feed->loop = loop;
        if (loop) v->feed->ended = false;  // carry on past the end again
      }
      // The decoder may already be past the wrap, and those frames may be
      // queued: start over from where the listener is, now without looping.
      if (wasLooping && !loop && v->state != VoiceState::Stopped) Seek(voice, Time(voice));
      worker_->Wake();
    } else {
      alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
  }
  void Pause(VoiceId voice) override {
    Voice* v = Find(voice);
    if (!v || State(voice) != VoiceState::Playing) return;
    alSourcePause(v->source);
    v->state = VoiceState::Paused;
  }
  void Resume(VoiceId voice) override {
    Voice* v = Find(voice);
    if (!v || v->state != VoiceState::Paused) return;
    v->state = VoiceState::Playing;
    if (!v->feed || !v->queued.empty()) alSourcePlay(v->source);
  }
  void Stop(VoiceId voice) override {
    if (Voice* v = Find(voice)) {
      Detach(*v);
      v->state = VoiceState::Stopped;
    }
  }
  void Seek(VoiceId voice, double seconds) override {
    Voice* v = Find(voice);
    if (!v || !v->clip || v->state == VoiceState::Stopped) return;
    const int64_t frame = std::clamp<int64_t>(int64_t(seconds * v->clip->frequency()), 0, v->clip->samples() - 1);
    if (!v->feed) {
      alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
      return;
    }
    // Drop what is queued and let the worker decode from the new place.
    alSourceStop(v->source);
    UnqueueAll(*v);
    std::lock_guard<std::mutex> lock(v->feed->m);
    v->feed->generation++;
    v->feed->ready.clear();
    v->feed->seekTo = frame;
    v->feed->ended = false;
    worker_->Wake();
  }

  VoiceState State(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return VoiceState::Stopped;
    const Voice& v = it->second;
    if (v.state == VoiceState::Playing && !v.feed) {
      ALint s = AL_STOPPED;
      alGetSourcei(v.source, AL_SOURCE_STATE, &s);
      if (s == AL_STOPPED || s == AL_INITIAL) return VoiceState::Stopped;  // a one-off clip ran out
    }
    return v.state;
  }

  double Time(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip || State(voice) == VoiceState::Stopped) return 0;
    const Voice& v = it->second;
    ALint offset = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    int64_t frame = offset;
    if (v.feed) {
      // The offset counts from the first buffer still in the queue.
      int64_t rest = offset;
      frame = v.queued.empty() ? LastStreamFrame(v) : v.queued.back().start + v.queued.back().frames;
      for (const auto& q : v.queued) {
        if (rest < q.frames) {
          frame = q.start + rest;
          break;
        }
        rest -= q.frames;
      }
    }
    return double(frame) / v.clip->frequency();
  }

  double OutputLatency(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !getSourcedv_) return 0;
    ALdouble values[2] = {0, 0};
    getSourcedv_(it->second.source, AL_SEC_OFFSET_LATENCY_SOFT, values);
    return values[1];
  }

  void SetListener(vec3 position, quat rotation) override {
    ALfloat p[3], o[6];
    alListenerfv(AL_POSITION, ToAl(position, p));
    ToAl(rotation * kForward, o);
    ToAl(rotation * kUp, o + 3);
    alListenerfv(AL_ORIENTATION, o);
  }

  void Update(float) override {
    for (auto& [id, v] : voices_)
      if (v.feed) Refill(v);
    PurgeBuffers();
  }

 private:
  struct Queued {
    ALuint buffer;
    int64_t start, frames;
    bool shared;  // the clip's head buffer, not this voice's own
  };
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
    std::shared_ptr<StreamFeed> feed;
    std::deque<Queued> queued;
    std::vector<ALuint> streamBuffers, freeBuffers;
    int64_t lastFrame = 0;
  };
  struct BufferEntry {
    std::weak_ptr<AudioClip> clip;
    ALuint buffer = 0, head = 0;
  };

  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    floats_ = alIsExtensionPresent("AL_EXT_FLOAT32");
    if (alIsExtensionPresent("AL_SOFT_source_latency"))
      getSourcedv_ = reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"));
    alDistanceModel(AL_NONE);
    worker_ = std::make_unique<StreamWorker>();
  }

  Voice* Find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
  }

  static int64_t LastStreamFrame(const Voice& v) { return v.lastFrame; }

  void Apply(Voice& v, const VoiceParams& p) {
    alSourcef(v.source, AL_GAIN, std::max(0.f, p.gain));
    alSourcef(v.source, AL_PITCH, std::clamp(p.pitch, 0.001f, 16.f));
    ALfloat pos[3] = {0, 0, 0};
    if (p.spatial) ToAl(p.position, pos);
    alSourcei(v.source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(v.source, AL_POSITION, pos);
  }

  // Uploads `count` frames of interleaved floats into an AL buffer.
  bool Upload(ALuint buffer, const float* samples, int64_t frames, int channels, int frequency) {
    alGetError();
    const size_t n = static_cast<size_t>(frames * channels);
    if (floats_) {
      ALenum format = channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
      alBufferData(buffer, format, samples, static_cast<ALsizei>(n * sizeof(float)), frequency);
    } else {
      pcm_.resize(n);
      for (size_t i = 0; i < n; ++i) pcm_[i] = static_cast<int16_t>(std::clamp(samples[i], -1.f, 1.f) * 32767.f);
      ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
      alBufferData(buffer, format, pcm_.data(), static_cast<ALsizei>(n * sizeof(int16_t)), frequency);
    }
    return alGetError() == AL_NO_ERROR;
  }

  // The clip's shared buffer (all of an in-memory clip, or a streamed clip's head).
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip, bool head) {
    BufferEntry& e = buffers_[clip.get()];
    if (e.clip.expired()) {  // a new clip at a reused address
      if (e.buffer) alDeleteBuffers(1, &e.buffer);
      if (e.head) alDeleteBuffers(1, &e.head);
      e = BufferEntry{clip};
    }
    ALuint& slot = head ? e.head : e.buffer;
    if (slot) return slot;
    ALuint b = 0;
    alGenBuffers(1, &b);
    const std::vector<float>& data = head ? clip->head() : clip->data();
    if (!Upload(b, data.data(), static_cast<int64_t>(data.size()) / clip->channels(), clip->channels(),
                clip->frequency())) {
      alDeleteBuffers(1, &b);
      Log::Error("audio: OpenAL refused the samples of " + clip->name());
      return 0;
    }
    slot = b;
    return b;
  }

  void PurgeBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        if (it->second.buffer) alDeleteBuffers(1, &it->second.buffer);
        if (it->second.head) alDeleteBuffers(1, &it->second.head);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void UnqueueAll(Voice& v) {
    alSourcei(v.source, AL_BUFFER, 0);  // unqueues everything on a stopped source
    for (const auto& q : v.queued)
      if (!q.shared) v.freeBuffers.push_back(q.buffer);
    v.queued.clear();
  }

  void Detach(Voice& v) {
    alSourceStop(v.source);
    if (v.feed) {
      UnqueueAll(v);
      std::lock_guard<std::mutex> lock(v.feed->m);
      v.feed->retired = true;
    }
    alSourcei(v.source, AL_BUFFER, 0);
    v.feed.reset();
  }

  void Release(Voice& v) {
    Detach(v);
    alDeleteSources(1, &v.source);
    if (!v.streamBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(v.streamBuffers.size()), v.streamBuffers.data());
    v.streamBuffers.clear();
    v.freeBuffers.clear();
  }

  void Refill(Voice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !v.queued.empty()) {
      ALuint b = 0;
      alSourceUnqueueBuffers(v.source, 1, &b);
      const Queued q = v.queued.front();
      v.queued.pop_front();
      v.lastFrame = q.start + q.frames;
      if (!q.shared) v.freeBuffers.push_back(q.buffer);
    }
    bool ended = false, failed = false;
    std::string error;
    {
      std::lock_guard<std::mutex> lock(v.feed->m);
      while (!v.freeBuffers.empty() && !v.feed->ready.empty()) {
        StreamChunk chunk = std::move(v.feed->ready.front());
        v.feed->ready.pop_front();
        if (chunk.generation != v.feed->generation) continue;
        const int channels = v.clip->channels();
        const int64_t frames = static_cast<int64_t>(chunk.samples.size()) / channels;
        ALuint b = v.freeBuffers.back();
        if (!Upload(b, chunk.samples.data(), frames, channels, v.clip->frequency())) continue;
        v.freeBuffers.pop_back();
        alSourceQueueBuffers(v.source, 1, &b);
        v.queued.push_back({b, chunk.startFrame, frames, false});
      }
      ended = v.feed->ended && v.feed->ready.empty();
      failed = v.feed->failed;
      error = v.feed->error;
      if (!ended && v.feed->ready.size() < kChunksAhead) worker_->Wake();
    }
    if (failed && !reportedFailure_) {
      reportedFailure_ = true;
      Log::Error("audio: streaming " + v.clip->name() + " failed: " + error);
    }
    if (v.state != VoiceState::Playing) return;
    ALint s = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &s);
    if (s == AL_PLAYING) return;
    if (!v.queued.empty()) {
      alSourcePlay(v.source);  // the first chunks arrived, or it ran dry and caught up
    } else if (ended || failed) {
      Detach(v);
      v.state = VoiceState::Stopped;
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool floats_ = false;
  bool reportedFailure_ = false;
  LPALGETSOURCEDVSOFT getSourcedv_ = nullptr;
  std::unordered_map<VoiceId, Voice> voices_;
  std::unordered_map<const AudioClip*, BufferEntry> buffers_;
  std::unique_ptr<StreamWorker> worker_;
  std::vector<int16_t> pcm_;
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error) { return OpenAlBackend::Open(error); }

}  // namespace eng
