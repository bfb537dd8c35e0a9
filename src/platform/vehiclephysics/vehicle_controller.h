#pragma once
// A tractor's driving brain on its root object (next to its Rigidbody):
// engine, gearbox and drive layout turn the inputs into per-wheel torque
// every physics step; steering with Ackermann geometry; ABS, ESP, traction
// control and a steering helper; a top-speed governor; lights, indicators,
// engine and horn sounds; the wheelie pose with its energy gauge; and the
// trolley hitch. Inputs arrive through VehicleInputs (see vehicle_input.h)
// or, for a script that drives it, by writing `gasInput` and friends.
//
// Set-up (Awake) finds the four wheels and their models when they are not
// assigned, creates the sounds and finally runs InitWheelie. Settings may
// be changed at any time; they are read every step.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/vehiclephysics/vehicle_drivetrain.h"
#include "platform/vehiclephysics/vehicle_engine.h"
#include "platform/vehiclephysics/vehicle_gearbox.h"

namespace eng {

class AudioClip;
class AudioMixer;
class AudioSource;
class GameObject;
class Rigidbody;
class Trailer;
class Transform;
class VehicleWheel;
struct VehicleInputs;

enum class IndicatorsOn { Off = 0, Right = 1, Left = 2, All = 3 };

struct SteeringSettings {
  float steerAngle = 38.f;                  // degrees of the inner front wheel at full lock, standing still
  float highspeedsteerAngle = 16.f;         // degrees at full lock at and above the speed below
  float highspeedsteerAngleAtspeed = 40.f;  // km/h
  float steeringSpeed = 2.5f;               // full-lock travels per second of the steering
  bool ackermann = true;                    // the inner wheel turns more, so all four roll round one centre
};

struct AssistSettings {
  float absSlip = 0.2f;                 // ABS releases a wheel slipping backwards past this slip ratio
  float tcsSlip = 0.25f;                // TCS trims a wheel spinning past this slip ratio
  float espThreshold = 0.12f;           // rad/s of yaw error before ESP brakes a wheel
  float espStrength = 0.5f;             // share of the brake torque ESP may use
  float steeringHelperStrength = 0.1f;  // yaw-rate excess removed per step by the steering helper
  float governorBand = 2.f;             // km/h below the top speed where the throttle fades out
};

class VehicleController final : public Component {
 public:
  VehicleController();
  ~VehicleController() override;

  // --- parts (found in Awake when left empty) ---
  Ref<VehicleWheel> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider;
  Ref<Transform> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform;
  Ref<GameObject> chassis;            // the body model (child "Chassis" by default)
  Ref<Transform> COM;                 // centre-of-mass point (child "COM"); its local position is the body's
  Ref<Transform> trailerAttachPoint;  // hitch (child "TrailerAttachPoint")

  // --- settings ---
  EngineSettings engine;
  GearboxSettings gearbox;
  SteeringSettings steering;
  AssistSettings assists;
  float maxspeed = 40.f;            // km/h, the current top speed (the governor's)
  float orgMaxSpeed = 0;            // km/h, the top speed it was built with; latched on the first frame
  float brakeTorque = 6000.f;       // N m per wheel at full brake
  float handbrakeTorque = 12000.f;  // N m per handbrake wheel
  WheelType wheelType = WheelType::RWD;
  float biasedWheelTorque = 60.f;  // percent of the torque to the rear in the biased layout
  bool ABS = true, ESP = false, TCS = true, steeringHelper = true;
  bool runEngineAtAwake = true;
  bool semiAutomaticGear = false;  // gears change only by GearShiftUp / GearShiftDown / ChangeGear

  // --- inputs (see vehicle_input.h for the one path drivers use) ---
  float gasInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0;
  bool canControl = true;           // drivers may write the inputs
  bool externalController = false;  // something else drives it; the on-screen buttons leave it alone
  bool leftWheelOnly = false, rightWheelOnly = false;

  // --- state ---
  float speed = 0;  // km/h, always >= 0
  float engineRPM = 0;
  bool engineRunning = false;
  int currentGear = 0;  // 0-based forward gear
  int direction = 1;    // 1 forward, -1 reverse
  bool NGear = false;   // neutral
  bool changingGear = false;
  bool isSleeping = false;  // the body sleeps; clear it to wake the tractor
  bool lowBeamHeadLightsOn = false, highBeamHeadLightsOn = false;
  IndicatorsOn indicatorsOn = IndicatorsOn::Off;
  float indicatorTimer = 0;  // seconds, advanced every frame; lights reset it (1 s blink cycle)
  float steerAngle = 0;      // degrees, the steering's current angle at the wheels

  // --- sounds ---
  std::shared_ptr<AudioMixer> audioMixer;
  std::shared_ptr<AudioClip> engineClipHigh, engineClipIdle, hornClip;
  Ref<AudioSource> engineSoundHigh, engineSoundHighOff, engineSoundIdle, hornAudioS;
  float minEngineSoundPitch = 0.75f, maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f, maxEngineSoundVolume = 0.85f;
  float idleEngineSoundVolume = 0.85f;

  // --- wheelie ---
  bool isWheelieCoolingDown = false;
  float wheelieTimer = 1.f;        // energy gauge, 1 = full
  float wheelieMaxDuration = 5.f;  // seconds to drain (and to refill) the gauge
  bool isWheeliePressed = false;
  float wheelieMultiplier = 0;    // 0..1 of the full lift
  float wheelieStartSpeed = 1.f;  // per second
  float wheelieStopSpeed = 2.f;   // per second
  float rotAngle = 0;             // degrees of the pivot, negative lifts the front
  Ref<Transform> chassisTrans, wheelieChassisPivotTrans, wheelFLOffset, wheelFROffset;

  // --- trolley ---
  Ref<Trailer> attachedTrailer;
  // Hitches a trolley (runs its set-up first if it has not run yet).
  void AttachTrailer(Trailer* trailer);

  // --- operations ---
  Rigidbody* rigid() const;
  void StartEngine();
  void KillEngine();
  void KillOrStartEngine();
  void GearShiftUp();
  void GearShiftDown();
  // The timed gear change: no drive for the shifting delay, then gear
  // `gear` (0-based), or reverse for -1.
  Routine ChangeGear(int gear);
  void StartGearChange(int gear);

  void InitWheelie();
  void OnUpdateWheelie();
  void StartWheelie() { isWheeliePressed = true; }
  void StopWheelie() { isWheeliePressed = false; }
  void Wheelie();
  void Wheelie(float angle);

  void Horn();
  void ChangeEngineHighClip(std::shared_ptr<AudioClip> clip);
  void ChangeEngineIdleClip(std::shared_ptr<AudioClip> clip);
  void ChangeHornClip(std::shared_ptr<AudioClip> clip);

  // Sound creation: the mixer, the horn source first, then the engine loops.
  void CreateAudios();

  // Wheels in the order front left, front right, rear left, rear right
  // (missing ones skipped).
  std::vector<VehicleWheel*> AllWheels() const;
  VehicleWheel* Wheel(WheelCorner corner) const;
  // Engine torque reaching the wheels this step (N m, negative in reverse),
  // before it is split between them.
  float engineWheelTorque() const { return engineWheelTorque_; }
  // Brake torque per wheel this step from the pedal, the governor and the
  // automatic reverse (N m).
  float brakeCommand() const { return brakeCommand_; }
  float espBrake(WheelCorner c) const { return espBrake_[static_cast<int>(c)]; }
  float throttle() const { return throttle_; }  // effective throttle this step, 0..1

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnDestroy() override;

 private:
  void FindParts();
  void Drive(float dt);
  void UpdateSteering(float dt);
  void UpdateAssists(float dt);
  void UpdateEngineSounds();
  void UpdateIndicators(float dt);

  Engine engineState_;
  float engineWheelTorque_ = 0;
  float brakeCommand_ = 0;
  float throttle_ = 0;
  float espBrake_[4] = {0, 0, 0, 0};
  RoutineHandle gearRoutine_;
  Ref<Rigidbody> rigid_;
  float wheelbase_ = 2.5f, frontTrack_ = 1.6f;
  bool sleepSeen_ = false;
  int levelPosesLeft_ = 0;  // level poses still due after a wheelie came down
};

}  // namespace eng
