/*
 * Each enabling clears the record first, then hides a banner showing in the game scene and records
 * that.
 */
#include "foundation/ui_base/DialogBaseEx.h"

#include "services/GameData.h"
#include "services/NativeUtils.h"

void DialogBaseEx::OnEnable() { BaseOnEnable(); }

void DialogBaseEx::BaseOnEnable()
{
    mNeedRecoverBanner = false;
    if (GameData::CurScene == GameScene::Game && NativeUtils::IsRealShowBanner()) {
        mNeedRecoverBanner = true;
        NativeUtils::HideBanner();
    }
}
