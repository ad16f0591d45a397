/*
 * Keeps one set of shake parameters with their defaults and can add them to a component's layout
 * fields, so components that share it use the same field names.
 */
#pragma once
// The position-shake settings that the offertory box and the screen shaker share, as
// layout fields.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Ref.h"

struct PositionShake {
    std::vector<engine::Ref<engine::GameObject>> shakeObjects;
    float duration = 0.3f;
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;

    // T has to derive from PositionShake, because the member pointers below refer to this struct
    // and are applied to a T.
    template <class T>
    static void AddFields(engine::FieldList<T>& fields) {
        fields.Add("shakeObjects", &PositionShake::shakeObjects)
            .Add("duration", &PositionShake::duration)
            .Add("strength", &PositionShake::strength)
            .Add("vibrato", &PositionShake::vibrato)
            .Add("randomness", &PositionShake::randomness)
            .Add("snapping", &PositionShake::snapping)
            .Add("fadeOut", &PositionShake::fadeOut);
    }
};
