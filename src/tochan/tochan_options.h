#pragma once
// The Tochan choices the garage offers and the arena carries out, in one
// place so their orders cannot drift apart: the garage stores the option's
// index and the arena uses it as the index into its own lists.

#include <array>

namespace game::tochan_options {

// Difficulty 0 easy, 1 medium, 2 hard.
inline constexpr std::array<const char*, 3> kDifficulties = {"EASY", "MEDIUM", "HARD"};
// The hooks between the tractors, in the arena's `chains` order.
inline constexpr std::array<const char*, 3> kHooks = {"STEEL CHAIN", "COIR ROPE", "TOW BAR"};
// The times of day, in the arena's `weathers` order.
inline constexpr std::array<const char*, 3> kTimesOfDay = {"DAY", "EVENING", "NIGHT"};
// The opponent list's first entry; tractor names follow it.
inline constexpr const char* kRandomOpponent = "RANDOM";

}  // namespace game::tochan_options
