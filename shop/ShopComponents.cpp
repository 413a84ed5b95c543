#include "shop/ShopComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "shop/PurchaseShop.h"

void RegisterShopComponents() { engine::ComponentRegistry::Register<PurchaseShop>("PurchaseShop"); }
