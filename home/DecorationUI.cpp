#include "home/DecorationUI.h"

void DecorationUI::InitScene(std::int32_t areaId)
{
    m_bViewModel = false;
    m_CurrentDecoraID = areaId;
}

void DecorationUI::InitPage() {}

void DecorationUI::EnterEditModel(bool enter) { m_bCanAreasPartClick = enter; }

void DecorationUI::EditorForceChangeScene(std::int32_t areaId) { m_CurrentDecoraID = areaId; }

void DecorationUI::DebugReload(std::int32_t areaId) { m_CurrentDecoraID = areaId; }

void DecorationUI::OutPutChildButPos() {}

void DecorationUI::ShowViewScene(std::int32_t areaId) { ShowViewScene(areaId, true, {}); }

void DecorationUI::ShowViewScene(std::int32_t areaId, bool bIsViewModel, std::function<void()> callBack)
{
    m_bViewModel = bIsViewModel;
    m_CurrentDecoraID = areaId;
    if (callBack) {
        callBack();
    }
}

void DecorationUI::bSceneCompleted() {}
