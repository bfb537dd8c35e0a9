// The rules game code relies on: value events fire only on a real change,
// drop-downs clamp and clear silently, radio toggles keep one on, text
// fields take typing through Input, action lists survive rewiring.

#include <gtest/gtest.h>

#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"
#include "ui_test_helpers.h"

namespace {
using namespace ui_test;
using eng::ui::Dropdown;
using eng::ui::Slider;

TEST(SliderRules, ValueEventFiresOnlyOnChange) {
  UiWorld w;
  Slider* s = b::Slider(w.canvas, "S", 0, 10, 0).Get<Slider>();
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->SetValue(3);
  s->SetValue(3);   // same value: silent
  s->SetValue(25);  // clamped to 10
  s->SetValue(12);  // clamped to 10 again: no change, silent
  // Moves the value from 10 to 5 without an event. The next call is then compared with this silent
  // value, which is why 5 never shows up in the list.
  s->SetValueWithoutNotify(5);
  s->SetValue(5);   // already 5
  s->SetValue(-4);  // clamped to 0
  EXPECT_EQ(seen, (std::vector<float>{3, 10, 0}));
  EXPECT_FLOAT_EQ(s->value(), 0);
}

TEST(SliderRules, WholeNumbersRoundAndRangeChangesReclamp) {
  UiWorld w;
  // The last argument turns on whole numbers. Rounding comes before the comparison with the
  // current value, so 41.4 and 41.2 are the same 41 and give one event.
  Slider* s = b::Slider(w.canvas, "S", 0, 100, 0, true).Get<Slider>();
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->SetValue(41.4f);
  s->SetValue(41.2f);  // rounds to 41 again: silent
  s->SetValue(41.6f);
  EXPECT_EQ(seen, (std::vector<float>{41, 42}));
  s->SetMaxValue(30);  // the value moves into the new range, and says so
  EXPECT_FLOAT_EQ(s->value(), 30);
  EXPECT_EQ(seen.back(), 30);
  // The limits are now 40 and 30, so the value has to lie between 30 and 40; the test leaves open
  // where.
  s->SetMinValue(40);  // min above the old max: the range is read low to high
  EXPECT_GE(s->value(), 30);
  EXPECT_LE(s->value(), 40);
  // Comparisons with a NaN are false, so clamping may not catch it. The test does not say which
  // value results.
  EXPECT_NO_FATAL_FAILURE(s->SetValue(std::nanf("")));
}

TEST(SliderRules, DraggingTheHandleSetsTheValueFromThePointer) {
  UiWorld w;
  b::Node n = b::Slider(w.canvas, "S", 0, 1, 0).At(b::Anchor::Center).Size(600, 44);
  Slider* s = n.Get<Slider>();
  int events = 0;
  s->onValueChanged.AddListener([&](float) { ++events; });
  w.Step();
  // The handle's parent is the track it travels along, so a pointer at x stands for (x - area.x) /
  // area.width of the range.
  eng::Rect area = s->handleRect->parentRect()->screenRect();
  float y = area.y + area.height / 2;
  w.Down({area.x + area.width * 0.25f, y});  // a tap on the track jumps there
  EXPECT_NEAR(s->value(), 0.25f, 0.02f);
  w.Move({area.x + area.width * 0.8f, y});
  EXPECT_NEAR(s->value(), 0.8f, 0.02f);
  w.Move({area.xMax() + 300, y});  // past the end: clamped
  EXPECT_FLOAT_EQ(s->value(), 1.f);
  w.Up({area.xMax() + 300, y});
  // One event each for the press, the move and the clamped move; lifting the finger at the same
  // place adds none.
  EXPECT_EQ(events, 3);
  // The handle sits at the value.
  w.Step();
  eng::Rect handle = s->handleRect->screenRect();
  EXPECT_NEAR(handle.x + handle.width / 2, area.xMax(), 1.5f);
}

TEST(SliderRules, NonInteractableSliderIgnoresDrags) {
  UiWorld w;
  b::Node n = b::Slider(w.canvas, "S", 0, 1, 0.5f).At(b::Anchor::Center).Size(600, 44).Interactable(false);
  w.Step();
  eng::Rect r = n.rect->screenRect();
  // Five pixels from the left end would pull an active slider from 0.5 to almost 0.
  w.Down({r.x + 5, r.y + r.height / 2});
  w.Move({r.x + 50, r.y + r.height / 2});
  w.Up({r.x + 50, r.y + r.height / 2});
  EXPECT_FLOAT_EQ(n.Get<Slider>()->value(), 0.5f);
}

TEST(ScrollbarRules, StepsSnapAndEventsFireOnlyOnChange) {
  UiWorld w;
  auto* bar = b::Scrollbar(w.canvas, "Gear", false).Get<eng::ui::Scrollbar>();
  // Three steps mean the stops 0, 0.5 and 1, and a value goes to the nearest: 0.3 * 2 = 0.6 rounds
  // to 1, and 1 / 2 = 0.5.
  bar->SetNumberOfSteps(3);
  std::vector<float> seen;
  bar->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  bar->SetValue(0.3f);  // -> 0.5
  bar->SetValue(0.6f);  // -> 0.5 again
  bar->SetValue(0.9f);  // -> 1
  bar->SetValue(7);     // clamped 1
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.f}));
}

// The members depend on their order: node needs the base's canvas, and d needs node. The listener
// holds this, so the world has to stay where it was built.
struct DropdownWorld : UiWorld {
  b::Node node = b::Dropdown(canvas, "Difficulty", {"EASY", "MEDIUM", "HARD"}).At(b::Anchor::Center).Size(400, 90);
  Dropdown* d = node.Get<Dropdown>();
  std::vector<int> seen;
  DropdownWorld() {
    d->onValueChanged.AddListener([this](int v) { seen.push_back(v); });
    Step();
  }
};

TEST(DropdownRules, ValueClampsAndFiresOnlyOnChange) {
  DropdownWorld w;
  w.d->SetValue(0);  // already 0
  w.d->SetValue(2);
  w.d->SetValue(9);   // clamped to 2: no change
  w.d->SetValue(-3);  // clamped to 0
  w.d->SetValueWithoutNotify(1);
  EXPECT_EQ(w.seen, (std::vector<int>{2, 0}));
  EXPECT_EQ(w.d->value(), 1);
  // The caption follows a silent change as well; only the event is left out.
  EXPECT_EQ(w.d->captionText->text, "MEDIUM");
}

// The garage refills the opponent list: remove all, add "RANDOM" and the names.
TEST(DropdownRules, ClearAndAddOptionsResetSilentlyAndShowTheCaption) {
  DropdownWorld w;
  w.d->SetValue(2);
  // Forgets the event from choosing 2, so that the later check for no events covers the refill
  // alone.
  w.seen.clear();
  w.d->ClearOptions();
  // The value falls from 2 to 0 here although no listener hears of it; code that mirrors the value
  // has to read it again after a refill.
  EXPECT_EQ(w.d->value(), 0);
  EXPECT_EQ(w.d->captionText->text, "");
  w.d->SetValue(1);  // no options: nothing to choose
  EXPECT_EQ(w.d->value(), 0);
  w.d->AddOptions({"RANDOM", "SWARAJ", "MAHINDRA"});
  EXPECT_EQ(w.d->captionText->text, "RANDOM");
  EXPECT_TRUE(w.seen.empty());
  w.d->SetValue(2);
  EXPECT_EQ(w.d->captionText->text, "MAHINDRA");
  EXPECT_EQ(w.seen, std::vector<int>{2});
}

TEST(DropdownRules, TapOpensTheListAndAnOptionChoosesIt) {
  DropdownWorld w;
  w.Tap(w.Centre(w.node));
  ASSERT_TRUE(w.d->isExpanded());
  b::Node list(w.d->listObject());
  // Items are named by their index from 0 and their label, so HARD, the third option, is Item 2.
  b::Node hard = list.Child("Scroll/Viewport/Content/Item 2: HARD");
  ASSERT_TRUE(hard) << "the list shows the options";
  // Gives the newly opened list another frame before the position of its item is used for a tap.
  w.Step();
  w.Tap(w.Centre(hard));
  EXPECT_FALSE(w.d->isExpanded());
  EXPECT_EQ(w.d->value(), 2);
  EXPECT_EQ(w.seen, std::vector<int>{2});
  // Choosing the current option again closes the list without an event.
  w.Tap(w.Centre(w.node));
  w.Step();
  // The item is looked up from listObject again, because this is a second opening of the list.
  w.Tap(w.Centre(b::Node(w.d->listObject()).Child("Scroll/Viewport/Content/Item 2: HARD")));
  EXPECT_EQ(w.seen, std::vector<int>{2});
}

TEST(DropdownRules, TapOutsideTheListClosesItWithoutAChoice) {
  DropdownWorld w;
  int behind = 0;
  b::Button(w.canvas, "Behind", "BEHIND").At(b::Anchor::BottomLeft, {20, 20}).Size(300, 100).OnClick([&] { ++behind; });
  w.Tap(w.Centre(w.node));
  ASSERT_TRUE(w.d->isExpanded());
  w.Tap({60, 700});
  EXPECT_FALSE(w.d->isExpanded());
  EXPECT_TRUE(w.seen.empty());
  EXPECT_EQ(behind, 0) << "the tap that closes the list goes nowhere else";
}

TEST(ToggleRules, RadioGroupKeepsExactlyOneOn) {
  UiWorld w;
  auto* group = w.canvas.go->AddComponent<eng::ui::ToggleGroup>();
  std::vector<eng::ui::Toggle*> t;
  for (int i = 0; i < 3; ++i) {
    b::Node n =
        b::Toggle(w.canvas, "T" + std::to_string(i), "OPTION", i == 0).At(b::Anchor::Left, {40, 200.f - 120 * i});
    t.push_back(n.Get<eng::ui::Toggle>());
    // Only T0 was created on, so the group starts with a single choice when the toggles join it.
    t.back()->group = group;
  }
  w.Step();
  int changes = 0;
  // Listens to T0 alone: the one change counted is T0 being switched off by the group when T2 is
  // tapped.
  t[0]->onValueChanged.AddListener([&](bool) { ++changes; });
  w.Tap(w.Centre(b::Node(t[2]->gameObject())));
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_EQ(changes, 1);
  w.Tap(w.Centre(b::Node(t[2]->gameObject())));  // the chosen one stays on
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_EQ(static_cast<int>(t[0]->isOn()) + t[1]->isOn() + t[2]->isOn(), 1);
}

TEST(InputFieldRules, TypingThroughInputEditsTheFocusedField) {
  UiWorld w;
  b::Node n = b::InputField(w.canvas, "Decal", "NAME").At(b::Anchor::Center).Size(500, 90);
  auto* f = n.Get<eng::ui::InputField>();
  // The limit counts code points, not bytes: the Hindi word is 3 of them but 9 bytes in UTF-8.
  // With the 6 of " KISAN" that makes 9, so the final N is dropped.
  f->characterLimit = 8;
  std::vector<std::string> changes, ends;
  f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  w.Step();
  eng::Input::InjectText("ignored");  // not focused yet
  w.Step();
  // Text that arrives without focus is lost, not saved up; otherwise it would appear in the checks
  // after the tap.
  EXPECT_EQ(f->text(), "");
  w.Tap(w.Centre(n));
  ASSERT_TRUE(f->isFocused());
  EXPECT_TRUE(eng::Input::textInputActive()) << "the platform's text entry opens";
  eng::Input::InjectText("राम");
  w.Step();
  eng::Input::InjectText(" KISAN");
  w.Step();
  EXPECT_EQ(f->text(), "राम KISA") << "8 characters at most (र, ा and म are three)";
  eng::Input::InjectKeyPress(eng::KeyCode::Backspace);
  w.Step();
  EXPECT_EQ(f->text(), "राम KIS");
  // Return ends the edit: the field gives up the focus and onEndEdit reports the final text once.
  eng::Input::InjectKeyPress(eng::KeyCode::Return);
  w.Step();
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"राम KIS"});
  EXPECT_EQ(changes.back(), "राम KIS");
  // Setting the text from code raises onValueChanged just as typing does, and the empty field
  // shows its placeholder again.
  f->SetText("");  // the garage clears the field when leaving the decal editor
  EXPECT_EQ(changes.back(), "");
  EXPECT_TRUE(n.Child("Placeholder").go->GetComponent<eng::ui::Text>()->enabled());
}

TEST(InputFieldRules, TappingElsewhereEndsTheEdit) {
  UiWorld w;
  b::Node n = b::InputField(w.canvas, "Decal").At(b::Anchor::Center).Size(500, 90);
  auto* f = n.Get<eng::ui::InputField>();
  int ended = 0;
  f->onEndEdit.AddListener([&](const std::string&) { ++ended; });
  w.Step();
  w.Tap(w.Centre(n));
  ASSERT_TRUE(f->isFocused());
  // The field covers about 473 to 807 px across and 330 to 390 px up, so this point near the
  // bottom left corner is well outside it.
  w.Tap({50, 50});
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, 1);
}

// The garage's back button rewires itself from inside its own click.
TEST(ActionList, ListenersMayRewireTheListDuringTheCall) {
  eng::ui::Event<> onClick;
  std::vector<std::string> calls;
  std::function<void()> first = [&] {
    calls.push_back("first");
    // The listener removes itself while it is still running, so the event must keep the running
    // call valid until it returns.
    onClick.RemoveAllListeners();
    onClick.AddListener([&] { calls.push_back("second"); });
  };
  onClick.AddListener(first);
  onClick.Invoke();
  // A listener added during Invoke waits for the next Invoke; "second" must not run in the same
  // round.
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(onClick.listenerCount(), 1);
  int id = onClick.AddListener([&] { calls.push_back("third"); });
  // The id returned by AddListener removes that one listener and leaves the others.
  onClick.RemoveListener(id);
  onClick.Invoke();
  // The third entry is another "second"; the removed listener added nothing.
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
