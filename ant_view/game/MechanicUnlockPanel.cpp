/*
 * Fills the pop-up for one mechanic and closes it on a click. OnItemAwake finds the child objects
 * by path and gives both buttons the same closing action; SetMechanic then writes the texts,
 * updates the saved mask and starts a routine that loads the picture. Children are used through
 * null checks, so a template lacking some of them still shows the rest.
 */
#include "ant_view/game/MechanicUnlockPanel.h"

#include "ant_view/game/MechanicIntroTable.h"
#include "engine/core/Routine.h"
#include "engine/resources/ResourceRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/tools/SpritesTool.h"
#include "home/I18n.h"
#include "services/EncryptSet.h"
#include "shell/ui/ScreenBinder.h"

namespace {

// Outlives the call that starts it, so it takes a Ref and its own copy of the path.
engine::Routine LoadPicture(engine::Ref<engine::Image> image, std::string path)
{
    engine::ResourceRequest request = engine::LoadResourceAsync(path);
    co_await request.operation;
    // Read only after the wait, since the image may have been destroyed meanwhile. After a failed
    // load the image stays disabled, as SetMechanic left it.
    engine::Image* target = image.Get();
    if (target == nullptr || !request.operation.Succeeded()) {
        co_return;
    }
    if (auto sprite = SpritesTool::GetApriteFromResources(path)) {
        target->SetSprite(sprite);
        target->SetPreserveAspect(true);
        target->SetEnabled(true);
    }
}

} // namespace

void MechanicUnlockPanel::OnItemAwake()
{
    ScreenBinder bind(GetGameObject(), "MechanicUnlockPanel");
    bind(btn_close, "Frame/Close");
    bind(btn_claim, "Frame/btn_claim");
    bind(text_title, "Frame/TextTtile");
    bind(text_des, "Frame/text_des");
    bind(text_button, "Frame/btn_claim/Text_price");
    bind(img_logo, "Frame/Img_logo");
    m_Missing = bind.MissingPaths();
    for (engine::Button* button : {btn_close.Get(), btn_claim.Get()}) {
        if (button != nullptr) {
            button->OnClick().Subscribe([this] {
                if (Interactable()) {
                    Close();
                }
            });
        }
    }
}

void MechanicUnlockPanel::SetMechanic(MechanicIntroKind kind)
{
    // Throws for a kind without a row, before a text or the saved mask has changed.
    const MechanicIntroEntry& entry = MechanicIntroTable::Get(kind);
    if (engine::Label* title = text_title.Get()) {
        title->SetText(I18n::GetValueOr(MechanicIntroTable::TitleKey(kind), entry.Title));
    }
    if (engine::Label* body = text_des.Get()) {
        body->SetText(I18n::GetValueOr(MechanicIntroTable::BodyKey(kind), entry.Body));
    }
    if (engine::Label* button = text_button.Get()) {
        button->SetText(I18n::GetValueOr(MechanicIntroTable::ButtonKey, entry.Button));
    }
    // Seen once shown, not once closed.
    const int mask = EncryptSet::GetInt(MechanicIntroTable::MaskKey, 0);
    EncryptSet::SetInt(MechanicIntroTable::MaskKey, MechanicIntroScan::MarkSeen(mask, kind));
    if (engine::Image* image = img_logo.Get()) {
        // Hidden until LoadPicture has a sprite, so neither an earlier mechanic's picture nor an
        // empty image shows during the load.
        image->SetSprite(nullptr);
        image->SetEnabled(false);
        StartRoutine(LoadPicture(img_logo, entry.SpritePath));
    }
}
