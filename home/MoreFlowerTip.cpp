#include "home/MoreFlowerTip.h"

void MoreFlowerTip::ShowView() {}

void MoreFlowerTip::HideView(std::function<void()> then)
{
    if (then) {
        then();
    }
}
