// Layout fields of the user-interface components, and their registration.

#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"

namespace engine {

// Reads the path as a plain string, then looks for the file, so a wrong path is reported while the
// layout loads and not first when the picture is needed. An empty path passes, since a sprite is
// optional.
void FieldCodec<SpriteRef>::Decode(const LayoutNode& node, SpriteRef& out, LoadContext& ctx) {
    FieldCodec<std::string>::Decode(node, out.path, ctx);
    if (!out.path.empty() && !out.File())
        ctx.Fail("no picture at '" + out.path + "'");
}

namespace {
// Gives Button, Slider and InputField the same four fields from Selectable. Each has its own typed
// list, hence the template; T must derive from Selectable. The pressed state is left out because
// it is set at run time.
template <class T>
void AddSelectableFields(FieldList<T>& fields) {
    fields.Add("interactable", &T::interactable)
        .Add("pressedColor", &T::pressedColor)
        .Add("pressedSprite", &T::pressedSprite)
        .Add("disabledColor", &T::disabledColor);
}
}  // namespace

// Graphic has no field list of its own, so Image and Text each add its color and raycastTarget
// themselves. A new Graphic field must be added to both.
void Image::Fields(FieldList<Image>& fields) {
    fields.Add("color", &Image::color)
        .Add("raycastTarget", &Image::raycastTarget)
        .Add("sprite", &Image::sprite)
        .Add("preserveAspect", &Image::preserveAspect);
}

// The constructor turns raycastTarget off, so a label that does not set this field lets touches
// pass.
void Text::Fields(FieldList<Text>& fields) {
    fields.Add("text", &Text::text)
        .Add("color", &Text::color)
        .Add("raycastTarget", &Text::raycastTarget)
        .Add("fontSize", &Text::fontSize)
        .Add("bold", &Text::bold)
        .Add("alignment", &Text::alignment)
        .Add("lineSpacing", &Text::lineSpacing)
        .Add("shrinkToFit", &Text::shrinkToFit)
        .Add("shadowColor", &Text::shadowColor);
}

// Graphic reads alpha and blocksRaycasts, and Selectable reads interactable, anew on each query,
// so later changes need no notification.
void CanvasGroup::Fields(FieldList<CanvasGroup>& fields) {
    fields.Add("alpha", &CanvasGroup::alpha)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("interactable", &CanvasGroup::interactable);
}

void Canvas::Fields(FieldList<Canvas>& fields) {
    fields.Add("sortingOrder", &Canvas::sortingOrder);
}

void Button::Fields(FieldList<Button>& fields) {
    AddSelectableFields(fields);
    // onClick_ is private, which Fields may name as a member of Button. Click invokes these calls
    // in their vector order.
    fields.Add("onClick", &Button::onClick_);
}

void Slider::Fields(FieldList<Slider>& fields) {
    AddSelectableFields(fields);
    // The value itself is not a field: it starts at 0 and changes through SetValue.
    fields.Add("minValue", &Slider::minValue).Add("maxValue", &Slider::maxValue);
}

void InputField::Fields(FieldList<InputField>& fields) {
    AddSelectableFields(fields);
    // For the text, placeholder and caret, Awake falls back to a named child when the reference is
    // unset. The focus frame and count label have no such default, and Update skips them when
    // absent.
    fields.Add("characterLimit", &InputField::characterLimit)
        .Add("textComponent", &InputField::textComponent)
        .Add("placeholder", &InputField::placeholder)
        .Add("caretText", &InputField::caretText)
        .Add("focusFrame", &InputField::focusFrame)
        .Add("countText", &InputField::countText);
}

void ScrollList::Fields(FieldList<ScrollList>& fields) {
    // Arrange reads the spacing and padding on every LateUpdate, so a change at run time shows at
    // the next one.
    fields.Add("content", &ScrollList::content)
        .Add("spacing", &ScrollList::spacing)
        .Add("paddingTop", &ScrollList::paddingTop)
        .Add("paddingBottom", &ScrollList::paddingBottom)
        .Add("wheelStep", &ScrollList::wheelStep);
}

// Ties each registered name to its class. A new component needs a line here besides its Fields
// function. Graphic and Selectable are only bases and are not registered.
void RegisterUiComponents() {
    ComponentRegistry::Register<Canvas>("UI.Canvas");
    ComponentRegistry::Register<CanvasGroup>("UI.CanvasGroup");
    ComponentRegistry::Register<Image>("UI.Image");
    ComponentRegistry::Register<Text>("UI.Text");
    ComponentRegistry::Register<Button>("UI.Button");
    ComponentRegistry::Register<Slider>("UI.Slider");
    ComponentRegistry::Register<InputField>("UI.InputField");
    ComponentRegistry::Register<RectMask>("UI.RectMask");
    ComponentRegistry::Register<ScrollList>("UI.ScrollList");
}

}  // namespace engine
