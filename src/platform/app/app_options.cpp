/*
 * Turns argv into an AppOptions and builds the matching help text. The parser walks the arguments
 * once from left to right; a repeated option overwrites the earlier value, and the first bad
 * argument stops it with a message in `error`. Flags the engine does not know are looked up among
 * the game's tool flags, and a match hands the rest of the line to that tool. Whether a scene
 * exists is left to RunApp.
 */
#include "platform/app/app_options.h"

#include <charconv>
#include <sstream>

namespace eng {
namespace {

// Succeeds only if the number uses up the whole text: "12x" stops at the x and fails, as do an
// empty string and a value too large for T. from_chars also refuses leading blanks and a plus
// sign, and ignores the locale.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

}  // namespace

std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error,
                                          const std::vector<std::string>& toolFlags) {
  AppOptions o;
  // Takes `i` by reference and moves it onto the value, so the loop does not read that value as an
  // option. The next argument is taken as it is, even if it starts with dashes.
  auto value = [&](int& i, const std::string& flag) -> const char* {
    if (i + 1 >= argc) {
      error = flag + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      o.showHelp = true;
    } else if (a == "--version") {
      o.showVersion = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--uncapped") {
      o.uncapped = true;
    } else if (a == "--data-dir") {
      if (!(v = value(i, a))) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--frames") {
      int n = 0;
      if (!(v = value(i, a))) return std::nullopt;
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames needs a whole number >= 0, got '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seconds" || a == "--at") {
      // Both options share the parsing and differ only in the target. emplace() fills the optional
      // and returns a reference to its float, so both arms of the conditional are floats that can
      // be assigned to.
      float s = 0;
      if (!(v = value(i, a))) return std::nullopt;
      if (!ParseNumber(v, s) || s < 0) {
        error = a + " needs a number of seconds >= 0, got '" + std::string(v) + "'";
        return std::nullopt;
      }
      (a == "--at" ? o.screenshotAt : o.seconds.emplace()) = s;
    } else if (a == "--scene") {
      if (!(v = value(i, a))) return std::nullopt;
      if (!ParseNumber(v, o.scene)) {
        error = "--scene needs a scene number, got '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      // Being unsigned, it makes from_chars reject a minus sign, so "-1" is an error and does not
      // wrap round.
      uint64_t s = 0;
      if (!(v = value(i, a))) return std::nullopt;
      if (!ParseNumber(v, s)) {
        error = "--seed needs a whole number, got '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--screenshot") {
      if (!(v = value(i, a))) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--script") {
      if (!(v = value(i, a))) return std::nullopt;
      o.script = v;
    } else if (a == "--size") {
      if (!(v = value(i, a))) return std::nullopt;
      std::string s = v;
      size_t x = s.find('x');
      // For "1280x720" x is 4, giving "1280" and "720". The npos test must come first, as x + 1
      // would otherwise wrap to 0. "800x600x2" fails because "600x2" is not a number.
      if (x == std::string::npos || !ParseNumber(s.substr(0, x), o.width) || !ParseNumber(s.substr(x + 1), o.height) ||
          o.width < 64 || o.height < 64) {
        error = "--size needs WIDTHxHEIGHT (at least 64x64), got '" + s + "'";
        return std::nullopt;
      }
    } else {
      // Reached only when no engine option matched, so an engine option wins over a tool flag of
      // the same name.
      bool isTool = false;
      for (const auto& t : toolFlags) isTool |= (a == t);
      if (!isTool) {
        error = "unknown option '" + a + "' (see --help)";
        return std::nullopt;
      }
      // The loop below runs `i` to the end and so finishes the outer loop too. Engine options such
      // as --data-dir therefore have to stand before the tool flag.
      o.tool = a;
      // Everything after a tool flag belongs to the tool.
      for (++i; i < argc; ++i) o.toolArgs.emplace_back(argv[i]);
    }
  }
  return o;
}

std::string AppHelpText(const std::vector<std::pair<std::string, std::string>>& toolFlags) {
  std::ostringstream s;
  s << "Usage: tractor [options]\n\n"
       "  --help               show this text\n"
       "  --version            print the version\n"
       "  --data-dir DIR       keep saved data in DIR instead of the default data folder\n"
       "  --headless           run without a window or sound (tests, servers)\n"
       "  --frames N           quit after N frames\n"
       "  --seconds S          quit after S seconds\n"
       "  --scene N            start in scene N (0 menu, 1 loading, 2 driving, 3 Tochan; sandboxes 90+)\n"
       "  --seed N             seed the random numbers\n"
       "  --screenshot FILE    save a PNG of the window ...\n"
       "  --at S               ... S seconds after start (default 1)\n"
       "  --script FILE        play an automation script\n"
       "  --size WxH           window size (default 1280x720)\n"
       "  --fullscreen         start in full screen\n"
       "  --uncapped           no vsync and no frame-rate target, to measure headroom above 60 fps\n";
  if (!toolFlags.empty()) s << "\nTools (run instead of the game):\n";
  for (const auto& [flag, what] : toolFlags) {
    s << "  " << flag;
    // Pads the flag to 19 characters so descriptions line up with the text above:
    // "--check-content" has 15 and gets 4 blanks. A longer flag gets no padding, just the two
    // blanks that follow.
    for (size_t i = flag.size(); i < 19; ++i) s << ' ';
    s << "  " << what << "\n";
  }
  return s.str();
}

}  // namespace eng
