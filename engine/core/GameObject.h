#pragma once
// Named scene objects: transform, optional layout rectangle, tag, active flag,
// parent/children and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedOwned.h"

namespace engine {

class Component;
class Scene;

// Layout rectangle of a user-interface object, relative to its parent's rectangle
// (or the canvas when the parent has none). Canvas units, y up.
struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
};

class GameObject : public SharedOwned {
  public:
    // A new object belongs to no scene until it is added to one or parented.
    static std::shared_ptr<GameObject> Create(std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const override { return destroyed_; }
    // Destroyed at the end of this frame: still there, but on its way out.
    bool DestroyQueued() const { return destroyQueued_; }

    GameObject* Parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays, else the local one.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
    // Last among its parent's children, so it draws over its siblings and takes touches
    // first. A root stays where it is.
    void SetAsLastSibling();
    // A descendant by name or by a path of names joined with '/'; inactive ones too.
    GameObject* FindChild(std::string_view path) const { return FindByPath(children_, path); }
    // The same among `objects`: the path's first name is one of theirs.
    static GameObject* FindByPath(const std::vector<std::shared_ptr<GameObject>>& objects,
                                  std::string_view path);
    // The path of names from the scene root, for messages.
    std::string Path() const;
    Scene* GetScene() const { return scene_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get()); found && !IsGone(*c))
                return found;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    // Used by the layout loader, which builds components by registered name.
    void Attach(std::shared_ptr<Component> component);

    // Transform. Local values are relative to the parent; world values compose them.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 LossyScale() const;

    // Layout rectangle (user-interface objects only).
    bool HasRect() const { return hasRect_; }
    const RectLayout& Layout() const { return rect_; }
    // Makes this a user-interface object (it has a rectangle from now on) and returns the
    // rectangle to change. Reading goes through Layout(), which changes nothing.
    RectLayout& EditLayout() {
        hasRect_ = true;
        return rect_;
    }
    // The rectangle in canvas units, from the anchors up the parent chain.
    Rect WorldRect() const;

  private:
    friend class Scene;
    friend class Engine;
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    static bool IsGone(const Component& c);
    void PropagateActivation(bool nowActive);
    void MarkDestroyed();
    void SetSceneRecursive(Scene* scene);
    void DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    bool hasRect_ = false;
    RectLayout rect_;
};

}  // namespace engine
