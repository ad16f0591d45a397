/*
 * Holds two maps filled together by Add: registered name to entry, and C++ type to registered
 * name. Find serves lookups by name, while the NameOf calls go from a type back to its name and
 * fall back on the demangled C++ name.
 */
#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, ComponentRegistry::Entry, std::less<>> byName;
    std::map<std::type_index, std::string> names;
};

Registry& Get() {
    // Built on first use, so it exists however early a registration runs.
    static Registry registry;
    return registry;
}

// "Base::Init" reads "Base.Init", like the registered names.
std::string DottedName(const char* mangled) {
    int status = 0;
    // The demangler returns malloc'ed memory, hence std::free; on failure the mangled text is
    // used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string_view text = status == 0 ? name.get() : mangled;
    std::string dotted;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += text[i];
        }
    }
    return dotted;
}

}  // namespace

void ComponentRegistry::Add(std::type_index type, std::string name, Entry entry) {
    // Copies the name, because the next line moves it away. Registering the same type and name
    // again replaces both records.
    Get().names[type] = name;
    Get().byName.insert_or_assign(std::move(name), std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    auto& byName = Get().byName;
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : &found->second;
}

std::string ComponentRegistry::NameOfType(std::type_index type) {
    auto& names = Get().names;
    auto found = names.find(type);
    if (found != names.end())
        return found->second;
    return DottedName(type.name());
}

std::string ComponentRegistry::NameOf(const Component& component) {
    // typeid on a reference to a polymorphic class yields the object's actual type, not Component.
    return NameOfType(typeid(component));
}

}  // namespace engine
