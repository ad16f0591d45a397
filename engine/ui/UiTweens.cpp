/*
 * Fades a canvas group or a graphic by handing the general DOFade a getter and a setter that reach
 * the target through a captured pointer.
 */
#include "engine/ui/UiTweens.h"

namespace engine {

Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return DOFade(
        group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration);
}

Tween DOFade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return DOFade(
        graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration);
}

}  // namespace engine
