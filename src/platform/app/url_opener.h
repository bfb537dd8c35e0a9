#pragma once
// Opens an address with the system's handler (xdg-open on the desktop),
// like a phone opens a store page or a browser. Only web, store and
// Instagram addresses are opened; anything else is refused with a log
// line. The handler runs without a shell, with the address as its one
// argument, so nothing in an address can become a command.

#include <functional>
#include <string>

namespace eng {

class UrlOpener {
 public:
  // Returns true when the address was handed to the system's handler.
  static bool Open(const std::string& url);
  // Whether an address may be opened; `why` gets the reason when not.
  static bool IsAllowed(const std::string& url, std::string* why = nullptr);

  // Replaces what opens an allowed address (tests record the addresses);
  // an empty handler puts the system's back. Returns the previous one.
  using Handler = std::function<bool(const std::string& url)>;
  static Handler SetHandler(Handler handler);
};

}  // namespace eng
