#pragma once
// A local picture file turned into a Texture on a worker thread while a
// routine waits for it, for pictures that come from outside the game (the
// player's decal pictures):
//
//   auto request = TextureRequest::GetTexture(path);     // a plain path
//   co_await request->SendWebRequest();
//   if (!request->texture()) Log::Error(request->error());
//   else material->SetMainTexture(request->texture());
//
// The file is treated as untrusted: it must be a PNG, the file may be at
// most `maxBytes` long, and the picture size is read from the PNG header
// before anything is decoded, so a huge or lying file is refused without
// allocating its pixels. A missing, unreadable, truncated or corrupt file
// ends the request with a null texture and an error that names the file.
// The path is used as it is (spaces, '#' and '%' are ordinary characters in
// a file name), never as an address.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/routine.h"

namespace eng {

class Texture;

struct TextureRequestLimits {
  int maxWidth = 4096, maxHeight = 4096;       // pixels
  size_t maxBytes = size_t{64} * 1024 * 1024;  // file size
};

class TextureRequest final : public AsyncRequest, public std::enable_shared_from_this<TextureRequest> {
 public:
  static std::shared_ptr<TextureRequest> GetTexture(std::string path, TextureRequestLimits limits = {});
  ~TextureRequest() override;

  // Starts the read and decode (once) and answers this request, for co_await.
  std::shared_ptr<AsyncRequest> SendWebRequest();

  bool isDone() const override;
  const std::string& path() const { return path_; }
  // Once done: the picture, or null with error() saying why.
  std::shared_ptr<Texture> texture() const;
  const std::string& error() const;

  // The picture size a PNG header states; false when the bytes do not start
  // with a PNG signature and an image header.
  static bool ReadPngSize(const uint8_t* data, size_t size, int& width, int& height);
  // Reads and decodes on the calling thread (what the worker runs).
  static std::shared_ptr<Texture> Load(const std::string& path, const TextureRequestLimits& limits, std::string& error);

 private:
  struct Shared;
  TextureRequest(std::string path, TextureRequestLimits limits);
  void TakeOver() const;
  std::string path_;
  TextureRequestLimits limits_;
  std::shared_ptr<Shared> shared_;
  bool sent_ = false;
  mutable bool handedOver_ = false;
  mutable std::shared_ptr<Texture> texture_;
  mutable std::string error_;
};

}  // namespace eng
