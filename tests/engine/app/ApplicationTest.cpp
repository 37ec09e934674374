/*
 * Steps a whole Application frame by frame and checks how scenes, components, routines, tweens,
 * input, audio and files work together. Most tests register a builder under a scene index, load
 * that scene, run frames and compare what small components have noted, often in a shared journal.
 * A load asked for between frames takes effect at once, while one asked for by a component during
 * a frame waits for the start of the next. A background load takes two frame starts, one to build
 * the scene and one to switch to it.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace iaido {
namespace {

using Journal = std::vector<std::string>;

// Writes every hook it gets, tagged with its name, into a journal.
struct Recorder : Component {
  // The journal is borrowed and must outlive the component, whose last notes come when it is
  // destroyed. A tag "old" gives entries such as "old disable".
  Recorder(Journal* journalIn, std::string tagIn) : journal(journalIn), tag(std::move(tagIn)) {}
  Journal* journal;
  std::string tag;
  void Note(const char* what) { journal->push_back(tag + " " + what); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// The loading screen: loads scene 1 in the background and notes the progress it sees each frame.
struct Loader : Component {
  // Both pointers lead to locals of the test, so the routine may write through them only while the
  // test body runs.
  std::vector<float>* progress;
  bool* sawDone;
  RoutineHandle loadRoutine;
  Loader(std::vector<float>* p, bool* d) : progress(p), sawDone(d) {}
  // The routine runs at once up to its first co_await, so the first progress value is noted while
  // the scene is still being loaded.
  void OnEnable() override { loadRoutine.Start(*this, LoadScreenRoutine()); }
  Routine LoadScreenRoutine() {
    // The operation lives in the coroutine's own frame and so keeps its state from one resume to
    // the next.
    AsyncOperation load = Engine().scenes->LoadSceneAsync(1);
    while (!load.IsDone()) {
      progress->push_back(load.Progress());
      co_await NextFrame{};
    }
    *sawDone = true;  // never: the switch ends this routine with its scene
  }
};

// The application is a fixture member and is destroyed after the test body's locals. Hooks that
// run during teardown may therefore write to the journal, but not to a local a test has passed in.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() : app(Options()) {}
  // Static because it is called while app is still being constructed. The fixed seed gives each
  // run the same starting point.
  static ApplicationOptions Options() {
    ApplicationOptions o;
    o.dataFolder = ::testing::TempDir() + "iaido-app-test";
    o.seed = 3;
    return o;
  }
  Journal journal;  // outlives the app: components write to it while the scenes are torn down
  Application app;
};

TEST_F(ApplicationTest, BackgroundLoadReportsProgressThenSwitchesBetweenFrames) {
  std::vector<float> progress;
  bool sawDone = false;
  app.Scenes().Register(0, "Loading", [&](Scene& s) {
    SceneObject& o = s.CreateObject("Loader");
    o.AddComponent<Loader>(&progress, &sawDone);
    o.AddComponent<Recorder>(&journal, "old");
  });
  app.Scenes().Register(1, "Game", [&](Scene& s) {
    journal.push_back("build game");
    s.CreateObject("Menu").AddComponent<Recorder>(&journal, "new");
  });
  app.Scenes().LoadScene(0);
  ASSERT_EQ(app.Scenes().ActiveScene()->BuildIndex(), 0);
  EXPECT_EQ(progress, std::vector<float>{0.0f}) << "the routine started with the scene and read 0";

  app.RunFrame(1.0 / 60);  // boundary: scene 1 is built, not yet active
  EXPECT_EQ(app.Scenes().ActiveScene()->BuildIndex(), 0);
  // Building happens at the start of the frame and routines resume later in it, so the loader sees
  // 0.9: built, but not switched in.
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f}));
  // Drops "build game" along with the old hooks. Its absence from the next comparison shows that
  // the second frame switches without building again.
  journal.clear();
  app.RunFrame(1.0 / 60);  // boundary: the switch
  ASSERT_EQ(app.Scenes().ActiveScene()->BuildIndex(), 1);
  EXPECT_EQ(journal, (Journal{"old disable", "old destroy", "new create", "new enable", "new start"}))
      << "the old scene goes first, then the new one comes alive and runs its first frame";
  app.RunFrames(5);
  EXPECT_FALSE(sawDone);
  // The switch comes before routines resume, so the loader never gets a third reading, nor the
  // chance to set sawDone.
  EXPECT_EQ(progress.size(), 2u) << "the loader's routine ended with its scene";
  EXPECT_EQ(app.Routines().RunningCount(), 0);
}

TEST_F(ApplicationTest, ALoadAskedForDuringAFrameHappensAtTheNextOne) {
  struct Reloader : Component {
    Journal* journal;
    int frames = 0;
    explicit Reloader(Journal* j) : journal(j) {}
    void OnFrame() override {
      // Asks in the second frame only. The reloaded scene has a new component counting from 0, so
      // its first frame makes no further request.
      if (++frames == 2) {
        // The request must leave the current scene alone until the frame is over; the two lines
        // after it use the component and its object to show that both still exist.
        Engine().scenes->LoadScene(OwnerScene().BuildIndex());
        journal->push_back("still here after asking");
        Object().SetName("touched after the request");
      }
    }
  };
  int builds = 0;
  app.Scenes().Register(1, "Game", [&](Scene& s) {
    ++builds;
    s.CreateObject("Root").AddComponent<Reloader>(&journal);
  });
  app.Scenes().LoadScene(1);
  app.RunFrames(2);
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(app.Scenes().LoadPending());
  app.RunFrame(1.0 / 60);
  EXPECT_EQ(builds, 2) << "reloading the same index builds a fresh scene";
  EXPECT_FALSE(app.Scenes().LoadPending());
  EXPECT_EQ(journal, Journal{"still here after asking"});
}

TEST_F(ApplicationTest, OneFrameRunsItsStagesInOrder) {
  struct Stages : Component {
    Journal* journal;
    RoutineHandle routine;
    explicit Stages(Journal* j) : journal(j) {}
    void OnStart() override {
      // Tick awaits before it notes anything, so starting it adds no entry; the first "routine"
      // comes when a later frame resumes it.
      routine.Start(*this, Tick());
      Engine().tweens->Value(Object(), 0, 1, 10, [this](float) { journal->push_back("tween"); });
    }
    void OnFixedStep() override { journal->push_back("fixed"); }
    void OnFrame() override {
      journal->push_back("frame");
      if (Engine().input->TouchCount() > 0) journal->push_back("touch seen");
    }
    Routine Tick() {
      for (;;) {
        co_await NextFrame{};
        journal->push_back("routine");
      }
    }
  };
  struct Doomed : Recorder {
    using Recorder::Recorder;
    // Destroy only marks the object here. Its disable and destroy hooks come last in the journal,
    // after routines and tweens have run.
    void OnFrame() override { OwnerScene().Destroy(Object()); }
  };
  app.Scenes().Register(0, "Stages", [&](Scene& s) { s.CreateObject("Stages").AddComponent<Stages>(&journal); });
  app.Scenes().LoadScene(0);
  // 0.02 s is the length of one fixed step, so the frame under test has exactly one "fixed".
  app.RunFrame(0.02);  // first frame: start, no routine resume yet
  journal.clear();
  app.Scenes().ActiveScene()->CreateObject("Doomed").AddComponent<Doomed>(&journal, "doomed");
  // The create and enable hooks ran as the component was added; clearing again leaves only what
  // the next frame does, starting with "doomed start".
  journal.clear();
  app.GetInput().Push(InputEvent::Down(0, {10, 10}));
  app.RunFrame(0.02);
  // A new component's first-frame call comes before its first fixed step.
  EXPECT_EQ(journal, (Journal{"doomed start", "fixed", "frame", "touch seen", "routine", "tween", "doomed disable",
                              "doomed destroy"}));
}

TEST_F(ApplicationTest, FixedStepsFollowTheTimeScaleAndLongFramesAreClamped) {
  struct Counter : Component {
    int* fixedSteps;
    explicit Counter(int* n) : fixedSteps(n) {}
    void OnFixedStep() override { ++*fixedSteps; }
  };
  int steps = 0;
  app.Scenes().Register(0, "S", [&](Scene& s) { s.CreateObject("C").AddComponent<Counter>(&steps); });
  app.Scenes().LoadScene(0);
  app.RunFrames(60);  // one second
  // The step length is 0.02 s, so one second makes 50 steps although only 60 frames of a different
  // length were run.
  EXPECT_EQ(steps, 50);
  app.GetClock().SetTimeScale(0);
  app.RunFrames(60);
  EXPECT_EQ(steps, 50) << "no fixed steps while time stands still";
  app.GetClock().SetTimeScale(1);
  app.RunFrame(10.0);  // a ten-second hitch
  // Ten seconds would be 500 more steps, but the frame is cut to the clock's maximum and makes 12.
  EXPECT_EQ(steps, 62);
  // Unscaled time kept running through the pause: two seconds for the 120 ordinary frames, then
  // one clamped frame.
  EXPECT_NEAR(app.GetClock().UnscaledTime(), 2.0f + static_cast<float>(Clock::kMaxFrameSeconds), 1e-4f);
}

TEST_F(ApplicationTest, ThePersistentSceneOutlivesLoads) {
  app.Scenes().Register(0, "A", [&](Scene& s) { s.CreateObject("a").AddComponent<Recorder>(&journal, "a"); });
  app.Scenes().LoadScene(0);
  SceneObject& keeper = app.Scenes().PersistentScene().CreateObject("Keeper");
  keeper.AddComponent<Recorder>(&journal, "keeper");
  app.RunFrame(1.0 / 60);
  app.Scenes().LoadScene(0);
  app.RunFrame(1.0 / 60);
  // Comparing addresses shows it is the same object and not one rebuilt under the same name.
  EXPECT_EQ(app.Scenes().PersistentScene().Find("Keeper"), &keeper);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper destroy"), 0);
  // One start over two frames and a load in between: a load does not start the persistent
  // components afresh.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper start"), 1) << "its components run every frame";
}

TEST_F(ApplicationTest, UnknownScenesAndReplacedLoads) {
  LogCapture log;
  app.Scenes().LoadScene(7);
  // An unknown index leaves things as they were, and as nothing was loaded before, there is still
  // no active scene.
  EXPECT_EQ(app.Scenes().ActiveScene(), nullptr);
  EXPECT_TRUE(log.Contains("7"));
  AsyncOperation unknown = app.Scenes().LoadSceneAsync(7);
  EXPECT_TRUE(unknown.Failed());

  app.Scenes().Register(0, "A", [](Scene&) {});
  app.Scenes().Register(1, "B", [](Scene&) {});
  AsyncOperation first = app.Scenes().LoadSceneAsync(0);
  // Only one load can be pending. The newer one takes its place and the older handle ends as
  // failed, so code waiting on it does not wait forever.
  AsyncOperation second = app.Scenes().LoadSceneAsync(1);
  EXPECT_TRUE(first.Failed()) << "a replaced load ends, failed";
  // Two frames, as a background load needs one to build and one to switch.
  app.RunFrames(2);
  EXPECT_TRUE(second.IsDone());
  EXPECT_FALSE(second.Failed());
  EXPECT_EQ(app.Scenes().ActiveScene()->BuildIndex(), 1);
}

// A builder that fails still switches its scene in; the manager keeps the first failure for the
// loop's owner, and a later good build does not clear it.
// A component asks to close through its engine context; the loop says so after the frame.
TEST_F(ApplicationTest, AComponentsQuitRequestEndsTheLoopAfterTheFrame) {
  struct Quitter : Component {
    int framesLeft = 3;
    void OnFrame() override {
      // The request function is tested before the call, so the component also works in a context
      // that has none set.
      if (--framesLeft == 0 && Engine().requestQuit) Engine().requestQuit();
    }
  };
  app.Scenes().Register(0, "Game", [](Scene& s) { s.CreateObject("Exit").AddComponent<Quitter>(); });
  app.Scenes().LoadScene(0);
  app.RunFrames(2);
  EXPECT_FALSE(app.QuitRequested());
  app.RunFrame(1.0 / 60);
  EXPECT_TRUE(app.QuitRequested());
}

TEST_F(ApplicationTest, AFailedSceneBuildIsKeptByTheManager) {
  LogCapture log;
  int builds = 0;
  app.Scenes().RegisterFallible(0, "Broken", [&](Scene& s) -> Status {
    s.CreateObject("half");
    // The build number goes into the text so that the first failure can be told from a later one.
    return Error{"game.json", "/cards: expected six cards (build " + std::to_string(++builds) + ")"};
  });
  app.Scenes().Register(1, "Fine", [](Scene&) {});
  EXPECT_FALSE(app.Scenes().BuildFailure());
  app.Scenes().LoadScene(0);
  ASSERT_TRUE(app.Scenes().BuildFailure());
  EXPECT_EQ(app.Scenes().BuildFailure()->Message(), "game.json: /cards: expected six cards (build 1)");
  EXPECT_TRUE(log.Contains("game.json: /cards"));
  // The half-built scene becomes the active one all the same; the failure is reported beside it.
  EXPECT_EQ(app.Scenes().ActiveScene()->BuildIndex(), 0);
  // This build fails too, with "(build 2)", and the next one succeeds; the message kept must still
  // be that of build 1.
  app.Scenes().LoadScene(0);
  app.Scenes().LoadScene(1);
  EXPECT_EQ(app.Scenes().BuildFailure()->Message(), "game.json: /cards: expected six cards (build 1)");
}

}  // namespace
}  // namespace iaido

namespace iaido {
namespace {

TEST(ApplicationFocus, TheMixerIsSilentWhileTheGameIsInTheBackground) {
  Application app;
  // The event is only queued here; the mixer reacts when a frame takes the input in.
  app.GetInput().Push(InputEvent::FocusLost());
  app.RunFrames(1);
  EXPECT_TRUE(app.Audio().Suspended());
  app.RunFrames(3);
  EXPECT_TRUE(app.Audio().Suspended()) << "stays silent until the focus comes back";
  app.GetInput().Push(InputEvent::FocusGained());
  app.RunFrames(1);
  EXPECT_FALSE(app.Audio().Suspended());
}

// A game sent to the background may never run again: the frame that sees it go waits for its
// saves. Other frames only collect the outcomes.
TEST(ApplicationFocus, GoingIntoTheBackgroundPutsTheQueuedSavesOnDisk) {
  // The process id keeps test processes running side by side from sharing, and removing, each
  // other's folder.
  const std::string folder = ::testing::TempDir() + "iaido-app-focus-" + std::to_string(::getpid());
  ApplicationOptions options;
  options.dataFolder = folder;
  Application app(options);
  ASSERT_TRUE(app.Files().WritesInBackground()) << "the game's saves never hold up a frame";
  // A slow disk: each write takes a while.
  app.Files().SetFaultHook([](FileStore::WriteStep step, size_t) -> Status {
    // Only the sync step is slowed. 60 ms is long enough that a frame which did not wait would
    // most likely end with the write still pending.
    if (step == FileStore::WriteStep::Sync) std::this_thread::sleep_for(std::chrono::milliseconds(60));
    return {};
  });
  int outcomes = 0;
  // Adds 1 only for a successful write, so an outcome count of 1 means both that the callback ran
  // and that the save succeeded.
  app.Files().WriteLater("profile.ozk", std::vector<uint8_t>{1, 2, 3}, [&](const Status& s) { outcomes += s.Ok(); });
  app.GetInput().Push(InputEvent::FocusLost());
  app.RunFrames(1);
  EXPECT_EQ(app.Files().PendingWrites(), 0u);
  EXPECT_EQ(outcomes, 1) << "the outcome is handed back in that frame";
  // The hook is taken out and the folder removed only after the write has been seen to finish, so
  // no write is under way when its files go.
  app.Files().SetFaultHook({});
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace iaido
