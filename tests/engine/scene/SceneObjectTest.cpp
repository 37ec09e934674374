/*
 * Drives a Scene by hand, one pass at a time, and checks hook order, object lifetime, transforms
 * and the object tree. The lifecycle tests attach components that write to a log or counter owned
 * by the test, then compare it after each step. No hook runs before EndBuild; after it, SetActive
 * and SetEnabled run the enable and disable hooks within the call, while Destroy only queues work
 * for FlushDestroys. The transform and hierarchy tests call neither EndBuild nor a pass, since
 * poses and paths can be read straight after a setter.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace iaido {
namespace {

// Appends "tag:hook" to a log it does not own. Components sharing one log give a single sequence,
// so the order between objects can be checked as well as the order within one. The log must
// outlive the hook calls, which is why the tests declare it before the scene.
struct Recorder : Component {
  std::vector<std::string>* log;
  std::string tag;
  Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void OnCreate() override { log->push_back(tag + ":create"); }
  void OnEnable() override { log->push_back(tag + ":enable"); }
  void OnStart() override { log->push_back(tag + ":start"); }
  void OnFrame() override { log->push_back(tag + ":frame"); }
  void OnFixedStep() override { log->push_back(tag + ":fixed"); }
  void OnDisable() override { log->push_back(tag + ":disable"); }
  void OnDestroy() override { log->push_back(tag + ":destroy"); }
};

TEST(SceneLifecycle, HooksRunInOrderAndOnlyWhileActive) {
  EngineContext ctx;
  std::vector<std::string> log;
  {
    Scene scene(ctx, 0, "test");
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    parent.AddComponent<Recorder>(&log, "p");
    child.AddComponent<Recorder>(&log, "c");
    EXPECT_TRUE(log.empty()) << "nothing runs while the scene is built";
    scene.EndBuild();
    // Create and enable run as a pair for the parent's component before the child's gets either.
    EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:enable", "c:create", "c:enable"}));
    log.clear();
    scene.RunStartPass();
    scene.RunFixedStepPass();
    scene.RunFramePass();
    // Unlike creation, a pass visits both components before the next pass begins, so the entries
    // group by hook and not by object.
    EXPECT_EQ(log, (std::vector<std::string>{"p:start", "c:start", "p:fixed", "c:fixed", "p:frame", "c:frame"}));
    log.clear();
    parent.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "c:disable"}));
    log.clear();
    scene.RunFramePass();
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable", "c:enable"})) << "creation runs once";
    log.clear();
    scene.Destroy(parent);
    scene.RunFramePass();
    EXPECT_EQ(log, (std::vector<std::string>{"p:frame", "c:frame"})) << "destroy waits for the end of the pass";
    log.clear();
    scene.FlushDestroys();
    // Disabling goes parent first but destruction goes child first, so a child's OnDestroy runs
    // before its parent's.
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "c:disable", "c:destroy", "p:destroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
  }
}

TEST(SceneLifecycle, CreationWaitsForFirstActivation) {
  EngineContext ctx;
  std::vector<std::string> log;
  Scene scene(ctx, 0, "test");
  scene.EndBuild();
  SceneObject& obj = scene.CreateObject("dormant");
  // The object must be inactive before the component is added: the scene is already built, so
  // adding to an active object could run OnCreate at once and the empty log below would fail.
  obj.SetActive(false);
  auto& rec = obj.AddComponent<Recorder>(&log, "d");
  rec.SetEnabled(false);
  EXPECT_TRUE(log.empty());
  obj.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"d:create"})) << "a disabled component is created but not enabled";
  log.clear();
  scene.RunFramePass();
  EXPECT_TRUE(log.empty()) << "no start or frame for a disabled component";
  rec.SetEnabled(true);
  scene.RunFramePass();
  // The enable entry comes from SetEnabled itself. The frame pass adds the start without a
  // RunStartPass call, so a component gets its start ahead of its first frame.
  EXPECT_EQ(log, (std::vector<std::string>{"d:enable", "d:start", "d:frame"}));
}

// The passes walk lists kept as components change state; they must still run in creation order
// and see changes made earlier in the same pass, as a walk over every component would.
TEST(SceneLifecycle, ChangesDuringAPassShowInThatPassInCreationOrder) {
  EngineContext ctx;
  std::vector<std::string> log;
  Scene scene(ctx, 0, "test");
  struct Switcher : Component {
    std::vector<std::string>* log;
    std::vector<SceneObject*> show, hide;
    std::vector<Component*> enable, disable;
    explicit Switcher(std::vector<std::string>* l) : log(l) {}
    void OnFrame() override {
      log->push_back("s:frame");
      for (SceneObject* o : show) o->SetActive(true);
      for (SceneObject* o : hide) o->SetActive(false);
      for (Component* c : enable) c->SetEnabled(true);
      for (Component* c : disable) c->SetEnabled(false);
      // Emptying the lists makes each request act in one frame only; otherwise the next pass would
      // repeat it.
      show.clear(), hide.clear(), enable.clear(), disable.clear();
    }
  };
  SceneObject& a = scene.CreateObject("a");
  auto& ra = a.AddComponent<Recorder>(&log, "a");
  SceneObject& s = scene.CreateObject("s");
  auto& sw = s.AddComponent<Switcher>(&log);
  SceneObject& b = scene.CreateObject("b");
  auto& rb = b.AddComponent<Recorder>(&log, "b");
  SceneObject& c = scene.CreateObject("c");
  c.AddComponent<Recorder>(&log, "c");
  scene.EndBuild();
  scene.RunFramePass();
  log.clear();

  // Hidden and shown again by s before their turn: b and c still run after s, in their order.
  b.SetActive(false);
  c.SetActive(false);
  // Listed in reverse on purpose: the enable hooks follow the call order, c then b, while the
  // frames must still follow creation order, b then c.
  sw.show = {&c, &b};
  log.clear();
  scene.RunFramePass();
  EXPECT_EQ(log, (std::vector<std::string>{"a:frame", "s:frame", "c:enable", "b:enable", "b:frame", "c:frame"}));
  log.clear();

  // Disabled by s before its turn: skipped; a, already past, is not run twice when re-enabled.
  sw.disable = {&rb};
  // ra is still enabled here, so the call adds no "a:enable" entry either.
  sw.enable = {&ra};
  scene.RunFramePass();
  EXPECT_EQ(log, (std::vector<std::string>{"a:frame", "s:frame", "b:disable", "c:frame"}));
  log.clear();

  // Toggled many times between frames, then a new one: the order holds.
  for (int i = 0; i < 200; ++i) {
    a.SetActive(i % 2 == 1);
    rb.SetEnabled(i % 3 == 0);
  }
  a.SetActive(true);
  // The loop's last turn is i = 199, and 199 % 3 is 1, so rb is left disabled and has to be
  // enabled again here.
  rb.SetEnabled(true);
  SceneObject& d = scene.CreateObject("d");
  d.AddComponent<Recorder>(&log, "d");
  log.clear();
  scene.RunFramePass();
  // The pending start of d runs before the first frame hook, although d itself comes last in the
  // frame order.
  EXPECT_EQ(log, (std::vector<std::string>{"d:start", "a:frame", "s:frame", "b:frame", "c:frame", "d:frame"}));
  // Four recorders and the switcher.
  EXPECT_EQ(scene.LiveComponentCount(), 5u);
}

// Many objects shown, hidden and destroyed: each live component runs once per pass, and a scene
// torn down with thousands of components frees them all.
TEST(SceneLifecycle, ListsStayExactThroughChurnAndTeardown) {
  EngineContext ctx;
  struct Counter : Component {
    int* frames;
    explicit Counter(int* f) : frames(f) {}
    void OnFrame() override { ++*frames; }
  };
  int frames = 0;
  auto scene = std::make_unique<Scene>(ctx, 0, "test");
  scene->EndBuild();
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 3000; ++i) {
    SceneObject& o = scene->CreateObject("o" + std::to_string(i));
    o.AddComponent<Counter>(&frames);
    o.AddComponent<Counter>(&frames);
    objects.push_back(&o);
  }
  for (int round = 0; round < 4; ++round) {
    int live = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
      // 7 leaves 1 when divided by 3, so this hides the objects where i + round is a multiple of
      // 3. Round 0 hides 0, 3, 6 and so on, round 1 hides 2, 5, 8. Each round shows 2000 objects,
      // which makes 4000 live components, and the hidden third shifts so that objects go both
      // ways.
      const bool show = (i * 7 + static_cast<size_t>(round)) % 3 != 0;
      objects[i]->SetActive(show);
      live += show ? 2 : 0;
    }
    frames = 0;
    scene->RunFramePass();
    EXPECT_EQ(frames, live) << "round " << round;
    EXPECT_EQ(scene->LiveComponentCount(), static_cast<size_t>(live));
  }
  for (size_t i = 0; i < objects.size(); i += 2) scene->Destroy(*objects[i]);
  scene->FlushDestroys();
  EXPECT_EQ(scene->ObjectCount(), 1500u);
  // ComponentCount includes components on hidden objects: 1500 objects remain with two each,
  // though round 3 left 500 of those objects inactive.
  EXPECT_EQ(scene->ComponentCount(), 3000u);
  // Shows the odd multiples of 3 that the last round hid, so that all 3000 remaining components
  // count a frame.
  for (size_t i = 1; i < objects.size(); i += 2) objects[i]->SetActive(true);
  frames = 0;
  scene->RunFramePass();
  EXPECT_EQ(frames, 3000);
  scene.reset();
}

TEST(SceneTransform, WorldFollowsParentAndEulerOrderIsZxy) {
  EngineContext ctx;
  Scene scene(ctx, 0, "test");
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& child = scene.CreateObject("child", &parent);
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalEulerAngles({0, 90, 0});
  child.SetLocalPosition({0, 0, 1});
  // The parent's quarter turn about y takes the child's (0, 0, 1) to (1, 0, 0); adding the
  // parent's (1, 2, 3) gives (2, 2, 3).
  Vec3 p = child.Position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  // A positive y turn takes +z toward +x; x is applied before y.
  Vec3 f = Quat::Euler(90, 90, 0) * Vec3::Forward();
  // The x turn takes forward to -y, which the y turn leaves alone. In the opposite order forward
  // would end on +x and f.y would be 0.
  EXPECT_NEAR(f.y, -1, 1e-5);
  Vec3 r = Quat::Euler(0, 90, 90) * Vec3::Right();
  EXPECT_NEAR(r.y, 1, 1e-5) << "z is applied first";
  // Passing true keeps the world position. The child's local x is 0, so keeping the local position
  // instead would give 0 below, not 2.
  child.SetParent(nullptr, true);
  EXPECT_NEAR(child.Position().x, 2, 1e-5);
  EXPECT_EQ(parent.ChildCount(), 0);
}

TEST(SceneTransform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{30, 45, 0}, {-45, 225, 0}, {10, -270, 33}, {0, 180, 0}, {80, 10, 170}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    // Compares rotations and not angles, because different angles can name one rotation: -270
    // about y is the same turn as 90.
    Quat back = Quat::Euler(q.EulerAngles());
    EXPECT_LT(Quat::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(SceneTransform, EulerAnglesSetAgainAfterAnotherRotationTakeEffect) {
  EngineContext ctx;
  Scene scene(ctx, 0, "test");
  SceneObject& o = scene.CreateObject("O");
  SceneObject& child = scene.CreateObject("Child", &o);
  child.SetLocalPosition({0, 0, 1});
  const Vec3 e{0, 90, 0};
  o.SetLocalEulerAngles(e);
  EXPECT_NEAR(child.Position().x, 1, 1e-5f);
  // Turned another way, by rotation or by world rotation, then set to the same angles again.
  o.SetLocalRotation(Quat::Identity());
  // The angles equal the ones set before, but the rotation has changed since. A setter that
  // skipped equal angles would leave the child at x = 0 here, and at x = -1 after the world
  // rotation below.
  o.SetLocalEulerAngles(e);
  EXPECT_NEAR(child.Position().x, 1, 1e-5f);
  o.SetRotation(Quat::Euler({0, -90, 0}));
  o.SetLocalEulerAngles(e);
  EXPECT_NEAR(child.Position().x, 1, 1e-5f);
  EXPECT_LT(Quat::Angle(o.LocalRotation(), Quat::Euler(e)), 0.1f);
}

TEST(SceneHierarchy, SiblingOrderAndFind) {
  EngineContext ctx;
  Scene scene(ctx, 0, "test");
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& a = scene.CreateObject("A", &root);
  SceneObject& b = scene.CreateObject("B", &root);
  scene.CreateObject("Leaf", &b);
  b.SetSiblingIndex(0);
  EXPECT_EQ(root.Child(0), &b);
  EXPECT_EQ(root.Child(1), &a);
  EXPECT_EQ(a.SiblingIndex(), 1);
  EXPECT_EQ(scene.Find("Root/B/Leaf")->Name(), "Leaf");
  // A bare name finds an object below the root level, while a name with slashes is matched step by
  // step from the root, so the wrong parent in the next lookup gives null.
  EXPECT_EQ(scene.Find("Leaf")->Path(), "Root/B/Leaf");
  EXPECT_EQ(scene.Find("Root/A/Leaf"), nullptr);
}

TEST(SceneDestroy, DestroyDuringPassAndFromOnDestroy) {
  EngineContext ctx;
  Scene scene(ctx, 0, "test");
  scene.EndBuild();
  // Destroys another object and then its own from inside a frame hook, which relies on Destroy
  // leaving both in place until the flush.
  struct Killer : Component {
    SceneObject* victim = nullptr;
    void OnFrame() override {
      if (victim) OwnerScene().Destroy(*victim);
      OwnerScene().Destroy(Object());
    }
  };
  // Asks for one more destroy while the flush is already running.
  struct Chain : Component {
    SceneObject* next = nullptr;
    void OnDestroy() override {
      if (next) OwnerScene().Destroy(*next);
    }
  };
  SceneObject& k = scene.CreateObject("killer");
  SceneObject& v = scene.CreateObject("victim");
  SceneObject& w = scene.CreateObject("next");
  k.AddComponent<Killer>().victim = &v;
  v.AddComponent<Chain>().next = &w;
  SceneObject& spawned = scene.Instantiate(Template{"spawned", [](SceneObject& r) { r.AddComponent<Chain>(); }},
                                           {1, 0, 0}, Quat::Identity());
  EXPECT_TRUE(spawned.ActiveInHierarchy());
  scene.RunFramePass();
  scene.FlushDestroys();
  // One flush must also take what is queued during it: killer and victim are queued by the pass,
  // and "next" only by the victim's OnDestroy. Handling just the first two would leave two roots.
  EXPECT_EQ(scene.Roots().size(), 1u);
  EXPECT_EQ(scene.Roots()[0]->Name(), "spawned");
}

}  // namespace
}  // namespace iaido
