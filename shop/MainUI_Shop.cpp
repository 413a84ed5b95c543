#include "shop/MainUI_Shop.h"

#include "engine/core/Transform.h"
#include "foundation/tools/EngineExtension.h"

MainUI_Shop::MainUI_Shop(engine::Transform& page) : m_Trans(&page)
{
    m_CoinTrans = EngineExtension::FindChildByChild(page, "ImgCoin");
}
