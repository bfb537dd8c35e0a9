// The automation script: its line format, playing it through real input,
// and the clear failures (bad lines before the game starts, missing widgets
// with a non-zero exit).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "../ui/ui_test_helpers.h"
#include "platform/app/app.h"
#include "platform/app/script_player.h"
#include "platform/input/input.h"
#include "platform/ui/input_field.h"

namespace {
using namespace ui_test;
using eng::ParseScript;
using eng::ScriptCommand;

TEST(ScriptFormat, ParsesEveryCommandWithTargetsThatHaveSpaces) {
  std::string error;
  auto s = ParseScript(
      "# a comment\n"
      "\n"
      "tap PLAY\n"
      "tap ट्रैक्टर खरीदें\n"
      "tap \"GarageHome/Play Button\"\n"
      "hold Throttle Pedal 2.5\n"
      "drag MusicSlider -200 0\n"
      "key Escape\n"
      "type Ramesh Kumar\n"
      "wait 1.5\n"
      "frames 10\n"
      "screenshot /tmp/x.png\n"
      "dump-ui\n"
      "quit\n",
      "demo.txt", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 12u);
  const auto& c = s->commands;
  EXPECT_EQ(c[1].target, "ट्रैक्टर खरीदें");
  // The quotes only group the words and are not part of the target.
  EXPECT_EQ(c[2].target, "GarageHome/Play Button");
  EXPECT_EQ(c[3].verb, ScriptCommand::Verb::Hold);
  // The target may hold spaces because the number is taken from the end of the line: "Throttle
  // Pedal 2.5" splits into "Throttle Pedal" and 2.5.
  EXPECT_EQ(c[3].target, "Throttle Pedal");
  EXPECT_FLOAT_EQ(c[3].seconds, 2.5f);
  EXPECT_EQ(c[4].delta, vec2(-200, 0));
  EXPECT_EQ(c[4].line, 7);
  EXPECT_EQ(c[6].target, "Ramesh Kumar");
  EXPECT_EQ(c[8].frames, 10);
}

TEST(ScriptFormat, BadLinesAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tap PLAY\njump PLAY\n", "s.txt:2: unknown command 'jump'"},
      {"hold Pedal\n", "s.txt:1: hold needs a widget and a number of seconds"},
      {"drag Slider 10\n", "s.txt:1: drag needs a widget and a distance"},
      {"key Hyper\n", "s.txt:1: unknown key 'Hyper'"},
      {"wait soon\n", "s.txt:1: wait needs a number of seconds"},
      {"frames 1.5\n", "s.txt:1: frames needs a whole number"},
      {"\n\nscreenshot\n", "s.txt:3: screenshot needs a file name"},
      {"tap\n", "s.txt:1: tap needs a widget"},
      {"hold-key W\n", "s.txt:1: hold-key needs keys and a number of seconds"},
      {"hold-key W Hyper 2\n", "s.txt:1: unknown key 'Hyper'"},
      {"move Wheel 10\n", "s.txt:1: move needs a pressed widget and a distance"},
      {"release\n", "s.txt:1: release needs a widget"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "s.txt", error)) << c.text;
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test; the error may go on after the expected text.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
  }
}

// A UI world with one button that counts its taps and one text field. The base class is built
// first, so the canvas already exists when the field is added to it. The button's callback keeps a
// pointer to this object, so a world must stay where it was made.
struct ScriptWorld : UiWorld {
  int plays = 0, holds = 0;
  b::Node field = b::InputField(canvas, "NameField").At(b::Anchor::Top, {0, -100}).Size(500, 90);
  ScriptWorld() {
    b::Button(canvas, "PlayButton", "PLAY").At(b::Anchor::Center).Size(400, 120).OnClick([this] { ++plays; });
    // The quit request and exit code belong to the whole process, so a value left by an earlier
    // test would be read as this one's result.
    eng::Application::ResetQuit();
  }
  // The parsed commands move into a player that runs as a system of the fixture's runtime, so the
  // script advances only while the test steps frames.
  eng::ScriptPlayer* Play(const std::string& text) {
    std::string error;
    auto s = ParseScript(text, "test.txt", error);
    EXPECT_TRUE(s) << error;
    return fixture.runtime().AddSystem<eng::ScriptPlayer>(std::move(*s), nullptr);
  }
  // The limit stops a stuck script from hanging the tests: 2000 frames are about 33 seconds at 60
  // frames a second. Running out of frames reports nothing here, so callers check the outcome
  // themselves.
  void RunUntilDone(eng::ScriptPlayer* p, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !p->finished(); ++i) Step();
  }
};

TEST(ScriptPlayer, TapsByTextOrPathAndTypesIntoTheFocusedField) {
  ScriptWorld w;
  // The order matters: the tap on NameField gives it the focus that type and key need. "Ram" less
  // one Backspace leaves "Ra".
  auto* p = w.Play(
      "tap PLAY\ntap TestCanvas/PlayButton\ntap play\ntap NameField\ntype Ram\nkey Backspace\nkey Return\nquit\n");
  w.RunUntilDone(p);
  EXPECT_FALSE(p->failed()) << p->failure();
  EXPECT_EQ(w.plays, 3) << "by text, by path, by text ignoring case";
  EXPECT_EQ(w.field.Get<eng::ui::InputField>()->text(), "Ra");
  EXPECT_TRUE(eng::Application::quitRequested());
  EXPECT_EQ(eng::Application::exitCode(), 0);
}

TEST(ScriptPlayer, HoldKeepsTheFingerDownForItsTime) {
  ScriptWorld w;
  PointerRecorder* pedal = Pad(w.canvas, "Pedal", b::Anchor::BottomRight, {-40, 40}, {200, 300});
  auto* p = w.Play("hold Pedal 1\n");
  int heldFrames = 0;
  // Steps by hand instead of calling RunUntilDone, because the held state has to be sampled on
  // each frame.
  for (int i = 0; i < 200 && !p->finished(); ++i) {
    w.Step();
    heldFrames += pedal->held;
  }
  EXPECT_EQ(pedal->downs, 1);
  EXPECT_EQ(pedal->ups, 1);
  // The few frames of slack cover the ones on which the finger goes down and comes up.
  EXPECT_NEAR(heldFrames, 60, 3) << "one second at 60 frames a second";
}

// Key holds as a player drives: the throttle stays down through a turn
// taken on the next line, and every key is up once the holds end.
TEST(ScriptPlayer, HoldKeyKeepsKeysDownAndCarriesThemAcrossLines) {
  ScriptWorld w;
  // W is held for 1 s and then 0.5 s, so 60 + 30 = 90 frames in one press. D shares only the
  // second line, 30 frames, and S has 0.25 s, 15 frames. The closing wait adds about six frames in
  // which the keys can be seen to be up.
  auto* p = w.Play("hold-key W 1\nhold-key W D 0.5\nhold-key S 0.25\nwait 0.1\n");
  struct Frame {
    bool w, d, s, wDown, wUp;
  };
  std::vector<Frame> frames;
  for (int i = 0; i < 400 && !p->finished(); ++i) {
    w.Step();
    using K = eng::KeyCode;
    // Down and up are true only on the frame of the change, so they are recorded after each step
    // and counted later; a W lifted between the first two lines would show as a second press.
    frames.push_back({eng::Input::GetKey(K::W), eng::Input::GetKey(K::D), eng::Input::GetKey(K::S),
                      eng::Input::GetKeyDown(K::W), eng::Input::GetKeyUp(K::W)});
  }
  ASSERT_FALSE(p->failed()) << p->failure();
  int wHeld = 0, dHeld = 0, sHeld = 0, wDowns = 0, wUps = 0, both = 0, overlapWS = 0;
  for (const Frame& f : frames) {
    wHeld += f.w;
    dHeld += f.d;
    sHeld += f.s;
    wDowns += f.wDown;
    wUps += f.wUp;
    both += f.w && f.d;
    // W is not named on the S line, so it must be up before S goes down; one shared frame would
    // fail the test.
    overlapWS += f.w && f.s;
  }
  EXPECT_EQ(wDowns, 1) << "W is pressed once and kept down across the first two lines";
  EXPECT_EQ(wUps, 1);
  EXPECT_NEAR(wHeld, 90, 3) << "1.5 s at 60 frames a second";
  EXPECT_NEAR(dHeld, 30, 3);
  EXPECT_NEAR(both, 30, 3) << "several keys at once";
  EXPECT_NEAR(sHeld, 15, 3);
  EXPECT_EQ(overlapWS, 0) << "W is lifted before a line that does not hold it";
  EXPECT_FALSE(frames.back().w || frames.back().d || frames.back().s) << "nothing stays held after the script";
}

TEST(ScriptPlayer, PressedFingersStayDownTogetherWhileAnotherMoves) {
  ScriptWorld w;
  PointerRecorder* pedal = Pad(w.canvas, "Pedal", b::Anchor::BottomRight, {-40, 40}, {200, 300});
  PointerRecorder* wheel = Pad(w.canvas, "Wheel", b::Anchor::BottomLeft, {40, 40}, {300, 300});
  auto* p = w.Play("press Pedal\npress Wheel 0 100\nmove Wheel 120 -60\nrelease Wheel\nrelease Pedal\n");
  bool bothHeld = false;
  // The overlap exists only while the script runs. By the end both fingers are up, so it is noted
  // frame by frame, and a drag must already have arrived for it to count.
  for (int i = 0; i < 200 && !p->finished(); ++i) {
    w.Step();
    bothHeld = bothHeld || (pedal->held && wheel->held && wheel->drags > 0);
  }
  EXPECT_FALSE(p->failed()) << p->failure();
  EXPECT_TRUE(bothHeld) << "the pedal stays pressed while the wheel is turned";
  EXPECT_NE(pedal->lastPointer, wheel->lastPointer) << "two fingers";
  // Script distances are in canvas units while the pointer works in screen pixels, so the expected
  // drag is scaled. Eleven of twelve steps leave 110 of the 120 units across and 55 of the 60
  // down.
  float scale = eng::ui::Canvas::FindRoot(w.canvas.go)->scaleFactor();
  // The move comes in twelve steps; the first is spent reaching the drag threshold.
  EXPECT_NEAR(wheel->dragged.x, 120 * scale * 11 / 12, 0.5f);
  EXPECT_NEAR(wheel->dragged.y, -60 * scale * 11 / 12, 0.5f);
  EXPECT_EQ(pedal->ups, 1);
  EXPECT_EQ(wheel->ups, 1);

  // A move needs a finger put down by an earlier press on the same widget; without one the script
  // fails instead of pressing by itself.
  ScriptWorld bad;
  auto* q = bad.Play("move Nothing 10 0\n");
  bad.RunUntilDone(q);
  EXPECT_TRUE(q->failed());
  EXPECT_NE(q->failure().find("no finger is on 'Nothing'"), std::string::npos) << q->failure();
}

TEST(ScriptPlayer, MissingWidgetFailsClearlyWithExitCodeOne) {
  ScriptWorld w;
  auto* p = w.Play("wait 0.1\ntap LAUNCH ROCKET\ntap PLAY\n");
  w.RunUntilDone(p);
  ASSERT_TRUE(p->failed());
  // The failure names the script line and also lists the widgets on screen with their texts, so a
  // mistyped name can be put right from the log alone.
  EXPECT_NE(p->failure().find("test.txt:2: no widget 'LAUNCH ROCKET' is on screen"), std::string::npos) << p->failure();
  EXPECT_NE(p->failure().find("PlayButton \"PLAY\""), std::string::npos) << "lists what is there: " << p->failure();
  EXPECT_EQ(w.plays, 0) << "nothing after the failing line runs";
  EXPECT_TRUE(eng::Application::quitRequested());
  EXPECT_EQ(eng::Application::exitCode(), 1);
}

TEST(ScriptPlayer, WidgetThatAppearsLateIsWaitedFor) {
  ScriptWorld w;
  b::Node late = b::Button(w.canvas, "LateButton", "LATER").At(b::Anchor::Bottom, {0, 40}).Size(300, 100);
  int taps = 0;
  late.OnClick([&] { ++taps; });
  // Hidden before the script starts, so the tap finds nothing to press at first.
  late.Active(false);
  auto* p = w.Play("tap LATER\n");
  w.Step(90);  // 1.5 s: still waiting, not failed
  EXPECT_FALSE(p->finished());
  late.Active(true);
  // Once the button shows, the waiting tap goes through; exactly one tap proves that the wait did
  // not queue up several.
  w.RunUntilDone(p);
  EXPECT_FALSE(p->failed());
  EXPECT_EQ(taps, 1);
}

// The whole program: a bad line stops it before the game starts; a good
// script drives the widget gallery and quits cleanly.
int RunProgram(const std::string& script, const std::string& out) {
  // The script and the program's data live in a directory of this call. The output path comes from
  // the caller, so the text can still be read after this returns.
  testing_support::TempDir dir;
  std::string path = dir.File("script.txt");
  std::ofstream(path) << script;
  // The paths are quoted for the shell, and both output streams go to one file, so a message is
  // found whichever stream it was written to.
  std::string cmd = std::string("'") + TRACTOR_BINARY + "' --headless --scene 98 --seconds 20 --data-dir '" +
                    dir.path() + "' --script '" + path + "' > '" + out + "' 2>&1";
  int rc = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code. A program ended by a signal gives -1 here,
  // so a crash is not mistaken for the expected exit code 1.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A file that cannot be opened gives an empty string, so the searches in it fail and the test
// reports it.
std::string Slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(ScriptProgram, ExitCodesAndMessages) {
  testing_support::TempDir dir;
  std::string out = dir.File("out.txt");
  EXPECT_EQ(RunProgram("tap PLAY\nfly away\n", out), 1);
  EXPECT_NE(Slurp(out).find("script.txt:2: unknown command 'fly'"), std::string::npos) << Slurp(out);

  EXPECT_EQ(RunProgram("tap NO SUCH BUTTON\n", out), 1);
  EXPECT_NE(Slurp(out).find("no widget 'NO SUCH BUTTON' is on screen"), std::string::npos) << Slurp(out);

  // Each dump records the screen at that moment. The status text changes with the second tap, so
  // one dump at the end would have lost "Tapped PLAY".
  EXPECT_EQ(RunProgram("tap PLAY\ndump-ui\ntap HIGH\ndump-ui\nquit\n", out), 0) << Slurp(out);
  std::string dump = Slurp(out);
  EXPECT_NE(dump.find("Status \"Tapped PLAY\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("Status \"Graphics quality 2\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("HIGHTab [button]"), std::string::npos) << dump;
  EXPECT_NE(dump.find("LockedButton [button, disabled]"), std::string::npos) << dump;
  EXPECT_NE(dump.find("MusicSlider [slider 0.7 in 0..1]"), std::string::npos) << dump;
}

}  // namespace
