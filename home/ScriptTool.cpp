/*
 * Changes the order only on a live page, so a call while the bars are closed does nothing.
 */
#include "home/ScriptTool.h"

#include "foundation/ui_root/UIManager.h"
#include "home/MainUI_FixedPage.h"

void ScriptTool::ChangeMainUIFixedPageTopAreaOrder(std::int32_t order)
{
    if (!UIManager::Instance().bIsPageExist<MainUI_FixedPage>()) {
        return;
    }
    if (MainUI_FixedPage* bars = MainUI_FixedPage::Existing()) {
        bars->ChangeTopCanvasOrder(order);
    }
}
