#include "rewards/BuyWaitingUIPanel.h"

BuyWaitingUIPanel& BuyWaitingUIPanel::Instance()
{
    static BuyWaitingUIPanel panel;
    return panel;
}
