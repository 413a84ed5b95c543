#include "home/VoteUIPanel.h"

void VoteUIPanel::ShowView(const std::function<void()>& callback)
{
    ++s_ShowCount;
    if (callback) {
        callback();
    }
}
