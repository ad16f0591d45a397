#pragma once
// Components that layout files may name, with the fields a layout may set.
// Registration is explicit (each module has a Register...Components function), so the
// linker never drops a component a layout needs.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;
class LayoutNode;
class LoadContext;

template <class T>
class FieldList;

class ComponentRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    using FieldSetter = std::function<void(Component&, const LayoutNode&, LoadContext&)>;

    using Method = std::function<void(Component&)>;
    using Lookup = std::function<Component*()>;

    struct Entry {
        Factory make;
        std::map<std::string, FieldSetter, std::less<>> fields;
        // Operations a layout may bind to a button ("onClick").
        std::map<std::string, Method, std::less<>> methods;
        // A single-instance type's live instance (a static `Instance()`), else empty. A
        // later scene's copy of such a component removes itself, and the calls its layout
        // bound to it go to the instance that lives on.
        Lookup instance;
    };

    // T may declare `static void Fields(engine::FieldList<T>&)` (see LayoutFields.h).
    template <class T>
    static void Register(std::string name);

    static const Entry* Find(std::string_view name);
    // Registered name of a component's type, else its demangled C++ name with dots.
    static std::string NameOf(const Component& component);
    template <class T>
    static std::string NameOf() {
        return NameOfType(typeid(T));
    }

  private:
    static void Add(std::type_index type, std::string name, Entry entry);
    static std::string NameOfType(std::type_index type);
};

}  // namespace engine
