/*
 * Keeps the object tree and works out activation and placement from it. A parent shares ownership
 * of its children, while a child points back with a plain pointer. An object is active only if it
 * has a scene and every flag from it up to its root is set; when that result changes,
 * PropagateActivation passes it down to the engine, which calls the components. World position,
 * rotation and scale are computed from the parent chain at each request, with rect objects placed
 * by anchors instead of local positions.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

// "Canvas/Panel/Button" gives "Canvas" and leaves "Panel/Button" in `rest`; a path without a slash
// leaves `rest` empty. Both are views into `path`.
std::string_view FirstSegment(std::string_view path, std::string_view& rest) {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        rest = {};
        return path;
    }
    rest = path.substr(slash + 1);
    return path.substr(0, slash);
}

}  // namespace

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
    return std::shared_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject::~GameObject() {
    // A component held elsewhere can outlive its object, so its back pointer must not dangle.
    for (auto& c : components_)
        c->owner_ = nullptr;
}

bool GameObject::IsGone(const Component& c) {
    return c.IsDestroyed();
}

bool GameObject::ActiveInHierarchy() const {
    // A newly created object has no scene, so it stays inactive until it is given a parent or made
    // a root.
    if (destroyed_ || !scene_)
        return false;
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_)
        return;
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    bool nowActive = ActiveInHierarchy();
    // Under an inactive parent only the flag changes; it takes effect when the parent wakes and
    // the walk reaches this child.
    if (wasActive != nowActive)
        PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool nowActive) {
    if (!Engine::HasCurrent())
        return;
    Engine& engine = Engine::Current();
    // Components may add or remove siblings from their callbacks: walk a copy.
    auto components = components_;
    for (auto& c : components) {
        // An Awake that put its object away (a duplicate manager): the rest stay asleep.
        if (nowActive && !ActiveInHierarchy())
            return;
        // Disabled components are passed over in both directions, so waking an object does not
        // enable them.
        if (c->destroyed_ || !c->enabled_)
            continue;
        if (nowActive) {
            engine.Activate(*c);
        } else {
            engine.Deactivate(*c);
        }
    }
    auto children = children_;
    for (auto& child : children) {
        // A callback may have switched this object off, which already put its subtree to sleep;
        // going on would wake children under an inactive parent.
        if (nowActive && !ActiveInHierarchy())
            return;
        if (child->activeSelf_ && !child->destroyed_)
            child->PropagateActivation(nowActive);
    }
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    // Set before activation, since Awake may run inside this call and reach for its object.
    component->owner_ = this;
    components_.push_back(component);
    if (ActiveInHierarchy() && Engine::HasCurrent())
        Engine::Current().Activate(*component);
}

// The new parent must not lie below this object, or walks up the chain would never end. A null
// parent makes it a root of the active scene, even if it came from the persistent one.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this)
        return;
    // Read before the move, because afterwards the same local values mean another place.
    Vector3 world = Position();
    float worldRotation = Rotation();
    bool wasActive = ActiveInHierarchy();
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(self);
        SetSceneRecursive(parent->scene_);
    } else if (Engine::HasCurrent()) {
        Engine::Current().ActiveScene().roots_.push_back(self);
        SetSceneRecursive(&Engine::Current().ActiveScene());
    }
    // Only position and rotation are restored. The local scale is kept, so the world size can
    // change with the parent's scale.
    if (worldPositionStays) {
        SetPosition(world);
        SetRotation(worldRotation);
    }
    bool nowActive = ActiveInHierarchy();
    // Moving between two active parents changes nothing here, so components get no OnDisable or
    // OnEnable.
    if (wasActive != nowActive)
        PropagateActivation(nowActive);
}

void GameObject::SetAsLastSibling() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    auto self =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    // Moves this one to the end and keeps the others in order: for B, [A, B, C] becomes [A, C, B].
    std::rotate(self, self + 1, siblings.end());
}

// Leaves scene_ as it was; the caller sets it afterwards.
void GameObject::DetachFromParent() {
    auto self = shared_from_this();  // keeps us alive while we leave our owner
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [&](auto& c) { return c.get() == this; }),
                       siblings.end());
        parent_ = nullptr;
    } else if (scene_) {
        scene_->RemoveRoot(this);
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->SetSceneRecursive(scene);
}

void GameObject::MarkDestroyed() {
    destroyed_ = true;
    for (auto& c : components_)
        c->destroyed_ = true;
    for (auto& child : children_)
        child->MarkDestroyed();
}

GameObject* GameObject::FindByPath(const std::vector<std::shared_ptr<GameObject>>& objects,
                                   std::string_view path) {
    std::string_view rest;
    std::string_view head = FirstSegment(path, rest);
    for (auto& object : objects) {
        if (object->destroyed_ || object->name_ != head)
            continue;
        if (rest.empty())
            return object.get();
        // Siblings may share a name, so a match without the rest of the path does not end the
        // search.
        if (GameObject* found = object->FindChild(rest))
            return found;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Vector3 GameObject::Position() const {
    if (hasRect_) {
        // A rect object's position is its pivot point: x 100, width 200 and pivot 0.5 give 200.
        Rect r = WorldRect();
        return {r.x + r.width * rect_.pivot.x, r.y + r.height * rect_.pivot.y, localPosition_.z};
    }
    if (!parent_)
        return localPosition_;
    Vector3 scale = parent_->LossyScale();
    Vector3 scaled{localPosition_.x * scale.x, localPosition_.y * scale.y, localPosition_.z};
    return parent_->Position() + RotateZ(scaled, parent_->Rotation());
}

void GameObject::SetPosition(Vector3 world) {
    if (hasRect_) {
        Vector3 now = Position();
        // WorldRect adds anchoredPosition unscaled, so the world difference applies directly: from
        // 200 to 250 adds 50.
        rect_.anchoredPosition = rect_.anchoredPosition + Vector2{world.x - now.x, world.y - now.y};
        localPosition_.z = world.z;
        return;
    }
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    // Undoes the steps of Position in reverse: subtract the parent's position, turn back, then
    // divide by its scale. An axis with zero scale gets 0 instead of a division by zero.
    Vector3 local = RotateZ(world - parent_->Position(), -parent_->Rotation());
    Vector3 scale = parent_->LossyScale();
    localPosition_ = {scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0,
                      world.z};
}

float GameObject::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void GameObject::SetRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->Rotation() : worldDegrees;
}

Vector3 GameObject::LossyScale() const {
    if (!parent_)
        return localScale_;
    Vector3 p = parent_->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Rect GameObject::WorldRect() const {
    Rect parentRect{0, 0, Screen::kReferenceCanvas.x, Screen::kReferenceCanvas.y};
    // A parent without a rect is ignored, and the reference canvas stands in for it.
    if (parent_ && parent_->hasRect_)
        parentRect = parent_->WorldRect();
    float minX = parentRect.x + parentRect.width * rect_.anchorMin.x;
    float maxX = parentRect.x + parentRect.width * rect_.anchorMax.x;
    float minY = parentRect.y + parentRect.height * rect_.anchorMin.y;
    float maxY = parentRect.y + parentRect.height * rect_.anchorMax.y;
    // With both anchors at one point the size is sizeDelta itself; spread apart, sizeDelta adds to
    // the span. Anchors 0 to 1 in an 800 wide parent with sizeDelta -40 give 760.
    float width = (maxX - minX) + rect_.sizeDelta.x;
    float height = (maxY - minY) + rect_.sizeDelta.y;
    // The pivot sits at the anchors' reference point plus the anchored position.
    float pivotX = Lerp(minX, maxX, rect_.pivot.x) + rect_.anchoredPosition.x;
    float pivotY = Lerp(minY, maxY, rect_.pivot.y) + rect_.anchoredPosition.y;
    // Steps back from the pivot to the minimum corner. In that example, pivot 0.5 and no offset
    // put the pivot at 400 and the corner at 400 - 380 = 20 from the parent's edge.
    return {pivotX - width * rect_.pivot.x, pivotY - height * rect_.pivot.y, width, height};
}

}  // namespace engine
