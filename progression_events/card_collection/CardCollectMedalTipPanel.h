#pragma once
// CardCollectMedalTipPanel (".../CardsCollect/Prefabs/CardCollectMedalTipPanel"): the main screen's hint
// on the badge the collection gives; it only closes.

#include "foundation/ui_base/DialogBase.h"

class CardCollectMedalTipPanel : public DialogBase {
public:
    static constexpr const char* kScreen = "CardCollectMedalTipPanel";

    CardCollectMedalTipPanel() = default;
    CardCollectMedalTipPanel(const CardCollectMedalTipPanel& other) : DialogBase(other) {}

    static void ShowView(bool = false, bool = false, bool = false);

protected:
    void OnItemStart() override;
    void OnItemDestroy() override;
};
