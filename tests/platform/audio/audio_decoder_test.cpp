// Real decoders on real files: WAV through our writer, OGG and FLAC made
// with sox, MP3 made with lame (those tests skip when the tool is missing),
// streamed decoding of a long MP3, and broken files giving errors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "audio_measure.h"
#include "platform/audio/audio_decoder.h"
#include "support/game_fixture.h"
#include "support/required_tool.h"

using namespace eng;
using namespace audio_measure;
using testing_support::TempDir;

namespace {

// A 440 Hz tone of `seconds` written as 16-bit WAV.
std::string WriteTone(const TempDir& dir, const std::string& name, float seconds, int channels = 1,
                      int frequency = 44100) {
  // The frame count is cut to a whole number before it is multiplied by the channels, so the
  // buffer holds complete frames: 0.5 s at 22050 Hz is 11025 frames, or 22050 floats in stereo.
  std::vector<float> s(static_cast<size_t>(seconds * frequency) * channels);
  // Samples are interleaved. The second channel has half the level of the first, so swapped or
  // merged channels show up in the round trip.
  for (size_t f = 0; f < s.size() / channels; ++f)
    for (int c = 0; c < channels; ++c)
      s[f * channels + c] = (c ? 0.25f : 0.5f) * std::sin(2 * 3.14159265f * 440 * f / frequency);
  std::string error, path = dir.File(name);
  // EXPECT rather than ASSERT, because gtest's fatal checks can only be used in functions that
  // return void.
  EXPECT_TRUE(WriteWavFile(path, s, channels, frequency, error)) << error;
  return path;
}

// True only when the command exits with 0; its output is thrown away to keep the test log
// readable.
bool RunCommand(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::vector<float> DecodeAll(AudioStream& stream) {
  // Read counts in frames, so a chunk of 4096 frames needs 4096 times the channel count in floats.
  std::vector<float> all, chunk(4096 * stream.channels());
  for (;;) {
    int64_t n = stream.Read(chunk.data(), 4096);
    // Zero or a negative count ends the loop, so a decode that stops early shows up as a short
    // buffer, which callers catch by checking the length.
    if (n <= 0) break;
    // The last chunk is usually partly filled; only the n frames just read are copied, not
    // leftovers of the chunk before.
    all.insert(all.end(), chunk.begin(), chunk.begin() + n * stream.channels());
  }
  return all;
}

// Upward zero crossings per second of the first channel: the tone's pitch.
double Pitch(const std::vector<float>& mono, int frequency) {
  int crossings = 0;
  // Each comparison adds 0 or 1. A 440 Hz tone of 1.5 s crosses upwards about 660 times in 66150
  // samples, and 660 * 44100 / 66150 gives 440.
  for (size_t i = 1; i < mono.size(); ++i) crossings += mono[i - 1] < 0 && mono[i] >= 0;
  return crossings * double(frequency) / mono.size();
}

}  // namespace

TEST(AudioDecoder, WavRoundTripKeepsFormatLengthAndSamples) {
  TempDir dir;
  std::string path = WriteTone(dir, "stereo.wav", 0.5f, 2, 22050);
  AudioLoadResult r = LoadAudioFile(path);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.clip->name(), "stereo");
  EXPECT_EQ(r.clip->channels(), 2);
  EXPECT_EQ(r.clip->frequency(), 22050);
  EXPECT_EQ(r.clip->samples(), 11025);
  EXPECT_FLOAT_EQ(r.clip->length(), 0.5f);
  EXPECT_EQ(r.clip->loadType(), AudioClipLoadType::DecompressOnLoad);
  const auto& d = r.clip->data();
  // Frame 100 of interleaved stereo starts at index 200, with the right channel at 201. The
  // tolerance leaves room for 16-bit rounding, whose step is about 3e-5.
  EXPECT_NEAR(d[2 * 100], 0.5f * std::sin(2 * 3.14159265f * 440 * 100 / 22050), 1e-4f);       // left
  EXPECT_NEAR(d[2 * 100 + 1], 0.25f * std::sin(2 * 3.14159265f * 440 * 100 / 22050), 1e-4f);  // right
}

TEST(AudioDecoder, OggAndFlacMadeBySoxDecodeToTheirLength) {
  REQUIRE_TOOL("sox");
  TempDir dir;
  for (const char* ext : {"ogg", "flac"}) {
    std::string path = dir.File(std::string("tone.") + ext);
    // The -n stands for no input file: sox synthesizes the tone itself and picks the format from
    // the extension.
    ASSERT_TRUE(RunCommand("sox -n -r 44100 -c 1 '" + path + "' synth 1.5 sine 440 vol 0.5")) << ext;
    AudioLoadResult r = LoadAudioFile(path);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NEAR(r.clip->length(), 1.5f, 0.002f) << ext;
    // Pitch and level together catch what the length alone would miss, such as a wrong sample rate
    // or scaling. A sine of peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
    EXPECT_NEAR(Pitch(r.clip->data(), 44100), 440, 2) << ext;
    EXPECT_NEAR(Rms(r.clip->data()), 0.5 / std::sqrt(2.0), 0.02) << ext;
  }
}

TEST(AudioDecoder, LongMp3StreamsAndDecodesToTheRightLength) {
  REQUIRE_TOOL("lame");
  TempDir dir;
  std::string wav = WriteTone(dir, "song.wav", 20.f, 2);
  std::string mp3 = dir.File("song.mp3");
  ASSERT_TRUE(RunCommand("lame --quiet -b 128 '" + wav + "' '" + mp3 + "'"));

  AudioLoadResult r = LoadAudioFile(mp3);
  ASSERT_TRUE(r.ok()) << r.error;
  const AudioClip& clip = *r.clip;
  EXPECT_EQ(clip.loadType(), AudioClipLoadType::Streaming) << "20 s is long enough to stream";
  EXPECT_TRUE(clip.data().empty()) << "a streamed clip does not hold the song";
  EXPECT_EQ(clip.channels(), 2);
  EXPECT_EQ(clip.frequency(), 44100);
  // lame writes its encoder delay and padding in the Info tag; with gapless
  // decoding the length is the original's to the sample.
  EXPECT_NEAR(double(clip.samples()), 20.0 * 44100, 2) << clip.samples();
  // A quarter of a second, 11025 frames, has to be in memory already so that playback can begin
  // before the stream delivers.
  EXPECT_GE(clip.headFrames(), 44100 / 4) << "the first frames are decoded ahead";

  std::string error;
  auto stream = clip.OpenStream(&error);
  ASSERT_TRUE(stream) << error;
  std::vector<float> all = DecodeAll(*stream);
  // The buffer is interleaved stereo, so half its size is the frame count, and it has to agree
  // with the length the clip announced.
  EXPECT_NEAR(double(all.size() / 2), double(clip.samples()), 2);
  // Pitch and Rms expect one channel; the left one has the 0.5 peak that the level check is based
  // on.
  std::vector<float> left = Channel0(all, 2);
  EXPECT_NEAR(Pitch(left, 44100), 440, 1);
  EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 0.02);
  // The head matches what the stream decodes.
  for (int i = 0; i < 1000; ++i) ASSERT_NEAR(clip.head()[i], all[i], 1e-5f);

  // Seeking lands where asked: 10 s in, the tone's phase continues.
  ASSERT_TRUE(stream->Seek(441000));
  float after[2 * 64];
  ASSERT_EQ(stream->Read(after, 64), 64);
  // In the interleaved buffer frame 441000 starts at index 882000. The tolerance is wider than for
  // the head because decoding restarts in the middle of the file.
  EXPECT_NEAR(after[0], all[2 * 441000], 0.02f);
}

TEST(AudioDecoder, ShortMp3DecodesWholeAndForceStreamStreams) {
  REQUIRE_TOOL("lame");
  TempDir dir;
  std::string wav = WriteTone(dir, "beep.wav", 1.f);
  std::string mp3 = dir.File("beep.mp3");
  ASSERT_TRUE(RunCommand("lame --quiet -b 96 '" + wav + "' '" + mp3 + "'"));
  AudioLoadResult whole = LoadAudioFile(mp3);
  ASSERT_TRUE(whole.ok()) << whole.error;
  // One second is below the length at which files are streamed, so the samples are in data() and
  // Pitch can read them directly.
  EXPECT_EQ(whole.clip->loadType(), AudioClipLoadType::DecompressOnLoad);
  EXPECT_NEAR(whole.clip->length(), 1.f, 0.001f);
  EXPECT_NEAR(Pitch(whole.clip->data(), 44100), 440, 2);
  AudioLoadOptions stream;
  // This overrides the choice by length, so the same short file can be loaded both ways and
  // compared.
  stream.forceStream = true;
  AudioLoadResult streamed = LoadAudioFile(mp3, stream);
  ASSERT_TRUE(streamed.ok()) << streamed.error;
  EXPECT_EQ(streamed.clip->loadType(), AudioClipLoadType::Streaming);
  // The length is known without decoding the whole file, and it has to be the same to the frame as
  // the decoded one.
  EXPECT_EQ(streamed.clip->samples(), whole.clip->samples());
}

TEST(AudioDecoder, BrokenFilesGiveAnErrorNamingTheFile) {
  TempDir dir;
  std::string wav = WriteTone(dir, "good.wav", 1.f);
  // Returns the path so it can be used inside the case table. The unnamed stream is closed by
  // then, so the file is complete.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return dir.File(name);
  };
  // Copies the leading part of a file: a keep of 0.5 writes the first half of its bytes.
  auto cut = [&](const std::string& from, const std::string& name, double keep) {
    std::ifstream in(from, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return write(name, bytes.substr(0, static_cast<size_t>(bytes.size() * keep)));
  };
  std::string garbage;
  // A fixed formula instead of random numbers, so the noise is the same in each run and a failure
  // can be repeated.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 251);

  struct Case {
    std::string path;
    AudioFileType type;
    const char* mentions;
  };
  // The good WAV is 1 s of mono 16-bit sound, 88200 bytes of samples after a 44-byte header, hence
  // the 88244. One cut ends around the header and leaves no sound; the other loses half the
  // samples.
  std::vector<Case> cases = {
      {dir.File("missing.wav"), AudioFileType::Auto, "no such file"},
      {dir.path(), AudioFileType::Auto, "folder"},
      {write("empty.mp3", ""), AudioFileType::Mpeg, "empty"},
      {write("notes.mp3", "this is not a song, just text\n"), AudioFileType::Mpeg, "not MPEG audio"},
      {write("notes.wav", "this is not a sound either\n"), AudioFileType::Auto, "not a sound file"},
      {write("noise.ogg", garbage), AudioFileType::Auto, "not a sound file"},
      {cut(wav, "header.wav", 44.0 / 88244), AudioFileType::Auto, ""},
      {cut(wav, "half.wav", 0.5), AudioFileType::Auto, "truncated"},
  };
  // HaveTool only adds cases here, where REQUIRE_TOOL would skip the whole test, so the cases that
  // need no tool run on every machine.
  if (HaveTool("lame")) {
    std::string mp3 = dir.File("good.mp3");
    ASSERT_TRUE(RunCommand("lame --quiet -b 128 '" + wav + "' '" + mp3 + "'"));
    // The frames that are left are valid MPEG audio, so the loader has to notice the missing part
    // by length and not by a decoding error.
    cases.push_back({cut(mp3, "cut.mp3", 0.3), AudioFileType::Mpeg, "truncated"});
    cases.push_back({write("zeros.mp3", std::string(4000, '\0')), AudioFileType::Mpeg, "not MPEG audio"});
  } else if (testing_support::UnderCi()) {
    ADD_FAILURE() << "lame is not installed, and CI installs it: the broken mp3 cases were not run";
  }
  if (HaveTool("sox")) {
    std::string flac = dir.File("good.flac");
    ASSERT_TRUE(RunCommand("sox -n -r 44100 -c 1 '" + flac + "' synth 2 sine 440"));
    cases.push_back({cut(flac, "cut.flac", 0.4), AudioFileType::Auto, "truncated"});
  } else if (testing_support::UnderCi()) {
    ADD_FAILURE() << "sox is not installed, and CI installs it: the broken flac cases were not run";
  }
  for (const Case& c : cases) {
    AudioLoadOptions options;
    options.type = c.type;
    AudioLoadResult r = LoadAudioFile(c.path, options);
    EXPECT_FALSE(r.ok()) << c.path;
    // The path has to be in the text because the player or a log shows only this string.
    EXPECT_NE(r.error.find(c.path), std::string::npos) << "names the file: " << r.error;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.path << ": " << r.error;
  }
  // Guards against a loader that passes the cases above by refusing everything.
  EXPECT_TRUE(LoadAudioFile(wav).ok()) << "the untouched file still loads";
}
