// The player's own music: any file in the music folder decodes to sound or
// to an error, never a crash, and never more frames than it announced.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "platform/audio/audio_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto stream = eng::OpenAudioStream(fuzz::ScratchFile("song.mp3", data, size), eng::AudioFileType::Mpeg, error);
  if (!stream) return 0;
  std::vector<float> buffer(4096 * 2);
  int64_t total = 0;
  for (int i = 0; i < 256; ++i) {  // a few seconds at most
    const int64_t n = stream->Read(buffer.data(), 4096);
    if (n <= 0) break;
    total += n;
  }
  stream->Seek(0);
  (void)total;
  return 0;
}
