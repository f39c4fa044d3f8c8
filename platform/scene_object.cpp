/*
 * Implements the scene tree: links, active state, transforms and the matrices worked out from
 * them. A transform setter notes the old local pose, writes the new one and stamps the whole
 * subtree, and localToWorld rebuilds its cached matrix when the stamp differs. The engine supplies
 * the stamps, step numbers, root list and a reusable activation list. An accepted change of parent
 * or active flag ends in refreshActiveInHierarchy, which settles the subtree's flags before the
 * engine receives the newly active objects.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/engine.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Components go first, newest first, while the object they sit on is still whole.
  while (!components_.empty()) {
    components_.pop_back();
  }
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  refreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy());
}

// Works down from the parent's state and lists the objects that turned active, parents before
// children. A child whose own flag is off stays inactive when its parent turns on, so it is not
// listed and its subtree is skipped.
void SceneObject::collectActivated(bool parentActive, std::vector<SceneObject*>& activated) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) {
    return;  // the subtree below keeps its state too
  }
  activeInHierarchy_ = now;
  engine_->activityChanged();
  if (now) {
    activated.push_back(this);
  }
  for (SceneObject* child : children_) {
    child->collectActivated(now, activated);
  }
}

void SceneObject::refreshActiveInHierarchy(bool parentActive) {
  // The list is borrowed from the engine until giveBackActivationList. It is handed over after the
  // walk, so whatever onActivated runs sees settled flags and cannot alter children_ in the middle
  // of the loop.
  std::vector<SceneObject*>& activated = engine_->takeActivationList();
  collectActivated(parentActive, activated);
  if (!activated.empty()) {
    engine_->onActivated(activated);
  }
  engine_->giveBackActivationList();
}

std::vector<SceneObject*>& SceneObject::siblings() const {
  return parent_ != nullptr ? parent_->children_ : engine_->rootList();
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  // Walking up from the new parent meets this object if the parent is the object itself or lies
  // below it. Such a link would close a loop that the recursive walks never leave.
  for (const SceneObject* node = parent; node != nullptr; node = node->parent_) {
    if (node == this) {
      engine_->log().write("cannot move \"" + name_ + "\" under its own subtree");
      return;
    }
  }
  // The world pose is read while parent_ still names the old parent.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();

  std::vector<SceneObject*>& oldSiblings = siblings();
  // siblings() depends on parent_, so the removal comes before the change and the insertion after
  // it. Moving to the same parent makes the object the last child.
  oldSiblings.erase(std::find(oldSiblings.begin(), oldSiblings.end(), this));
  parent_ = parent;
  siblings().push_back(this);
  engine_->hierarchyChanged();

  if (keepWorldPose) {
    // The fields are written directly because one touchPose below covers all three, where the
    // setters would stamp the subtree for each.
    localPosition_ = localPositionFor(worldPosition);
    localRotation_ = localRotationFor(worldRotation);
    const Vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vec3(1.0F);
    // A world scale of 6 under a parent scale of 2 gives a local scale of 3. An axis where the
    // parent's scale is zero cannot be divided, so it takes the world value.
    localScale_ = Vec3(parentScale.x != 0.0F ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0.0F ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0.0F ? worldScale.z / parentScale.z : worldScale.z);
  }
  touchPose();  // a new parent is a new pose, whatever the local values
  snapDrawPose();
  refreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy());
}

SceneObject* SceneObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

std::size_t SceneObject::siblingIndex() const {
  const std::vector<SceneObject*>& list = siblings();
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* node = this;
  // For "a/b" the first pass finds a among the direct children and the second finds b below it.
  // The first match is followed without backtracking, so a second child named a is not tried. An
  // empty path gives nullptr.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const auto it = std::find_if(node->children_.begin(), node->children_.end(),
                                 [&](const SceneObject* c) { return c->name_ == part; });
    if (it == node->children_.end()) {
      return nullptr;
    }
    node = *it;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return node == this ? nullptr : const_cast<SceneObject*>(node);
}

SceneObject* SceneObject::findInSubtree(std::string_view name) {
  if (name_ == name) {
    return this;
  }
  for (SceneObject* child : children_) {
    if (SceneObject* found = child->findInSubtree(name)) {
      return found;
    }
  }
  return nullptr;
}

Mat4 SceneObject::localMatrix() const {
  // Applied to a point from right to left: scale, rotation, then translation.
  return glm::translate(Mat4(1.0F), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(Mat4(1.0F), localScale_);
}

Mat4 SceneObject::localToWorld() const {
  // Comparing the object's own stamp also catches moves of its parents, since touchPose stamps
  // everything below. The differing initial stamps force the first computation.
  if (worldStamp_ != poseStamp_) {
    world_ = parent_ != nullptr ? parent_->localToWorld() * localMatrix() : localMatrix();
    worldStamp_ = poseStamp_;
  }
  return world_;
}

// The first move in a step stores the starting pose and later moves in that step keep it, so
// drawing spans the whole step. After a snap the step number already matches, so later moves in
// the same step leave the jump standing.
void SceneObject::willMove() {
  const DrawPoses& poses = engine_->drawPoses();
  if (!poses.inMotion()) {
    snapDrawPose();
  } else if (stepStart_.step != poses.step()) {
    stepStart_ = {localPosition_, localRotation_, localScale_, poses.step(), false};
  }
}

void SceneObject::snapDrawPose() {
  stepStart_.step = engine_->drawPoses().step();
  stepStart_.jumped = true;
}

bool SceneObject::movesWithSteps() const {
  return stepStart_.step == engine_->drawPoses().step() && !stepStart_.jumped;
}

Mat4 SceneObject::interpolatedLocalMatrix() const {
  if (!movesWithSteps()) {
    return localMatrix();
  }
  // With a fraction of 0.25, a step from x = 0 to x = 4 is drawn at x = 1.
  const float t = engine_->time().stepFraction();
  return glm::translate(Mat4(1.0F), glm::mix(stepStart_.position, localPosition_, t)) *
         glm::mat4_cast(glm::slerp(stepStart_.rotation, localRotation_, t)) *
         glm::scale(Mat4(1.0F), glm::mix(stepStart_.scale, localScale_, t));
}

Mat4 SceneObject::drawMatrix() const {
  // Most objects stand still between steps, as does everything not below a moving object.
  const SceneObject* node = this;
  // With nothing moving from here to the root, the cached world matrix serves. Otherwise the local
  // matrices are composed upwards, and a still object below a moving one contributes its plain
  // local matrix.
  while (node != nullptr && !node->movesWithSteps()) {
    node = node->parent_;
  }
  if (node == nullptr) {
    return localToWorld();
  }
  const Mat4 local = interpolatedLocalMatrix();
  return parent_ != nullptr ? parent_->drawMatrix() * local : local;
}

Vec3 SceneObject::position() const {
  if (parent_ == nullptr) {
    return localPosition_;
  }
  return {parent_->localToWorld() * Vec4(localPosition_, 1.0F)};
}

Vec3 SceneObject::localPositionFor(Vec3 world) const {
  return parent_ == nullptr ? world
                            : Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1.0F));
}

void SceneObject::setPosition(Vec3 world) { setLocalPosition(localPositionFor(world)); }

Quat SceneObject::rotation() const {
  return parent_ == nullptr ? localRotation_ : glm::normalize(parent_->rotation() * localRotation_);
}

Quat SceneObject::localRotationFor(Quat world) const {
  // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
  // products depend on order.
  return glm::normalize(parent_ == nullptr ? world : glm::inverse(parent_->rotation()) * world);
}

void SceneObject::setRotation(Quat world) { setLocalRotation(localRotationFor(world)); }

Vec3 SceneObject::lossyScale() const {
  // Scales multiply axis by axis without regard to rotation, so under a turned, unevenly scaled
  // parent the result is approximate.
  return parent_ == nullptr ? localScale_ : parent_->lossyScale() * localScale_;
}

void SceneObject::lookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 direction = target - position();
  // A target at the object's own position gives no direction, and normalizing a zero vector would
  // put NaN into the rotation.
  if (glm::length(direction) < 1e-6F) {
    return;
  }
  // quatLookAt looks down -z; our forward is +z.
  setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

void SceneObject::touchPose() { stampSubtree(engine_->nextPoseStamp()); }

void SceneObject::stampSubtree(std::uint64_t stamp) {
  poseStamp_ = stamp;
  for (SceneObject* child : children_) {
    child->stampSubtree(stamp);
  }
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  // The back link is set before the engine is told, so the component already knows its object in
  // onComponentAttached.
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  engine_->onComponentAttached(ref);
}

}  // namespace platform
