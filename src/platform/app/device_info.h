#pragma once
// The device's unique identifier: the machine id the system keeps
// (/etc/machine-id), or, where there is none, a random one made once and
// kept in the data folder. It stays the same across runs of the game.

#include <string>

namespace eng {

class DeviceInfo {
 public:
  static std::string deviceUniqueIdentifier();
};

}  // namespace eng
