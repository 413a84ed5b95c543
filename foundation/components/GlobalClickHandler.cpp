/*
 * Polls the pointer every frame and broadcasts on the first frame it reads down; the flag blocks
 * repeats until it reads up.
 */
#include "foundation/components/GlobalClickHandler.h"

#include "engine/input/Input.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"

void GlobalClickHandler::Update()
{
    if (!engine::Input::PrimaryPointerDown()) {
        mMsgFlag = false;
        return;
    }
    if (!mMsgFlag) {
        mMsgFlag = true;
        AppMessenger::Instance().Broadcast(static_cast<int>(MessageDefines::GlobalClick));
    }
}
