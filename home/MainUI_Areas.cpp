#include "home/MainUI_Areas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LoopListView.h"

MainUI_Areas::MainUI_Areas(engine::Transform* page)
{
    m_Trans = page;
    if (page != nullptr) {
        if (engine::Transform* scroll = page->Find("ScrollView")) {
            m_LoopListView = scroll->GetComponent<engine::LoopListView>();
        }
    }
    AddOrRemoveLisenter(true);
}

MainUI_Areas::~MainUI_Areas() { AddOrRemoveLisenter(false); }

void MainUI_Areas::InitPage() {}

void MainUI_Areas::AddOrRemoveLisenter(bool /*bRegi*/) {}
