/*
 * Opens a web or app address outside the game after checking its form. `Open` refuses whatever
 * `IsAllowed` rejects, then passes the address to the handler set through `SetHandler`, or to the
 * desktop's xdg-open if there is none. The handler is shared state, read and replaced under
 * `gMutex`.
 */
#include "platform/app/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/app/app.h"
#include "platform/core/log.h"

// Handed to the new process so that it inherits the game's environment.
extern char** environ;

namespace eng {
namespace {

// Lower case, as `IsAllowed` lowers the scheme before comparing.
constexpr const char* kSchemes[] = {"http", "https", "market", "instagram"};
constexpr size_t kMaxLength = 2048;

// The desktop's handler: xdg-open, started directly (no shell) with the
// address as a single argument. A small thread waits for it so it leaves
// no zombie, and logs when it could not open the address.
bool SystemOpen(const std::string& url) {
  if (Application::isHeadless()) {
    Log::Info("url: not opened in a run without a window: " + url);
    return false;
  }
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Searches PATH for the program and returns the error number itself, so `errno` is not
  // consulted.
  const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    Log::Error("url: could not start xdg-open (" + std::string(std::strerror(err)) + ") for " + url);
    return false;
  }
  // Captures copies, since the detached thread outlives this call.
  std::thread([pid, url] {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      Log::Error("url: xdg-open could not open " + url);
  }).detach();
  // True means that xdg-open started; a later failure shows only in the log.
  return true;
}

// For the log: control characters shown as '?', long addresses cut.
std::string Printable(const std::string& url) {
  std::string out = url.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return url.size() > 200 ? out + "..." : out;
}

std::mutex gMutex;
UrlOpener::Handler gHandler;

}  // namespace

// `why` may be null, and is written only on refusal.
bool UrlOpener::IsAllowed(const std::string& url, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (url.empty()) return refuse("the address is empty");
  if (url.size() > kMaxLength) return refuse("the address is too long");
  // Unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return refuse("the address holds a blank or a control character");
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return refuse("the address has no scheme");
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (std::none_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* s) { return scheme == s; }))
    return refuse("only http, https, market and instagram addresses are opened");
  if (url.compare(colon, 3, "://") != 0) return refuse("the address is not of the form scheme://...");
  if (url.size() == colon + 3) return refuse("the address has nothing after its scheme");
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  std::string why;
  if (!IsAllowed(url, &why)) {
    Log::Error("url: refused to open '" + Printable(url) + "': " + why);
    return false;
  }
  Handler handler;
  {
    std::lock_guard lock(gMutex);
    // Copied so that the call happens outside the lock; a handler may then call `SetHandler`
    // without deadlock.
    handler = gHandler;
  }
  Log::Info("url: opening " + url);
  return handler ? handler(url) : SystemOpen(url);
}

// Returns the old handler so that the caller can put it back. An empty one brings back xdg-open.
UrlOpener::Handler UrlOpener::SetHandler(Handler handler) {
  std::lock_guard lock(gMutex);
  Handler previous = std::move(gHandler);
  gHandler = std::move(handler);
  return previous;
}

}  // namespace eng
