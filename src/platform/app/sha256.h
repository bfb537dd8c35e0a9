#pragma once
// SHA-256 of a byte string, as lowercase hex. Used where an identifier must
// be recognisable in logs without being readable (the device id).

#include <string>
#include <string_view>

namespace eng {

std::string Sha256Hex(std::string_view data);

}  // namespace eng
