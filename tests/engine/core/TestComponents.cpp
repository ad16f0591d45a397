/*
 * Binds the test components to text names: the Fields functions pair a name with a pointer to
 * member, and RegisterTestComponents pairs a type with its "Test." name.
 */
#include "TestComponents.h"

#include "engine/core/LayoutFields.h"

namespace shrine::test {
using namespace engine;

void Recorder::Fields(FieldList<Recorder>& fields) {
    // The counters updates and fixedUpdates are left out, so they can't be reached by name through
    // this list.
    fields.Add("label", &Recorder::label)
        .Add("count", &Recorder::count)
        .Add("speed", &Recorder::speed)
        .Add("flag", &Recorder::flag)
        .Add("tint", &Recorder::tint)
        .Add("target", &Recorder::target)
        .Add("numbers", &Recorder::numbers)
        .Add("mood", &Recorder::mood);
}

void Other::Fields(FieldList<Other>& fields) {
    fields.Add("recorder", &Other::recorder);
}

void Spawner::Fields(FieldList<Spawner>& fields) {
    fields.Add("item", &Spawner::item);
}

void RegisterTestComponents() {
    ComponentRegistry::Register<Recorder>("Test.Recorder");
    ComponentRegistry::Register<Other>("Test.Other");
    ComponentRegistry::Register<Spawner>("Test.Spawner");
}

}  // namespace shrine::test
