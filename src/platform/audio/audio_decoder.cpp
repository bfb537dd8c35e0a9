/*
 * Loads sound files into clips, hands out decoders that are read piece by piece, and writes WAV
 * files. Both loading paths first pass FileProblem, then OpenTyped picks libmpg123 or libsndfile,
 * going by the first bytes when no type is given. Either decoder sits behind AudioStream and
 * delivers interleaved floats. LoadAudioFile then compares the announced length with what is
 * there, chooses between decoding whole and streaming, and pulls frames in chunks. A stream
 * carries its own read position, so two threads must not read one stream at once.
 */
#include "platform/audio/audio_decoder.h"

#include <mpg123.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace eng {
namespace {

// Output is at most stereo: OpenAL only places mono sounds in space and
// plays stereo as is; nothing in the game needs surround files.
int OutputChannels(int fileChannels) { return fileChannels >= 2 ? 2 : 1; }

// Mixes `frames` frames of `inChannels` channels down to one or two.
void DownMix(const float* in, int inChannels, float* out, int64_t frames) {
  const int outChannels = OutputChannels(inChannels);
  for (int64_t f = 0; f < frames; ++f) {
    const float* src = in + f * inChannels;
    if (outChannels == 1) {
      out[f] = src[0];
    } else {
      // Odd channels to the left, even to the right, like a plain fold-down.
      float l = 0, r = 0;
      int nl = 0, nr = 0;
      for (int c = 0; c < inChannels; ++c) {
        if (c % 2 == 0) {
          l += src[c];
          ++nl;
        } else {
          r += src[c];
          ++nr;
        }
      }
      // Each side is averaged, not summed, so the mix gets no louder than its loudest input. With
      // six channels, indices 0, 2 and 4 feed the left and 1, 3 and 5 the right, and each sum is
      // divided by 3.
      out[f * 2] = l / std::max(nl, 1);
      out[f * 2 + 1] = r / std::max(nr, 1);
    }
  }
}

// Returns an empty string when the file can be opened, otherwise the error text. Folders are
// tested before the trial open because fopen can succeed on a folder in read mode, as it does on
// Linux.
std::string FileProblem(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return path + ": no such file";
  if (std::filesystem::is_directory(path, ec)) return path + ": is a folder, not a sound file";
  if (std::filesystem::file_size(path, ec) == 0) return path + ": the file is empty";
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return path + ": cannot be read (" + std::strerror(errno) + ")";
  std::fclose(f);
  return {};
}

// The first bytes decide the decoder; the extension only breaks a tie.
AudioFileType Sniff(const std::string& path) {
  unsigned char b[12] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return AudioFileType::Auto;
  size_t n = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  // AIFF files ("FORM") share the Wav value because both go to libsndfile. WavTruncation later
  // passes over them, since it insists on RIFF and WAVE.
  if (n >= 4 && (!std::memcmp(b, "RIFF", 4) || !std::memcmp(b, "RIFX", 4) || !std::memcmp(b, "FORM", 4)))
    return AudioFileType::Wav;
  if (n >= 4 && !std::memcmp(b, "OggS", 4)) return AudioFileType::OggVorbis;
  if (n >= 4 && !std::memcmp(b, "fLaC", 4)) return AudioFileType::Flac;
  if (n >= 3 && !std::memcmp(b, "ID3", 3)) return AudioFileType::Mpeg;
  // An MPEG frame header starts with eleven set bits: all of the first byte and the top three of
  // the second. FF FB passes, because FB & E0 is E0.
  if (n >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0) return AudioFileType::Mpeg;
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".mp3" || ext == ".mp2" || ext == ".mpga") return AudioFileType::Mpeg;
  return AudioFileType::Auto;  // let libsndfile have a go at anything else
}

// The data size a WAV header announces and the bytes that follow it, so a
// cut-off download or copy is reported instead of played short. libsndfile
// silently trims the length to what is there.
bool WavTruncation(const std::string& path, int64_t& declared, int64_t& present) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char riff[12];
  bool found = false;
  if (std::fread(riff, 1, 12, f) == 12 && !std::memcmp(riff, "RIFF", 4) && !std::memcmp(riff + 8, "WAVE", 4)) {
    // Other chunks may come before the sound data, so they are walked one by one; the cap of 64
    // bounds the work on a malformed file.
    for (int guard = 0; guard < 64; ++guard) {
      unsigned char hdr[8];
      if (std::fread(hdr, 1, 8, f) != 8) break;
      uint32_t size = hdr[4] | (hdr[5] << 8) | (hdr[6] << 16) | (uint32_t(hdr[7]) << 24);
      if (!std::memcmp(hdr, "data", 4)) {
        long start = std::ftell(f);
        std::fseek(f, 0, SEEK_END);
        long end = std::ftell(f);
        declared = size;
        // This counts to the end of the file, so chunks after the data can make it larger than the
        // declared size. Only a smaller value shows a cut.
        present = end - start;
        // Streaming writers put 0 or 0xFFFFFFFF here when they never came back to fix it.
        found = size != 0 && size != 0xFFFFFFFFu;
        break;
      }
      // RIFF chunks are padded to an even length: after a 27-byte chunk the walk must skip 28
      // bytes, or the next header would be read one byte off.
      if (std::fseek(f, size + (size & 1), SEEK_CUR) != 0) break;
    }
  }
  std::fclose(f);
  return found;
}

// Owns the libsndfile handle from Open to destruction. Mono and stereo files decode straight into
// the caller's buffer; wider ones go through scratch_ and DownMix, so channels() can be lower than
// the count in info_.
class SndfileStream final : public AudioStream {
 public:
  static std::unique_ptr<SndfileStream> Open(const std::string& path, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
      error = path + ": not a sound file we can read (" + sf_strerror(nullptr) + ")";
      return nullptr;
    }
    if (info.channels < 1 || info.samplerate <= 0) {
      sf_close(file);
      error = path + ": the file has no sound channels";
      return nullptr;
    }
    return std::unique_ptr<SndfileStream>(new SndfileStream(file, info));
  }
  ~SndfileStream() override { sf_close(file_); }
  int channels() const override { return OutputChannels(info_.channels); }
  int frequency() const override { return info_.samplerate; }
  int64_t frames() const override { return info_.frames; }
  int64_t Read(float* out, int64_t frames) override {
    if (info_.channels <= 2) {
      sf_count_t n = sf_readf_float(file_, out, frames);
      if (n < 0) return Fail("decode error");
      // Zero frames can mean the end or a failure, and only the handle's error state tells them
      // apart.
      if (n == 0 && sf_error(file_) != SF_ERR_NO_ERROR) return Fail(sf_strerror(file_));
      return n;
    }
    scratch_.resize(static_cast<size_t>(frames * info_.channels));
    sf_count_t n = sf_readf_float(file_, scratch_.data(), frames);
    if (n < 0) return Fail("decode error");
    DownMix(scratch_.data(), info_.channels, out, n);
    return n;
  }
  bool Seek(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) >= 0; }
  const std::string& error() const override { return error_; }

 private:
  SndfileStream(SNDFILE* f, SF_INFO info) : file_(f), info_(info) {}
  int64_t Fail(const std::string& why) {
    error_ = why;
    return -1;
  }
  SNDFILE* file_;
  SF_INFO info_;
  std::vector<float> scratch_;
  std::string error_;
};

// Files are loaded on worker threads, so two MP3s may be opened at the same moment; call_once lets
// one thread initialise while the others wait.
void InitMpg123Once() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });  // a no-op in newer libmpg123, required by older ones
}

class Mpg123Stream final : public AudioStream {
 public:
  // `scan` reads every frame header once for an exact length (milliseconds
  // even for long songs); streaming decoders opened later for the same file
  // can skip it because the clip already knows its length.
  static std::unique_ptr<Mpg123Stream> Open(const std::string& path, bool scan, std::string& error,
                                            bool* truncated = nullptr) {
    InitMpg123Once();
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
      error = std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(err);
      return nullptr;
    }
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_FUZZY, 0);
    // Limits how many bytes the decoder may skip in search of a valid frame, so data that is not
    // MPEG fails early instead of being searched to its end.
    mpg123_param(h, MPG123_RESYNC_LIMIT, 4096, 0);
    // Always float output, whatever the file's rate and channels.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // From here the stream owns the handle, so every early return below closes and deletes it. The
    // error texts are built before that happens.
    auto stream = std::unique_ptr<Mpg123Stream>(new Mpg123Stream(h));
    if (mpg123_open(h, path.c_str()) != MPG123_OK) {
      error = path + ": cannot open as MP3 (" + mpg123_strerror(h) + ")";
      return nullptr;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1) {
      error = path + ": not MPEG audio (no valid MP3 frame found)";
      return nullptr;
    }
    // Read turns byte counts into frames with channels_, so the layout must not change midway.
    // Leaving only this rate and channel count allowed makes the decoder convert later frames that
    // differ.
    mpg123_format_none(h);  // keep this format for the whole file
    mpg123_format(h, rate, channels, MPG123_ENC_FLOAT_32);
    stream->rate_ = static_cast<int>(rate);
    stream->channels_ = channels;
    if (scan) {
      // The Xing/Info tag (written by every common encoder) gives an exact
      // length up front; a scan that finds less means the file was cut off.
      long accurate = 0;
      double unused = 0;
      mpg123_getstate(h, MPG123_ACCURATE, &accurate, &unused);
      // Must be read before mpg123_scan, which replaces the announced length with the one it
      // counts.
      off_t announced = mpg123_length(h);
      mpg123_scan(h);
      off_t found = mpg123_length(h);
      // The comparison counts only when the announced length is marked accurate, since an estimate
      // could be off in a sound file. A gap of up to 1152 frames is tolerated: 1,000,000 announced
      // and 999,000 found passes, while 900,000 found is reported as truncated.
      if (truncated) *truncated = accurate && announced > 0 && found >= 0 && announced - found > 1152;
      stream->frames_ = found > 0 ? found : 0;
    } else {
      off_t len = mpg123_length(h);
      stream->frames_ = len > 0 ? len : 0;
    }
    return stream;
  }
  ~Mpg123Stream() override {
    mpg123_close(h_);
    mpg123_delete(h_);
  }
  void SetKnownLength(int64_t frames) { frames_ = frames; }
  int channels() const override { return channels_; }
  int frequency() const override { return rate_; }
  int64_t frames() const override { return frames_; }
  int64_t Read(float* out, int64_t frames) override {
    // mpg123 counts in bytes, so frames are converted here and back at the return: 1024 stereo
    // frames are 1024 * 2 * 4 = 8192 bytes.
    size_t wanted = static_cast<size_t>(frames * channels_) * sizeof(float);
    size_t done = 0;
    unsigned char* dst = reinterpret_cast<unsigned char*>(out);
    while (done < wanted) {
      size_t got = 0;
      int r = mpg123_read(h_, dst + done, wanted - done, &got);
      done += got;
      if (r == MPG123_DONE) break;
      if (r == MPG123_NEW_FORMAT) continue;  // same format forced above; harmless
      if (r != MPG123_OK) {
        if (done > 0) break;  // hand out what decoded; the next call reports the error
        error_ = mpg123_strerror(h_);
        return -1;
      }
      // A read that succeeds without giving any bytes would otherwise repeat forever.
      if (got == 0) break;
    }
    return static_cast<int64_t>(done / (sizeof(float) * channels_));
  }
  bool Seek(int64_t frame) override { return mpg123_seek(h_, static_cast<off_t>(frame), SEEK_SET) >= 0; }
  const std::string& error() const override { return error_; }

 private:
  explicit Mpg123Stream(mpg123_handle* h) : h_(h) {}
  mpg123_handle* h_;
  int rate_ = 44100;
  int channels_ = 2;
  int64_t frames_ = 0;
  std::string error_;
};

class MemoryStream final : public AudioStream {
 public:
  explicit MemoryStream(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
  int channels() const override { return clip_->channels(); }
  int frequency() const override { return clip_->frequency(); }
  int64_t frames() const override { return clip_->samples(); }
  int64_t Read(float* out, int64_t frames) override {
    // Clamped to what is left: at frame 90 of 100, a request for 32 frames yields 10, and the next
    // one yields 0, which marks the end. The clip's data() must hold samples() frames for the copy
    // to stay in range.
    int64_t n = std::max<int64_t>(0, std::min(frames, clip_->samples() - pos_));
    const float* src = clip_->data().data() + pos_ * clip_->channels();
    std::copy(src, src + n * clip_->channels(), out);
    pos_ += n;
    return n;
  }
  bool Seek(int64_t frame) override {
    if (frame < 0 || frame > clip_->samples()) return false;
    pos_ = frame;
    return true;
  }
  const std::string& error() const override { return error_; }

 private:
  std::shared_ptr<const AudioClip> clip_;
  int64_t pos_ = 0;
  std::string error_;
};

// Only Mpeg selects libmpg123. The other types all reach libsndfile, which recognises the format
// itself, so a WAV requested as Flac still opens, while one requested as Mpeg goes to the MP3
// decoder and is not sniffed.
std::unique_ptr<AudioStream> OpenTyped(const std::string& path, AudioFileType type, bool scan, std::string& error,
                                       bool* truncated) {
  if (type == AudioFileType::Auto) type = Sniff(path);
  if (type == AudioFileType::Mpeg) return Mpg123Stream::Open(path, scan, error, truncated);
  return SndfileStream::Open(path, error);
}

std::string ClipNameFor(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

std::unique_ptr<AudioStream> OpenAudioStream(const std::string& path, AudioFileType type, std::string& error,
                                             bool exactLength) {
  if (std::string problem = FileProblem(path); !problem.empty()) {
    error = problem;
    return nullptr;
  }
  return OpenTyped(path, type, exactLength, error, nullptr);
}

std::unique_ptr<AudioStream> MakeMemoryStream(std::shared_ptr<const AudioClip> clip) {
  return std::make_unique<MemoryStream>(std::move(clip));
}

AudioLoadResult LoadAudioFile(const std::string& path, const AudioLoadOptions& options) {
  AudioLoadResult result;
  if (std::string problem = FileProblem(path); !problem.empty()) {
    result.error = problem;
    return result;
  }
  // Resolved here and not left to OpenTyped, because the WAV size check below depends on the
  // actual type.
  AudioFileType type = options.type == AudioFileType::Auto ? Sniff(path) : options.type;
  bool truncated = false;
  std::string error;
  auto stream = OpenTyped(path, type, true, error, &truncated);
  if (!stream) {
    result.error = error;
    return result;
  }
  if (truncated) {
    result.error = path + ": the file is truncated (it ends before the length its header announces)";
    return result;
  }
  if (type == AudioFileType::Wav) {
    int64_t declared = 0, present = 0;
    if (WavTruncation(path, declared, present) && present < declared) {
      result.error = path + ": the file is truncated (" + std::to_string(present) + " of " + std::to_string(declared) +
                     " bytes of sound data)";
      return result;
    }
  }
  const int channels = stream->channels();
  const int rate = stream->frequency();
  const int64_t frames = stream->frames();
  if (frames <= 0) {
    result.error = path + ": the file holds no sound";
    return result;
  }
  // The cast keeps fractions of a second: 12.5 s must count as more than 12. With the default
  // options, 180 s at 44100 Hz is 7,938,000 frames, so the file is streamed and only 0.5 * 44100 =
  // 22,050 frames are decoded now; a 3 s file is decoded whole.
  const bool stream_it = options.forceStream || double(frames) / rate > options.streamAboveSeconds;
  const int64_t wanted = stream_it ? std::min<int64_t>(frames, int64_t(options.streamHeadSeconds * rate)) : frames;

  std::vector<float> samples(static_cast<size_t>(wanted * channels));
  int64_t got = 0;
  while (got < wanted) {
    // The chunk limit keeps SndfileStream's scratch buffer small for files with many channels,
    // which would otherwise need a second full-size copy of the sound. A short read is normal, so
    // the loop goes on until the target, the end or an error.
    int64_t n = stream->Read(samples.data() + got * channels, std::min<int64_t>(wanted - got, 65536));
    if (n < 0) {
      result.error = path + ": decode error after " + std::to_string(got) + " frames (" + stream->error() + ")";
      return result;
    }
    if (n == 0) break;
    got += n;
  }
  if (got == 0) {
    result.error = path + ": not a sound file (nothing could be decoded)";
    return result;
  }
  // A FLAC or Vorbis stream cut off mid-way decodes short of its header.
  if (!stream_it && got < frames && frames - got > rate / 100) {
    result.error =
        path + ": the file is truncated (" + std::to_string(got) + " of " + std::to_string(frames) + " frames decode)";
    return result;
  }
  // Drops the zero-filled tail left when fewer frames than wanted were decoded, so it is not
  // played as silence.
  samples.resize(static_cast<size_t>(got * channels));
  // A streamed clip gets the path and the full frame count along with its head, while an in-memory
  // clip takes its length from the samples themselves.
  if (stream_it)
    result.clip = AudioClip::Streamed(ClipNameFor(path), path, channels, rate, frames, std::move(samples));
  else
    result.clip = AudioClip::FromSamples(ClipNameFor(path), channels, rate, std::move(samples));
  return result;
}

bool WriteWavFile(const std::string& path, const std::vector<float>& interleaved, int channels, int frequency,
                  std::string& error) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = frequency;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    error = path + ": cannot write (" + sf_strerror(nullptr) + ")";
    return false;
  }
  // Clip rather than wrap samples that overshoot full scale.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
  sf_count_t written = sf_writef_float(f, interleaved.data(), frames);
  sf_close(f);
  if (written != frames) {
    error = path + ": short write";
    return false;
  }
  return true;
}

}  // namespace eng
