#pragma once
// The shared body of the level chest and star chest progress dialogs: a filled bar and the text
// "current/total" towards the next chest, with a continue and a close button that both just close.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "foundation/ui_root/UIManager.h"

#include <cstdint>

namespace engine {
class Image;
class TextGraphic;
} // namespace engine

/// A chest progress dialog.
class ChestProgressUIPanel : public DialogBase {
public:
    /// Bar and text for curNum of totalNum, then the open animation.
    void Show(std::int32_t curNum, std::int32_t totalNum);
    /// The dialog opens only through ShowView.
    void Show() override {}

    engine::Image* FillImage() const { return m_ImgFill.Get(); }
    engine::TextGraphic* FillText() const { return m_TxtFill.Get(); }

protected:
    ChestProgressUIPanel() = default;
    ChestProgressUIPanel(const ChestProgressUIPanel& other) : DialogBase(other) {}

    void OnItemAwake() override;

    /// The open dialog of type T, made from path when none is open, then shown.
    template <class T>
    static T* Open(engine::Ref<T>& instance, const char* path, std::int32_t curNum, std::int32_t totalNum)
    {
        if (!instance) {
            engine::GameObject* screen = UIManager::Instance().LoadUi(path);
            if (screen == nullptr) {
                return nullptr;
            }
            instance = &screen->GetOrAddComponent<T>();
        }
        instance->Show(curNum, totalNum);
        return instance.Get();
    }

    engine::Ref<engine::Image> m_ImgFill;
    engine::Ref<engine::TextGraphic> m_TxtFill;
};
