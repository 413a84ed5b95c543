#pragma once
// LevelChestUIPanel ("UIManager/LevelChest/LevelChestUIPanel"): how far the player is towards the next
// level chest (levels passed since the previous one, of the chest's cost).

#include "home/ChestProgressUIPanel.h"

/// The level chest progress dialog.
class LevelChestUIPanel : public ChestProgressUIPanel {
public:
    static constexpr const char* kPath = "UIManager/LevelChest/LevelChestUIPanel";

    LevelChestUIPanel() = default;
    LevelChestUIPanel(const LevelChestUIPanel& other) : ChestProgressUIPanel(other) {}

    /// Opens the dialog (or updates the open one) with curNum of totalNum.
    static LevelChestUIPanel* ShowView(std::int32_t curNum, std::int32_t totalNum)
    {
        return Open(mInstance, kPath, curNum, totalNum);
    }
    /// The open dialog, or null.
    static LevelChestUIPanel* Instance() { return mInstance.Get(); }

protected:
    void OnItemDestroy() override
    {
        if (mInstance.Get() == this) {
            mInstance = nullptr;
        }
    }

private:
    static inline engine::Ref<LevelChestUIPanel> mInstance;
};
