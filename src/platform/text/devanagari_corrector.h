#pragma once
// The Devanagari text corrector. Renderers without complex-script shaping
// need Hindi rewritten (vowel signs moved before their consonant, conjuncts
// replaced by presentation forms); ours shapes Devanagari with HarfBuzz, and
// such a rewrite would break shaped text. So Correct() only makes a string
// safe to draw: malformed UTF-8 becomes U+FFFD, and everything else - the
// logical order HarfBuzz expects - is returned exactly as it came.

#include <string>
#include <string_view>

namespace eng {

class DevanagariCorrector {
 public:
  static std::string Correct(std::string_view text);
};

}  // namespace eng
