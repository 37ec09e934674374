// Required and optional references: a checked scene whose builder leaves a required one unset is
// refused, with the scene, the component, its object and the field named; optional ones and the
// templates a component makes copies of are checked as declared.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/References.h"

namespace iaido {
namespace {

struct Lamp : Component {};

// A component with one of each kind of reference.
struct Keeper : Component {
  Lamp* lamp = nullptr;             // required
  std::vector<SceneObject*> marks;  // required, every entry
  std::vector<SceneObject*> later;  // may be empty, every entry that is there
  SceneObject* spare = nullptr;     // optional
  Template spawn;                   // required, and what it makes is checked too
  void DeclareReferences(References& r) const override {
    r.Required("lamp", lamp);
    r.Required("marks", marks);
    r.RequiredEach("later", later, "filled when the view first opens");
    r.Optional("spare", spare, "only some scenes have one");
    r.Required("spawn", spawn);
  }
};

// A template whose copy carries a Keeper with nothing set but its lamp.
Template HalfWiredKeeper() {
  return Template{"Copy", [](SceneObject& root) {
                    auto& k = root.AddComponent<Keeper>();
                    k.lamp = &root.AddComponent<Lamp>();
                  }};
}

// A fully wired keeper in a scene of its own; `unwire` then takes one thing away.
void BuildKeeper(Scene& s, const std::function<void(Keeper&)>& unwire) {
  SceneObject& holder = s.CreateObject("Holder");
  SceneObject& k = s.CreateObject("Keeper", &holder);
  auto& keeper = k.AddComponent<Keeper>();
  keeper.lamp = &s.CreateObject("Lamp").AddComponent<Lamp>();
  keeper.marks = {&s.CreateObject("Mark")};
  keeper.spawn = Template{"Copy", [](SceneObject& root) { root.AddComponent<Lamp>(); }};
  unwire(keeper);
}

TEST(SceneReferences, ACheckedSceneWithARequiredReferenceUnsetIsRefusedNamingWhatIsMissing) {
  struct Case {
    const char* name;
    std::function<void(Keeper&)> unwire;
    std::string message;  // empty: the scene builds
  } cases[] = {
      {"wired", [](Keeper&) {}, ""},
      {"optional missing", [](Keeper& k) { k.spare = nullptr; }, ""},
      {"lamp unset", [](Keeper& k) { k.lamp = nullptr; },
       "scene \"Yard\": Keeper on Holder/Keeper leaves required reference lamp unset"},
      {"empty list", [](Keeper& k) { k.marks.clear(); },
       "scene \"Yard\": Keeper on Holder/Keeper leaves required reference marks (empty) unset"},
      {"list entry unset", [](Keeper& k) { k.marks.push_back(nullptr); },
       "scene \"Yard\": Keeper on Holder/Keeper leaves required reference marks[1] unset"},
      {"late list entry unset", [](Keeper& k) { k.later = {nullptr}; },
       "scene \"Yard\": Keeper on Holder/Keeper leaves required reference later[0] unset"},
      {"no template", [](Keeper& k) { k.spawn = Template{}; },
       "scene \"Yard\": Keeper on Holder/Keeper leaves required reference spawn unset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Application app;
    app.Scenes().RegisterChecked(0, "Yard", [&](Scene& s) -> Status {
      BuildKeeper(s, c.unwire);
      return Status::Success();
    });
    app.Scenes().LoadScene(0);
    Scene& active = *app.Scenes().ActiveScene();
    if (c.message.empty()) {
      EXPECT_FALSE(app.Scenes().BuildFailure());
      EXPECT_NE(active.Find("Holder/Keeper"), nullptr);
      continue;
    }
    ASSERT_TRUE(app.Scenes().BuildFailure());
    EXPECT_EQ(app.Scenes().BuildFailure()->Message(), c.message);
    EXPECT_TRUE(log.Contains(c.message));
    // Nothing of the refused scene runs: an empty one stands in.
    EXPECT_TRUE(active.Roots().empty());
  }
}

TEST(SceneReferences, AnUncheckedSceneIsBuiltAsItIs) {
  Application app;
  app.Scenes().Register(0, "Part", [](Scene& s) { BuildKeeper(s, [](Keeper& k) { k.lamp = nullptr; }); });
  app.Scenes().LoadScene(0);
  EXPECT_FALSE(app.Scenes().BuildFailure());
  EXPECT_NE(app.Scenes().ActiveScene()->Find("Holder/Keeper"), nullptr);
}

TEST(SceneReferences, WhatATemplateMakesIsCheckedOnlyWhenAsked) {
  EngineContext context;
  Scene scene(context, 0, "Yard");
  BuildKeeper(scene, [](Keeper& k) { k.spawn = HalfWiredKeeper(); });
  EXPECT_TRUE(CheckReferences(scene));
  const Status deep = CheckReferences(scene, ReferenceCheck{.templates = true});
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.GetError().Message(),
            "scene \"Yard\": Keeper on Copy leaves required reference marks (empty) unset (built from Keeper's "
            "template spawn)");
  // The check built the copy on the side: the scene itself is as it was.
  EXPECT_EQ(scene.Find("Copy"), nullptr);
}

TEST(SceneReferences, OptionalReferencesSayWhyTheyMayBeMissing) {
  Keeper k;
  References refs;
  k.DeclareReferences(refs);
  for (const References::Entry& e : refs.Entries()) {
    if (e.required) continue;
    EXPECT_FALSE(e.whyOptional.empty()) << e.field;
  }
  EXPECT_EQ(ComponentName(k), "Keeper");
}

}  // namespace
}  // namespace iaido
