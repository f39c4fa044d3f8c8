#include "platform/engine.h"

#include <algorithm>
#include <cassert>

namespace platform {

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
  log_.setEcho(config_.echoLog ? stderr : nullptr);
  if (config_.prefsFile.empty()) {
    prefs_ = std::make_unique<PreferenceStore>();
  } else {
    prefs_ = std::make_unique<PreferenceStore>(config_.prefsFile,
                                               [this](std::string_view line) { log_.write(line); });
  }
  // Room for a full scene, so that steady frames never grow these lists.
  components_.reserve(4096);
  snapshot_.reserve(4096);
  for (auto& list : running_) {
    list.reserve(4096);
  }
  startQueue_.reserve(256);
  startBatch_.reserve(256);
}

Engine::~Engine() {
  // Objects (and with them their components) go before the services they may use.
  roots_.clear();
  components_.clear();
  while (!objects_.empty()) {
    objects_.pop_back();
  }
  subsystems_.clear();
  states_.clear();
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *objects_.back();
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
    object.activeInHierarchy_ = parent->activeInHierarchy();
  } else {
    roots_.push_back(&object);
  }
  return object;
}

void Engine::destroy(SceneObject& object) {
  if (!object.destroyQueued_) {
    object.destroyQueued_ = true;
    destroyObjects_.push_back(&object);
  }
}

void Engine::destroy(Component& component) {
  if (!component.destroyQueued_) {
    component.destroyQueued_ = true;
    destroyComponents_.push_back(&component);
  }
}

void Engine::keepAcrossLoads(SceneObject& object) {
  if (object.parent() != nullptr) {
    object.setParent(nullptr);
  }
  if (std::find(survivors_.begin(), survivors_.end(), &object) == survivors_.end()) {
    survivors_.push_back(&object);
  }
}

bool Engine::keptAcrossLoads(const SceneObject& object) const {
  return std::find(survivors_.begin(), survivors_.end(), &object) != survivors_.end();
}

SceneObject* Engine::findObject(std::string_view name) const {
  for (SceneObject* root : roots_) {
    if (SceneObject* found = root->findInSubtree(name)) {
      return found;
    }
  }
  return nullptr;
}

std::vector<SceneObject*> Engine::findWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (const auto& object : objects_) {
    if (object->activeInHierarchy() && object->compareTag(tag) && !object->destroyQueued_) {
      found.push_back(object.get());
    }
  }
  return found;
}

void Engine::onComponentAttached(Component& component) {
  component.attachOrder_ = nextAttachOrder_++;
  components_.push_back(&component);
  if (!building_ && component.object().activeInHierarchy()) {
    activate(component);
  }
}

void Engine::onActivated(const std::vector<SceneObject*>& activated) {
  if (building_) {
    return;
  }
  for (SceneObject* object : activated) {
    // Index loop: an awake may add components to its own object.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      if (object->activeInHierarchy()) {
        activate(*object->components_[i]);
      }
    }
  }
}

std::vector<SceneObject*>& Engine::takeActivationList() {
  if (activationDepth_ == activationLists_.size()) {
    activationLists_.emplace_back().reserve(64);
  }
  std::vector<SceneObject*>& list = activationLists_[activationDepth_++];
  list.clear();
  return list;
}

void Engine::giveBackActivationList() { --activationDepth_; }

void Engine::onComponentEnabled(Component& component) {
  if (!building_ && component.object().activeInHierarchy()) {
    activate(component);
  }
}

void Engine::activate(Component& component) {
  if (!component.awoken_) {
    component.awoken_ = true;
    component.awake();
  }
  if (component.enabled_ && component.object().activeInHierarchy()) {
    if (component.started_) {
      joinedDuringPass_ = true;
    }
    component.onEnable();
    if (!component.started_ && !component.startQueued_) {
      component.startQueued_ = true;
      startQueue_.emplace_back(&component);
    }
  }
}

void Engine::runQueuedStarts() {
  // A start may activate more objects; their starts run in the same pass.
  while (!startQueue_.empty()) {
    startBatch_.swap(startQueue_);
    for (const Ref<Component>& ref : startBatch_) {
      Component* component = ref.get();
      if (component == nullptr) {
        continue;
      }
      component->startQueued_ = false;
      if (!component->started_ && component->isActiveAndEnabled()) {
        component->started_ = true;
        runningDirty_ = true;
        component->start();
      }
    }
    startBatch_.clear();
  }
}

void Engine::snapshotComponents() {
  snapshot_.clear();
  snapshot_.insert(snapshot_.end(), components_.begin(), components_.end());
}

bool Engine::isRunning(const Component& component) {
  return component.started_ && component.enabled_ && component.object_->activeInHierarchy_;
}

void Engine::refreshRunning() {
  if (!runningDirty_) {
    return;
  }
  for (auto& list : running_) {
    list.clear();
  }
  for (Component* component : components_) {
    if (!isRunning(*component)) {
      continue;
    }
    for (std::size_t pass = 0; pass < Component::kPassCount; ++pass) {
      if (!component->skips(static_cast<Component::Pass>(pass))) {
        running_[pass].push_back(component);
      }
    }
  }
  runningDirty_ = false;
}

template <class Step>
void Engine::forEachRunning(Component::Pass pass, Step step) {
  // A pass visits, in attach order, the components running at the moment it reaches them.
  // Most frames change nothing, so it walks the list of those running when it began (less
  // those known to do nothing in this pass); a started component that comes back mid-pass
  // sends the rest of the pass through the whole list, so it still gets its call when it sits
  // further on. Destruction waits for the end of the frame, so every pointer stays valid.
  refreshRunning();
  joinedDuringPass_ = false;
  const std::vector<Component*>& list = running_[static_cast<std::size_t>(pass)];
  for (Component* component : list) {
    if (isRunning(*component)) {
      step(*component);
    }
    if (joinedDuringPass_) {
      finishPassOverAll(component->attachOrder_, step);
      return;
    }
  }
}

template <class Step>
void Engine::finishPassOverAll(std::uint64_t afterOrder, Step step) {
  // Over a copy: callbacks may add components.
  snapshotComponents();
  auto next = std::upper_bound(
      snapshot_.begin(), snapshot_.end(), afterOrder,
      [](std::uint64_t order, const Component* c) { return order < c->attachOrder_; });
  for (; next != snapshot_.end(); ++next) {
    if (isRunning(**next)) {
      step(**next);
    }
  }
}

void Engine::tick(float frameSeconds) {
  assert(!inFrame_);
  inFrame_ = true;

  // 1. Input for this frame, and work posted from other threads.
  mainThread_.drain();
  for (auto& service : subsystems_) {
    service->frameInput();
  }
  runQueuedStarts();

  // 2. Fixed steps.
  clock_.beginFrame(frameSeconds);
  while (clock_.takeFixedStep()) {
    clock_.setInFixedStep(true);
    drawPoses_.beginStep();
    runQueuedStarts();
    {
      const DrawPoses::Motion motion(drawPoses_);
      forEachRunning(Component::Pass::kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
    }
    for (auto& service : subsystems_) {
      service->physicsStep(FrameClock::kFixedStep);
    }
    for (auto& service : subsystems_) {
      service->afterPhysicsStep();
    }
    clock_.setInFixedStep(false);
  }

  // 3. Per-frame updates.
  runQueuedStarts();
  forEachRunning(Component::Pass::kUpdate, [](Component& c) { c.update(); });

  // 4. Delayed calls that are due, then waiting routines.
  scheduler_.runDue(clock_.time());
  scheduler_.resumeRoutines(clock_.frameCount());

  // 5. Animation.
  for (auto& service : subsystems_) {
    service->animate(clock_.deltaTime());
  }

  // 6. After all updates; then what was destroyed this frame goes.
  runQueuedStarts();
  forEachRunning(Component::Pass::kLateUpdate, [](Component& c) { c.lateUpdate(); });
  destroyQueued();

  // 7. Deferred scene loads.
  runSceneLoads();

  prefs_->commitFrame();
  for (auto& service : subsystems_) {
    service->frameEnd();
  }
  clock_.endFrame();
  inFrame_ = false;
}

void Engine::destroyQueued() {
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Component*> components;
    components.swap(destroyComponents_);
    for (Component* component : components) {
      if (component->object().destroyQueued_) {
        continue;  // goes with its object
      }
      scheduler_.forget(*component);
      std::erase(components_, component);
      runningDirty_ = true;
      auto& owned = component->object().components_;
      std::erase_if(owned, [&](const auto& c) { return c.get() == component; });
    }
    std::vector<SceneObject*> objects;
    objects.swap(destroyObjects_);
    for (SceneObject* object : objects) {
      destroyNow(*object);
    }
  }
}

void Engine::destroyNow(SceneObject& object) {
  // Children first, so each object leaves its parent's list before the parent goes.
  while (!object.children_.empty()) {
    destroyNow(*object.children_.back());
  }
  for (const auto& component : object.components_) {
    scheduler_.forget(*component);
    std::erase(components_, component.get());
  }
  runningDirty_ = true;
  std::erase(object.siblings(), &object);
  std::erase(survivors_, &object);
  std::erase(destroyObjects_, &object);
  std::erase_if(objects_, [&](const auto& owned) { return owned.get() == &object; });
}

void Engine::loadScene(std::string name) {
  pendingScene_ = std::move(name);
  pendingBuilder_.reset();
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string name) {
  auto load = std::make_shared<SceneLoad>();
  load->scene = std::move(name);
  asyncLoads_.push_back(PendingAsyncLoad{load, clock_.frameCount()});
  return load;
}

void Engine::runSceneLoads() {
  if (!pendingScene_.empty()) {
    const std::string name = std::exchange(pendingScene_, {});
    const std::optional<SceneBuilder> builder = std::exchange(pendingBuilder_, std::nullopt);
    if (builder) {
      replaceScene(name, *builder);
    } else {
      openNow(name);
    }
    return;
  }
  // A background load completes on the frame after it was asked for.
  for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
    if (asyncLoads_[i].requestedFrame < clock_.frameCount()) {
      const std::shared_ptr<SceneLoad> load = asyncLoads_[i].load;
      asyncLoads_.erase(asyncLoads_.begin() + static_cast<std::ptrdiff_t>(i));
      openNow(load->scene);
      load->progress = 1.0F;
      load->done = true;
      return;
    }
  }
}

void Engine::openScene(std::string_view name) {
  // Replacing the scene under a running callback would free the caller and the lists the
  // frame is walking, so a load asked for mid-frame waits, in every build.
  if (inFrame_ || replacing_) {
    loadScene(std::string(name));
    return;
  }
  openNow(name);
}

void Engine::openScene(std::string_view name, const SceneBuilder& builder) {
  if (inFrame_ || replacing_) {
    pendingScene_ = std::string(name);
    pendingBuilder_ = builder;
    return;
  }
  replaceScene(name, builder);
}

void Engine::openNow(std::string_view name) {
  const SceneBuilder* builder = scenes_.find(name);
  if (builder == nullptr) {
    log_.write("no scene named \"" + std::string(name) + "\"");
    return;
  }
  const SceneBuilder copy = *builder;  // the catalogue may change while the scene builds
  replaceScene(name, copy);
}

void Engine::replaceScene(std::string_view name, const SceneBuilder& builder) {
  replacing_ = true;
  for (auto& service : subsystems_) {
    service->sceneUnloading();
  }
  const std::vector<SceneObject*> roots = roots_;
  for (SceneObject* root : roots) {
    if (std::find(survivors_.begin(), survivors_.end(), root) == survivors_.end()) {
      destroyNow(*root);
    }
  }
  sceneName_ = std::string(name);

  // Build with callbacks held back, then every awake (and onEnable), then every start.
  const std::size_t firstNew = components_.size();
  building_ = true;
  builder(*this);
  building_ = false;
  const std::vector<Component*> created(components_.begin() + static_cast<std::ptrdiff_t>(firstNew),
                                        components_.end());
  for (Component* component : created) {
    if (component->object().activeInHierarchy()) {
      activate(*component);
    }
  }
  runQueuedStarts();
  replacing_ = false;
}

void Engine::setFocus(bool hasFocus) {
  if (hasFocus_ == hasFocus) {
    return;
  }
  hasFocus_ = hasFocus;
  snapshotComponents();
  for (Component* component : snapshot_) {
    if (component->object().activeInHierarchy()) {
      component->onApplicationFocus(hasFocus);
    }
  }
  if (!hasFocus) {
    prefs_->save();
  }
}

void Engine::shutdown() {
  if (shutDown_) {
    return;
  }
  shutDown_ = true;
  snapshotComponents();
  for (Component* component : snapshot_) {
    if (component->object().activeInHierarchy()) {
      component->onApplicationQuit();
    }
  }
  prefs_->save();
}

}  // namespace platform
