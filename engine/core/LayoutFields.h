#pragma once
// How layout values become component fields. Include this in the .cpp that defines a
// component's Fields() and in the module's registration file.
//
// A module adds a field type by specialising FieldCodec<V> with
//   static void Decode(const LayoutNode&, V&, LoadContext&);

#include <concepts>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/LayoutNode.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

template <class V, class = void>
struct FieldCodec;

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_same_v<V, std::string>>> {
    static void Decode(const LayoutNode& node, V& out, LoadContext& ctx) {
        std::optional<V> value = node.As<V>();
        if (!value) {
            ctx.Fail("expected " +
                     std::string(std::is_same_v<V, bool>          ? "true or false"
                                 : std::is_same_v<V, std::string> ? "a text"
                                                                  : "a number") +
                     ", got " + node.Describe());
        }
        out = std::move(*value);
    }
};

template <>
struct FieldCodec<Vector2> {
    static void Decode(const LayoutNode& node, Vector2& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Vector3> {
    static void Decode(const LayoutNode& node, Vector3& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static void Decode(const LayoutNode& node, Color& out, LoadContext& ctx);
};

// The index of the value `node` names among `names`; fails on any other text.
size_t DecodeEnumIndex(const LayoutNode& node, std::span<const std::string_view> names,
                       LoadContext& ctx);

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Decode(const LayoutNode& node, V& out, LoadContext& ctx) {
        out = static_cast<V>(DecodeEnumIndex(node, EnumNames<V>::kNames, ctx));
    }
};

// An object reference: the path of names from the file's roots ("Canvas/Panel/Button").
template <>
struct FieldCodec<Ref<GameObject>> {
    static void Decode(const LayoutNode& node, Ref<GameObject>& out, LoadContext& ctx) {
        std::string path;
        FieldCodec<std::string>::Decode(node, path, ctx);
        ctx.ResolveLater(path, [&out](GameObject& target, LoadContext&) { out = Ref(&target); });
    }
};

// A component reference: the object's path; the component is the first of that type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Decode(const LayoutNode& node, Ref<T>& out, LoadContext& ctx) {
        std::string path;
        FieldCodec<std::string>::Decode(node, path, ctx);
        ctx.ResolveLater(path, [&out, path](GameObject& target, LoadContext& later) {
            T* component = target.GetComponent<T>();
            if (!component) {
                later.Fail("object '" + path + "' has no " + ComponentRegistry::NameOf<T>());
            }
            out = Ref<T>(component);
        });
    }
};

// A template by resource path ("Prefabs/News"), loaded with the layout so a missing or
// broken one fails the load that names it.
template <>
struct FieldCodec<std::shared_ptr<Prefab>> {
    static void Decode(const LayoutNode& node, std::shared_ptr<Prefab>& out, LoadContext& ctx);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Decode(const LayoutNode& node, std::vector<V>& out, LoadContext& ctx) {
        if (!node.IsSequence())
            ctx.Fail("expected a list");
        out.clear();
        out.resize(node.Size());
        for (size_t i = 0; i < node.Size(); ++i)
            FieldCodec<V>::Decode(node[i], out[i], ctx);
    }
};

// A call a layout binds to an event, like a button's click:
//   onClick: [{object: DialogCanvas, call: Manager.DialogManager.CloseErrorDiaLog}]
// A call bound to a single-instance component whose copy has gone reaches the live one.
struct PersistentCall {
    Ref<Component> target;
    ComponentRegistry::Method method;
    ComponentRegistry::Lookup instance;
    void Invoke() const {
        Component* component = target.Get();
        if (!component && instance)
            component = instance();
        if (component)
            method(*component);
    }
};

template <>
struct FieldCodec<PersistentCall> {
    static void Decode(const LayoutNode& node, PersistentCall& out, LoadContext& ctx);
};

template <class T>
class FieldList {
  public:
    explicit FieldList(ComponentRegistry::Entry& entry) : entry_(entry) {}

    // `member` may belong to a base class of T.
    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> FieldList& Add(const std::string& name, V Owner::*member) {
        entry_.fields[name] = [member](Component& c, const LayoutNode& node, LoadContext& ctx) {
            FieldCodec<V>::Decode(node, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }

    // An operation without arguments that layouts may bind to events.
    template <class Owner>
    requires std::is_base_of_v<Owner, T> FieldList& Method(const std::string& name,
                                                           void (Owner::*method)()) {
        entry_.methods[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }

  private:
    ComponentRegistry::Entry& entry_;
};

template <class T>
concept HasLayoutFields = requires(FieldList<T>& list) {
    T::Fields(list);
};

// Only an `Instance()` of T's own type counts: one inherited from another type's base finds
// a component of that other type.
template <class T>
concept HasSingleInstance = requires {
    { T::Instance() } -> std::same_as<T*>;
};

template <class T>
void ComponentRegistry::Register(std::string name) {
    Entry entry{[] { return std::make_shared<T>(); }, {}, {}, {}};
    if constexpr (HasLayoutFields<T>) {
        FieldList<T> list(entry);
        T::Fields(list);
    }
    if constexpr (HasSingleInstance<T>)
        entry.instance = [] { return static_cast<Component*>(T::Instance()); };
    Add(typeid(T), std::move(name), std::move(entry));
}

}  // namespace engine
