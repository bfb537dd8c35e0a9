/*
 * Copies text by decoding and re-encoding one code point at a time; Utf8Next moves pos, which ends
 * the loop.
 */
#include "platform/text/devanagari_corrector.h"

#include "platform/text/utf8.h"

namespace eng {

std::string DevanagariCorrector::Correct(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) Utf8Append(out, Utf8Next(text, pos));
  return out;
}

}  // namespace eng
