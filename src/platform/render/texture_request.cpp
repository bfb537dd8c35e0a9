/*
 * Loads a PNG on a worker thread and lets the requester poll for the result. SendWebRequest
 * submits one job, which runs Load and writes the texture or error into a block owned jointly by
 * the job and the request. Once the done flag is seen, the first call of texture() or error()
 * copies the outcome into the request. Load checks the file size, then the header, and only then
 * decodes, so oversized pictures are refused cheaply.
 */
#include "platform/render/texture_request.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/job_system.h"
#include "platform/render/texture.h"

namespace eng {

struct TextureRequest::Shared {
  std::atomic<bool> done{false};
  // Written by the worker before `done` is set, read after: no lock needed.
  std::shared_ptr<Texture> texture;
  std::string error;
};

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  // The most significant byte comes first: 00 00 02 00 gives 512. Widening before the shift keeps
  // a high top byte out of the sign bit of an int.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

bool TextureRequest::ReadPngSize(const uint8_t* data, size_t size, int& width, int& height) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the first chunk, which must be the 13-byte image header.
  if (!data || size < 8 + 8 + 13) return false;
  if (std::memcmp(data, kSignature, 8) != 0) return false;
  if (BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  // Both values have to fit an int. The outputs are written only after this last check, so a
  // failed call leaves them unchanged.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::shared_ptr<Texture> TextureRequest::Load(const std::string& path, const TextureRequestLimits& limits,
                                              std::string& error) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(std::filesystem::u8path(path), ec);
  if (ec) {
    error = path + ": cannot be read (" + ec.message() + ")";
    return nullptr;
  }
  if (bytes > limits.maxBytes) {
    error = path + ": the file is " + std::to_string(bytes / (1024 * 1024)) + " MB; pictures may be at most " +
            std::to_string(limits.maxBytes / (1024 * 1024)) + " MB";
    return nullptr;
  }
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  // The size has already passed limits.maxBytes, which bounds this allocation.
  std::vector<uint8_t> data(static_cast<size_t>(bytes));
  // Reading fewer bytes than file_size reported, as when the file shrinks in between, counts as a
  // failure.
  if (!in || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    error = path + ": cannot be read";
    return nullptr;
  }
  int w = 0, h = 0;
  if (!ReadPngSize(data.data(), data.size(), w, h)) {
    error = path + ": not a PNG picture";
    return nullptr;
  }
  if (w > limits.maxWidth || h > limits.maxHeight) {
    error = path + ": the picture is " + std::to_string(w) + " x " + std::to_string(h) + "; pictures may be at most " +
            std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight);
    return nullptr;
  }
  auto texture = Texture::FromMemory(data.data(), data.size(), path);
  // The limits were tested against the header's size, so a decoded picture of another size is
  // refused.
  if (!texture || texture->width() != w || texture->height() != h) {
    error = path + ": the PNG is damaged or cut short and cannot be decoded";
    return nullptr;
  }
  return texture;
}

TextureRequest::TextureRequest(std::string path, TextureRequestLimits limits)
    : path_(std::move(path)), limits_(limits), shared_(std::make_shared<Shared>()) {}

TextureRequest::~TextureRequest() = default;  // a running worker keeps its own share

std::shared_ptr<TextureRequest> TextureRequest::GetTexture(std::string path, TextureRequestLimits limits) {
  return std::shared_ptr<TextureRequest>(new TextureRequest(std::move(path), limits));
}

std::shared_ptr<AsyncRequest> TextureRequest::SendWebRequest() {
  // A repeated call starts no second job and returns the same request.
  if (!sent_) {
    sent_ = true;
    auto shared = shared_;
    // The job holds its own share: the request may be dropped (its scene
    // unloaded) while the file is still being decoded.
    JobSystem::Submit([shared, path = path_, limits = limits_] {
      std::string error;
      shared->texture = Load(path, limits, error);
      shared->error = error;
      // The flag must be stored last: its release pairs with the acquire in isDone, so a reader
      // that sees true also sees the texture and error.
      shared->done.store(true, std::memory_order_release);
    });
  }
  // This needs the object to be owned by a shared_ptr already, as GetTexture arranges.
  return shared_from_this();
}

bool TextureRequest::isDone() const { return shared_->done.load(std::memory_order_acquire); }

void TextureRequest::TakeOver() const {
  // Until the worker finishes, nothing is copied and the accessors return the members as they
  // stand. Copying just once keeps the reference returned by error() from changing after the
  // hand-over.
  if (handedOver_ || !isDone()) return;
  handedOver_ = true;
  texture_ = shared_->texture;
  error_ = shared_->error;
}

std::shared_ptr<Texture> TextureRequest::texture() const {
  TakeOver();
  return texture_;
}

const std::string& TextureRequest::error() const {
  TakeOver();
  return error_;
}

}  // namespace eng
