/*
 * Fills the component registry with the types that UI templates can name, pairing each type with
 * its template name. The render, physics and animation sets are registered first, then the reader
 * for rectangle blocks is installed, then the UI types follow. Most types are registered by name
 * alone; a few also pass a small function that reads their template block. The strings are what
 * templates refer to, so renaming one breaks the templates that use it.
 */
#include "engine/ui/UiComponents.h"

#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/SceneTextLabel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void RegisterUiComponents()
{
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAnimationComponents();
    // Rectangles take their own route: this function handles the block, while the registry entry
    // below only rejects a rectangle written as a component.
    Templates::SetRectReader(&RectTransform::ReadTemplateBlock);
    // Listed so that copies of UI objects keep their rectangles.
    ComponentRegistry::Register<RectTransform>("RectTransform", [](TemplateReader& r, RectTransform&) {
        // Reached when a template lists "RectTransform" among its components; the message points
        // the template's writer to the block form.
        r.Fail("a rectangle is a \"rect\" block, not a component");
    });

    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register<PhysicsRaycaster>("PhysicsRaycaster");
    // The 2D raycaster is read by PhysicsRaycaster's reader and so takes that type's fields. It
    // still needs its own entry, because UiRaycast::SceneObjects looks at the object's actual type
    // to choose between the 2D and 3D queries.
    ComponentRegistry::Register<Physics2DRaycaster>(
        "Physics2DRaycaster", [](TemplateReader& r, Physics2DRaycaster& p) { PhysicsRaycaster::ReadTemplate(r, p); });
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    // A label's block is read entirely by TextGraphic's reader; a field meant for labels alone
    // would need a reader of its own here.
    ComponentRegistry::Register<Label>("Label", [](TemplateReader& r, Label& l) { TextGraphic::ReadTemplate(r, l); });
    ComponentRegistry::Register<RichLabel>("RichLabel");
    ComponentRegistry::Register<SceneTextLabel>("SceneTextLabel");
    ComponentRegistry::Register<Outline>("Outline");
    ComponentRegistry::Register<FadeGroup>("FadeGroup");
    ComponentRegistry::Register<Mask>("Mask");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<LoopGridView>("LoopGridView");
    ComponentRegistry::Register<LoopListView>("LoopListView");
    ComponentRegistry::Register<LoopListViewItem>("LoopListViewItem");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    // The horizontal and vertical groups share one reader, so a field added to
    // HorizontalOrVerticalLayoutGroup::ReadTemplate becomes available to both. The two
    // registrations differ only in the type and the name.
    ComponentRegistry::Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup",
        [](TemplateReader& r, HorizontalLayoutGroup& g) { HorizontalOrVerticalLayoutGroup::ReadTemplate(r, g); });
    ComponentRegistry::Register<VerticalLayoutGroup>(
        "VerticalLayoutGroup",
        [](TemplateReader& r, VerticalLayoutGroup& g) { HorizontalOrVerticalLayoutGroup::ReadTemplate(r, g); });
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
}

} // namespace engine
