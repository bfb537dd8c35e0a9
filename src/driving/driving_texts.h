#pragma once
// The driving panel's own texts: each a localisation key with the English
// text shown when the tables are not loaded (tests, a missing key). The
// read-outs the panel writes in code ("Speed Limit : ", the weight shift,
// the speedometer's unit) stay as they are in every language.

namespace game::driving_texts {

struct Label {
  const char* key;
  const char* english;
};

inline constexpr Label kPaused{"DRIVE_PAUSED", "PAUSED"};
inline constexpr Label kResume{"DRIVE_RESUME", "RESUME"};
inline constexpr Label kGarage{"DRIVE_GARAGE", "GARAGE"};
inline constexpr Label kControls{"DRIVE_CONTROLS", "CONTROLS"};
inline constexpr Label kWheel{"DRIVE_WHEEL", "WHEEL"};
inline constexpr Label kButtons{"DRIVE_BUTTONS", "BUTTONS"};
inline constexpr Label kTilt{"DRIVE_TILT", "TILT"};
inline constexpr Label kJoystick{"DRIVE_JOYSTICK", "JOYSTICK"};
inline constexpr Label kWheelSize{"DRIVE_WHEEL_SIZE", "WHEEL SIZE"};
inline constexpr Label kMusic{"DRIVE_MUSIC", "MUSIC"};
inline constexpr Label kSound{"DRIVE_SOUND", "SOUND"};
inline constexpr Label kGearbox{"DRIVE_GEARBOX", "GEARBOX"};
inline constexpr Label kAuto{"DRIVE_AUTO", "AUTO"};
inline constexpr Label kSemi{"DRIVE_SEMI", "SEMI"};
inline constexpr Label kManual{"DRIVE_MANUAL", "MANUAL"};
inline constexpr Label kDrive{"DRIVE_DRIVE", "DRIVE"};
inline constexpr Label kThrottle{"DRIVE_THROTTLE", "THROTTLE"};
inline constexpr Label kPedal{"DRIVE_PEDAL", "PEDAL"};
inline constexpr Label kGradual{"DRIVE_GRADUAL", "GRADUAL"};
inline constexpr Label kAssists{"DRIVE_ASSISTS", "ASSISTS"};
inline constexpr Label kSteerAssist{"DRIVE_STEER_ASSIST", "STEER"};
inline constexpr Label kModify{"DRIVE_MODIFY", "MODIFY"};
inline constexpr Label kCameraDistance{"DRIVE_CAMERA_DISTANCE", "CAMERA DISTANCE"};
inline constexpr Label kCameraHeight{"DRIVE_CAMERA_HEIGHT", "CAMERA HEIGHT"};
inline constexpr Label kFollow{"DRIVE_FOLLOW", "FOLLOW THE TRACTOR"};
inline constexpr Label kRange{"DRIVE_RANGE", "RANGE   HIGH  /  LOW"};
inline constexpr Label kStart{"DRIVE_START", "START"};
inline constexpr Label kTiltNote{
    "DRIVE_TILT_NOTE", "TILT TO STEER\n<size=72%>on a desktop: \u2190 \u2192 keys\nor a gamepad's stick</size>"};
inline constexpr Label kKeys{"DRIVE_KEYS",
                             "<b>KEYBOARD</b>   Enter engine   W / S drive, brake   A / D steer   Space handbrake\n"
                             "H horn   L lights   Q / E indicators   C camera   P pause   1 2 3 gearbox"};

}  // namespace game::driving_texts
