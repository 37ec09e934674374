#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace iaido {
namespace {

// Shapes the remembered offsets must get right: an interface that is not the first base (a
// non-zero offset from the Component), a class derived from another component class, and classes
// that are none of the asked-for types.
struct Fadeable {
  virtual ~Fadeable() = default;
  float alpha = 1;
};
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {};
};
struct Plain : Component {};
struct Fader : Padding, Component, Fadeable {};
struct LoudFader : Fader {
  int volume = 11;
};

template <class T>
void ExpectSameAsDynamicCast(Component* c, const char* what) {
  // Twice: the first look-up works the offset out, the second uses what was remembered.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << what << ", pass " << pass;
    EXPECT_EQ(ComponentCast<const T>(static_cast<const Component*>(c)), dynamic_cast<const T*>(c)) << what;
  }
}

TEST(ComponentCast, FindsWhatDynamicCastFindsForEveryShapeOfClass) {
  EngineContext ctx;
  Scene scene(ctx, 0, "test");
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b");
  Component* objects[] = {&a.AddComponent<Plain>(),     &a.AddComponent<Fader>(), &a.AddComponent<LoudFader>(),
                          &b.AddComponent<LoudFader>(), &b.AddComponent<Fader>(), &b.AddComponent<Plain>()};
  for (Component* c : objects) {
    ExpectSameAsDynamicCast<Plain>(c, typeid(*c).name());
    ExpectSameAsDynamicCast<Fader>(c, typeid(*c).name());
    ExpectSameAsDynamicCast<LoudFader>(c, typeid(*c).name());
    ExpectSameAsDynamicCast<Fadeable>(c, typeid(*c).name());
    ExpectSameAsDynamicCast<Padding>(c, typeid(*c).name());
  }
  EXPECT_NE(static_cast<void*>(ComponentCast<Fadeable>(objects[1])), static_cast<void*>(objects[1]))
      << "the interface sits at an offset, so a wrong remembered offset would show";
  EXPECT_EQ(ComponentCast<Fadeable>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCast, LookUpsByBaseClassAndInterfaceSkipDestroyedOnes) {
  EngineContext ctx;
  Scene scene(ctx, 0, "test");
  SceneObject& root = scene.CreateObject("root");
  SceneObject& child = scene.CreateObject("child", &root);
  root.AddComponent<Plain>();
  Fader& first = child.AddComponent<Fader>();
  LoudFader& second = child.AddComponent<LoudFader>();
  scene.EndBuild();
  EXPECT_EQ(root.GetComponentInChildren<Fader>(), &first);
  EXPECT_EQ(scene.FindComponent<LoudFader>(), &second);
  EXPECT_EQ(root.GetComponentsInChildren<Fadeable>(),
            (std::vector<Fadeable*>{static_cast<Fadeable*>(&first), static_cast<Fadeable*>(&second)}));
  scene.Destroy(first);
  EXPECT_EQ(root.GetComponentInChildren<Fader>(), &second);
  EXPECT_EQ(scene.FindComponent<Fadeable>(), static_cast<Fadeable*>(&second));
}

}  // namespace
}  // namespace iaido
