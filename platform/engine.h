#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/draw_poses.h"
#include "platform/frame_clock.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/main_thread_queue.h"
#include "platform/prefs/preference_store.h"
#include "platform/quit_signals.h"
#include "platform/random.h"
#include "platform/scene_catalog.h"
#include "platform/scene_object.h"
#include "platform/scheduler.h"
#include "platform/subsystem.h"

namespace platform {

struct EngineConfig {
  // Seed of the random source.
  std::uint64_t seed = 1;
  // The preference store's file; empty keeps the store in memory.
  std::filesystem::path prefsFile;
  // Whether log lines also go to standard error.
  bool echoLog = true;
};

// Owns the scene, the objects kept across loads, time, the scheduler, the services and the
// store, and runs the frame (tick) in the order docs/architecture.md gives.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame that lasted `frameSeconds` of real time.
  void tick(float frameSeconds);

  // Makes a new object, active, as the last child of `parent` (nullptr: a scene root).
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // Destroys the object (with its subtree) at the end of this frame.
  void destroy(SceneObject& object);
  // Destroys the component at the end of this frame.
  void destroy(Component& component);
  // Keeps a root object (and its subtree) alive across scene loads.
  void keepAcrossLoads(SceneObject& object);
  // True for a root object kept across scene loads.
  [[nodiscard]] bool keptAcrossLoads(const SceneObject& object) const;

  // The scene's root objects, in order.
  [[nodiscard]] const std::vector<SceneObject*>& roots() const { return roots_; }
  // The first object named `name`, active or not, depth first over the roots.
  [[nodiscard]] SceneObject* findObject(std::string_view name) const;
  // The active objects with `tag`, in creation order.
  [[nodiscard]] std::vector<SceneObject*> findWithTag(std::string_view tag) const;
  // The first component of type T on any object, active or not.
  template <class T>
  [[nodiscard]] T* findComponent() const {
    for (Component* component : components_) {
      if (auto* typed = dynamic_cast<T*>(component)) {
        return typed;
      }
    }
    return nullptr;
  }
  [[nodiscard]] std::size_t objectCount() const { return objects_.size(); }

  // Scenes.
  [[nodiscard]] SceneCatalog& scenes() { return scenes_; }
  // Replaces the scene by `name` at the end of this frame (after the caller returns).
  void loadScene(std::string name);
  // Replaces the scene in the background: done on a later frame.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string name);
  // Replaces the scene by `name` now (start-up, tests). Asked for during a frame, or while a
  // scene is being built, it waits for the frame's end as loadScene does: the caller and its
  // object live on until then.
  void openScene(std::string_view name);
  // Replaces the scene with what `builder` makes, now; during a frame at its end, as above.
  void openScene(std::string_view name, const SceneBuilder& builder);
  [[nodiscard]] const std::string& sceneName() const { return sceneName_; }

  // Services.
  [[nodiscard]] FrameClock& time() { return clock_; }
  [[nodiscard]] const FrameClock& time() const { return clock_; }
  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] PreferenceStore& prefs() { return *prefs_; }
  [[nodiscard]] const PreferenceStore& prefs() const { return *prefs_; }
  [[nodiscard]] Log& log() { return log_; }
  [[nodiscard]] MainThreadQueue& mainThread() { return mainThread_; }
  [[nodiscard]] DrawPoses& drawPoses() { return drawPoses_; }
  [[nodiscard]] const DrawPoses& drawPoses() const { return drawPoses_; }

  // Adds a service that takes part in the frame; services run in the order added.
  template <class T, class... Args>
  T& addSubsystem(Args&&... args) {
    static_assert(std::is_base_of_v<Subsystem, T>);
    auto service = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *service;
    subsystems_.push_back(std::move(service));
    return ref;
  }
  // The service of type T, or nullptr when none was added.
  template <class T>
  [[nodiscard]] T* subsystem() const {
    for (const auto& service : subsystems_) {
      if (auto* typed = dynamic_cast<T*>(service.get())) {
        return typed;
      }
    }
    return nullptr;
  }

  // State that the code running on the engine keeps for the engine's lifetime, without the engine
  // knowing its type: one default-made T per engine, made on first use, destroyed with the
  // engine after the objects. Two engines never share it.
  template <class T>
  [[nodiscard]] T& state() {
    for (const StateSlot& slot : states_) {
      if (slot.key == &kStateKey<T>) {
        return *static_cast<T*>(slot.object.get());
      }
    }
    return resetState<T>();
  }
  // Replaces the state of type T with a fresh one and returns it.
  template <class T>
  T& resetState() {
    StateSlot fresh{&kStateKey<T>, std::make_shared<T>()};
    T& made = *static_cast<T*>(fresh.object.get());
    for (StateSlot& slot : states_) {
      if (slot.key == &kStateKey<T>) {
        slot = std::move(fresh);
        return made;
      }
    }
    states_.push_back(std::move(fresh));
    return made;
  }

  // The screen's sleep time-out in seconds; -1 never sleeps.
  void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
  [[nodiscard]] int sleepTimeout() const { return sleepTimeout_; }

  // Asks the main loop to end after this frame.
  void requestQuit() { quitRequested_ = true; }
  // Also true once a quit signal has arrived (catchQuitSignals).
  [[nodiscard]] bool quitRequested() const { return quitRequested_ || quitSignalled(); }
  // Runs every component's quit hook once and saves the store.
  void shutdown();
  // Tells the components of active objects that the application lost or regained focus;
  // losing it also saves the store, as the game may not come back.
  void setFocus(bool hasFocus);
  [[nodiscard]] bool hasFocus() const { return hasFocus_; }

  // Called by objects and components.
  void onComponentAttached(Component& component);
  void onActivated(const std::vector<SceneObject*>& activated);
  // A cleared scratch list for one activation pass, so showing objects allocates nothing in
  // steady play; an onEnable that activates more takes the next list. Give it back after.
  [[nodiscard]] std::vector<SceneObject*>& takeActivationList();
  void giveBackActivationList();
  void onComponentEnabled(Component& component);
  // A fresh value for SceneObject::poseStamp.
  [[nodiscard]] std::uint64_t nextPoseStamp() { return ++poseStamps_; }
  // An object's active-in-scene state or a component's enabled flag changed.
  void activityChanged() {
    ++activityStamp_;
    runningDirty_ = true;
  }
  // A component turned out to do nothing in one of the passes.
  void passListsChanged() { runningDirty_ = true; }
  // Rises each time an object's active-in-scene state or a component's enabled flag changes:
  // services that keep lists of live components rebuild them when it moves.
  [[nodiscard]] std::uint64_t activityStamp() const { return activityStamp_; }
  // An object changed parent.
  void hierarchyChanged() { ++hierarchyStamp_; }
  // Rises each time an object changes parent: lists kept in scene order re-sort when it moves.
  [[nodiscard]] std::uint64_t hierarchyStamp() const { return hierarchyStamp_; }
  [[nodiscard]] std::vector<SceneObject*>& rootList() { return roots_; }
  [[nodiscard]] bool inFrame() const { return inFrame_; }

 private:
  void activate(Component& component);
  void runQueuedStarts();
  template <class Step>
  void forEachRunning(Component::Pass pass, Step step);
  void destroyQueued();
  void destroyNow(SceneObject& object);
  void openNow(std::string_view name);
  void replaceScene(std::string_view name, const SceneBuilder& builder);
  void runSceneLoads();
  void snapshotComponents();
  [[nodiscard]] static bool isRunning(const Component& component);
  void refreshRunning();
  template <class Step>
  void finishPassOverAll(std::uint64_t afterOrder, Step step);

  // One key per state type: the address of its own instance of this variable.
  template <class T>
  static constexpr char kStateKey = 0;
  struct StateSlot {
    const char* key;
    std::shared_ptr<void> object;  // the engine holds the only owner
  };

  EngineConfig config_;
  Log log_;
  std::unique_ptr<PreferenceStore> prefs_;
  FrameClock clock_;
  DrawPoses drawPoses_;
  Scheduler scheduler_;
  Random random_;
  MainThreadQueue mainThread_;
  SceneCatalog scenes_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<StateSlot> states_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;
  std::vector<Component*> snapshot_;
  // Per pass: started, enabled components on active objects, in attach order, as of the last
  // refresh.
  std::array<std::vector<Component*>, Component::kPassCount> running_;
  bool runningDirty_ = true;
  bool joinedDuringPass_ = false;
  std::uint64_t nextAttachOrder_ = 0;
  std::uint64_t poseStamps_ = 0;
  std::uint64_t activityStamp_ = 0;
  std::uint64_t hierarchyStamp_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> startBatch_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<SceneObject*> survivors_;
  std::deque<std::vector<SceneObject*>> activationLists_;  // a deque keeps references stable
  std::size_t activationDepth_ = 0;

  std::string sceneName_;
  std::string pendingScene_;
  std::optional<SceneBuilder> pendingBuilder_;  // set when the pending scene has its own builder
  struct PendingAsyncLoad {
    std::shared_ptr<SceneLoad> load;
    long long requestedFrame;
  };
  std::vector<PendingAsyncLoad> asyncLoads_;

  bool building_ = false;
  bool replacing_ = false;  // inside replaceScene, its awakes and starts included
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool hasFocus_ = true;
  int sleepTimeout_ = 0;
};

}  // namespace platform
