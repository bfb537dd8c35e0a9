// The tab selector: events only on change, SetValue initialising first,
// labels only when the selector has them.

#include <gtest/gtest.h>

#include "../platform/ui/ui_test_helpers.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "settings/tab_a.h"

namespace {
using namespace ui_test;
using game::TAB_A;

// A row of buttons with the selector on the row itself. Passing create = false leaves the selector
// out, so a test can switch the row or a button off first and call Make() later. The vector events
// keeps the reported values in order.
struct Tabs : UiWorld {
  b::Node row = b::Row(canvas, "Quality", 10).At(b::Anchor::Center).Size(900, 120);
  std::vector<b::Node> buttons;
  TAB_A* tabs = nullptr;
  std::vector<int> events;

  explicit Tabs(bool create = true, int count = 3) {
    for (int i = 0; i < count; ++i)
      buttons.push_back(b::Button(row, "Tab" + std::to_string(i), "Q" + std::to_string(i)).Size(260, 100));
    if (create) Make();
  }
  void Make() {
    // On an active row the selector initialises inside AddComponent, so the listener hears only
    // what comes after. On an inactive row it is attached before initialisation and would hear an
    // event fired by it.
    tabs = row.go->AddComponent<TAB_A>();
    tabs->onValueChanged.AddListener([this](int v) { events.push_back(v); });
  }
  eng::vec4 face(int i) { return buttons[size_t(i)].Child("Face").image()->color; }
  eng::vec4 label(int i) { return buttons[size_t(i)].text()->color; }
};

TEST(TabSelector, InitWiresTheButtonsAndHighlightsTheValue) {
  Tabs t;
  // No frame has been stepped: adding the selector to an active row is enough to initialise it.
  ASSERT_TRUE(t.tabs->initialized());
  ASSERT_EQ(t.tabs->buttons.size(), 3u);
  EXPECT_EQ(t.face(0), t.tabs->selectedImgColor);
  EXPECT_EQ(t.label(0), t.tabs->selectedTextColor);
  for (int i : {1, 2}) {
    EXPECT_EQ(t.face(i), t.tabs->unselectedImgColor);
    EXPECT_EQ(t.label(i), t.tabs->unselectedTextColor);
  }
  EXPECT_TRUE(t.events.empty());
}

TEST(TabSelector, TapSelectsAndFiresOnceOnlyOnChange) {
  Tabs t;
  t.Step();
  t.Tap(t.Centre(t.buttons[2]));
  EXPECT_EQ(t.events, std::vector<int>{2});
  EXPECT_EQ(t.tabs->value, 2);
  EXPECT_EQ(t.face(2), t.tabs->selectedImgColor);
  EXPECT_EQ(t.face(0), t.tabs->unselectedImgColor);
  t.Tap(t.Centre(t.buttons[2]));  // the chosen tab again: nothing
  EXPECT_EQ(t.events, std::vector<int>{2});
}

// A screen restoring a stored value equal to the initial one must not re-apply it.
TEST(TabSelector, SetValueWithTheCurrentIndexFiresNoEvent) {
  Tabs t;
  // The value starts at 0, so this is no change. Of the two calls with 1 below, only the first is.
  t.tabs->SetValue(0);
  EXPECT_TRUE(t.events.empty());
  t.tabs->SetValue(1);
  t.tabs->SetValue(1);
  EXPECT_EQ(t.events, std::vector<int>{1});
}

TEST(TabSelector, SetValueBeforeTheObjectIsCreatedInitialisesFirstThenFires) {
  Tabs t(false);
  t.row.go->SetActive(false);  // not created yet: no Awake
  t.Make();
  ASSERT_FALSE(t.tabs->initialized());
  t.tabs->SetValue(2);
  EXPECT_TRUE(t.tabs->initialized());
  // SetValue has to initialise before it selects, as highlighting needs the button list; moving
  // from 0 to 2 then counts as one change.
  EXPECT_EQ(t.events, std::vector<int>{2});
  EXPECT_EQ(t.face(2), t.tabs->selectedImgColor);
  // Creating the object later must not wire the buttons a second time.
  t.row.go->SetActive(true);
  t.Step();
  t.Tap(t.Centre(t.buttons[0]));
  EXPECT_EQ(t.events, (std::vector<int>{2, 0}));
}

TEST(TabSelector, WritingTheValueDirectlySelectsWithoutAnEvent) {
  Tabs t(false);
  t.row.go->SetActive(false);
  t.Make();
  t.tabs->value = 1;  // the first-start screen does this before the selector exists
  // Activation initialises the selector, which highlights whatever value it finds. The listener is
  // already attached, so the empty event list proves that this start is silent.
  t.row.go->SetActive(true);
  EXPECT_TRUE(t.events.empty());
  EXPECT_EQ(t.face(1), t.tabs->selectedImgColor);
  EXPECT_EQ(t.face(0), t.tabs->unselectedImgColor);
}

TEST(TabSelector, WithoutTextsNoLabelIsTouched) {
  Tabs t(false);
  // Taken before the selector exists, so it is the colour the builder gave the label.
  eng::vec4 before = t.label(0);
  t.row.go->SetActive(false);
  t.Make();
  // Must be set while the row is inactive, because the labels are collected during initialisation.
  t.tabs->hasTexts = false;
  t.row.go->SetActive(true);
  EXPECT_TRUE(t.tabs->buttonsText.empty());
  t.tabs->SetValue(1);
  EXPECT_EQ(t.label(0), before);
  EXPECT_EQ(t.label(1), before);
  EXPECT_EQ(t.face(1), t.tabs->selectedImgColor);
}

TEST(TabSelector, InactiveButtonsAreNotChoices) {
  Tabs t(false, 4);
  // Switched off before Make(), since the buttons are gathered at initialisation. Buttons 0, 2 and
  // 3 remain and are numbered 0, 1 and 2, so tapping buttons[2] reports 1.
  t.buttons[1].Active(false);
  t.Make();
  ASSERT_EQ(t.tabs->buttons.size(), 3u);
  t.Step();
  t.Tap(t.Centre(t.buttons[2]));  // the second choice now
  EXPECT_EQ(t.events, std::vector<int>{1});
}

TEST(TabSelector, AnIndexOutsideTheButtonsIsIgnoredAndLogged) {
  Tabs t;
  // One index past the end and one below zero: value, highlight and events must all stay as they
  // were.
  t.tabs->SetValue(7);
  t.tabs->SetValue(-1);
  EXPECT_TRUE(t.events.empty());
  EXPECT_EQ(t.tabs->value, 0);
  EXPECT_EQ(t.face(0), t.tabs->selectedImgColor);
  EXPECT_TRUE(t.fixture.log().ContainsText("index 7 is outside its 3 buttons"));
}

}  // namespace
