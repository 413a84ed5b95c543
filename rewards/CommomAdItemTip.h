#pragma once
// CommomAdItemTip ("UIManager/Common/CommonAdItemTip"): an item tip with a "get" button and a close
// event; either button closes it.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine

/// The ad item tip.
class CommomAdItemTip : public ItemBase {
public:
    static constexpr const char* kPath = "UIManager/Common/CommonAdItemTip";

    CommomAdItemTip() = default;
    CommomAdItemTip(const CommomAdItemTip& other) : ItemBase(other) {}

    /// The tip, made from the template when none is open.
    static CommomAdItemTip& Instance();
    static CommomAdItemTip* Existing() { return instance.Get(); }

    /// Clears Close and binds the children; both buttons close the tip.
    void Init(engine::Transform& root);
    /// Runs Close, clears the instance and destroys the tip.
    void CloseUI() override;

    /// Raised once when the tip closes.
    engine::Event<> Close;

    engine::Ref<engine::GameObject> m_Mask;
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Button> getBtn;
    engine::Ref<engine::Transform> itemListTrans;
    engine::Ref<engine::Button> maskCloseBtn;
    std::int32_t curItemId = 0;

private:
    bool m_Closed = false;
    static inline engine::Ref<CommomAdItemTip> instance;
};
