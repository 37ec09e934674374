// The long version of the kill-during-save trial: a child process saves the profile over and over
// and is killed at a random moment; the profile on disk must then load, hold one whole save (every
// counter equal) and never be older than the last one seen. Runs until the time or trial count is
// used up and prints one line of figures.
//   save_kill_soak [--seconds S] [--trials N] [--seed N] [--dir DIR]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/files/FileStore.h"
#include "fuzz/SaveKillTrial.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"

namespace fs = std::filesystem;
using iaido::DataManagerScript;
using iaido::PlayerData;
using iaido::SaveLayout;
using iaido::SaveSystem;
using iaido::fuzz::FillWholeSaveProfile;
using iaido::fuzz::IsWholeSave;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Number(const char* s, long& out) {
  char* end = nullptr;
  out = std::strtol(s, &end, 10);
  return *s >= '0' && *s <= '9' && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  long seconds = 60;
  long maxTrials = 0;  // 0: as many as the time allows
  long seed = 1;
  fs::path dir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--dir" && hasValue) {
      dir = argv[++i];
      continue;
    }
    long* target = a == "--seconds" ? &seconds : a == "--trials" ? &maxTrials : a == "--seed" ? &seed : nullptr;
    if (target == nullptr || !hasValue || !Number(argv[++i], *target)) {
      std::fprintf(stderr, "usage: %s [--seconds S] [--trials N] [--seed N] [--dir DIR]\n", argv[0]);
      return 2;
    }
  }
  const bool ownDir = dir.empty();
  if (ownDir) dir = fs::temp_directory_path() / ("iaido-kill-soak-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot make the folder: %s\n", dir.string().c_str(), ec.message().c_str());
    return 2;
  }
  iaido::FileStore store(dir.string());
  SaveSystem::SetFileStore(&store);
  DataManagerScript::ResetStatics();
  DataManagerScript manager;
  FillWholeSaveProfile(1);
  if (!SaveSystem::SavePlayer(manager)) {
    std::fprintf(stderr, "%s: the first save failed\n", (dir / "profile.ozk").string().c_str());
    return 2;
  }

  std::mt19937 rng(static_cast<uint32_t>(seed));
  std::uniform_int_distribution<int> pauseMicros(0, 4000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int32_t onDisk = 1;
  long trials = 0, failures = 0, interrupted = 0, advanced = 0, firstFailure = 0;
  std::string firstReason;
  while ((maxTrials == 0 || trials < maxTrials) && std::chrono::steady_clock::now() < deadline) {
    const int pause = trials % 10 == 9 ? 40000 : pauseMicros(rng);
    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("fork");
      return 2;
    }
    if (child == 0) {
      // As the game saves: through the background writer.
      store.SetWriteInBackground(true);
      for (int32_t v = onDisk + 1;; ++v) {
        FillWholeSaveProfile(v);
        SaveSystem::SavePlayer(manager);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(pause));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ++trials;

    std::string reason;
    const auto loaded = SaveLayout::DecodePlayer(ReadAll(dir / "profile.ozk"));
    if (!WIFSIGNALED(status)) {
      reason = "the saving child ended by itself";
    } else if (loaded.status != SaveLayout::Status::Ok) {
      reason = "profile lost: " + loaded.reason;
    } else if (!IsWholeSave(*loaded.record)) {
      reason = "profile mixes two saves";
    } else if (loaded.record->runCount < onDisk) {
      reason = "profile went back from " + std::to_string(onDisk) + " to " + std::to_string(loaded.record->runCount);
    } else if (fs::exists(dir / "profile.ozk.damaged-1")) {
      reason = "a damaged copy was set aside";
    }
    if (!reason.empty()) {
      if (failures++ == 0) {
        firstFailure = trials;
        firstReason = reason;
      }
      // Start again from a good profile so one fault does not count for every later trial.
      FillWholeSaveProfile(onDisk);
      SaveSystem::SavePlayer(manager);
      fs::remove(dir / "profile.ozk.damaged-1", ec);
      continue;
    }
    ++(loaded.record->runCount == onDisk ? interrupted : advanced);
    onDisk = loaded.record->runCount;
  }
  SaveSystem::SetFileStore(nullptr);
  if (ownDir) fs::remove_all(dir, ec);

  std::printf("kill-during-save: trials %ld, failures %ld, kills before a save completed %ld, after %ld", trials,
              failures, interrupted, advanced);
  if (failures > 0) {
    std::printf(", first failure (trial %ld: %s): %s --seed %ld --trials %ld", firstFailure, firstReason.c_str(),
                argv[0], seed, firstFailure);
  }
  std::printf("\n");
  return failures == 0 ? 0 : 1;
}
