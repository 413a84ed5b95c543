#pragma once
// StarChestUIPanel ("UIManager/StarChest/StarChestUIPanel"): how far the player is towards the next
// star chest (stars collected since the previous one, of the chest's cost).

#include "home/ChestProgressUIPanel.h"

/// The star chest progress dialog.
class StarChestUIPanel : public ChestProgressUIPanel {
public:
    static constexpr const char* kPath = "UIManager/StarChest/StarChestUIPanel";

    StarChestUIPanel() = default;
    StarChestUIPanel(const StarChestUIPanel& other) : ChestProgressUIPanel(other) {}

    /// Opens the dialog (or updates the open one) with curNum of totalNum.
    static StarChestUIPanel* ShowView(std::int32_t curNum, std::int32_t totalNum)
    {
        return Open(mInstance, kPath, curNum, totalNum);
    }
    /// The open dialog, or null.
    static StarChestUIPanel* Instance() { return mInstance.Get(); }

protected:
    void OnItemDestroy() override
    {
        if (mInstance.Get() == this) {
            mInstance = nullptr;
        }
    }

private:
    static inline engine::Ref<StarChestUIPanel> mInstance;
};
