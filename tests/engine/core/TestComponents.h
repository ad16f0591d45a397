/*
 * Supplies small components for tests to build and inspect. Recorder's lifecycle callbacks append
 * their label and callback name to one list shared by all instances, so the order across several
 * objects can be read back. Other and Spawner add a reference to a component and a shared prefab
 * as further kinds of field.
 */
#pragma once
// Components that record their lifecycle, for the core tests.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Ref.h"

namespace shrine::test {
using namespace engine;

enum class Mood { Calm, Busy };

// The static lives as long as the program and is shared by all callers, so entries from earlier
// tests remain until a caller clears them.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public Component {
  public:
    std::string label = "r";
    int count = 0;
    float speed = 1.5f;
    bool flag = false;
    Color tint;
    Ref<GameObject> target;
    std::vector<int> numbers;
    Mood mood = Mood::Calm;

    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    // Per-frame callbacks only count, which keeps the shared list down to lifecycle changes.
    void Update() override { updates++; }
    void FixedUpdate() override { fixedUpdates++; }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }

    int updates = 0;
    int fixedUpdates = 0;
    static void Fields(FieldList<Recorder>& fields);
};

class Other : public Component {
  public:
    Ref<Recorder> recorder;
    static void Fields(FieldList<Other>& fields);
};

// Holds a template named in its layout.
class Spawner : public Component {
  public:
    std::shared_ptr<Prefab> item;
    static void Fields(FieldList<Spawner>& fields);
};

void RegisterTestComponents();

}  // namespace shrine::test

// The names follow the order of Mood's enumerators; a new mood needs a name here and a larger
// array.
template <>
struct engine::EnumNames<shrine::test::Mood> {
    static constexpr std::array<std::string_view, 2> kNames{"Calm", "Busy"};
};
