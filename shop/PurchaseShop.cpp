#include "shop/PurchaseShop.h"

#include <memory>
#include <utility>

namespace {

struct ShopState {
    std::unique_ptr<PurchaseShop> open;
    int openCount = 0;
};

ShopState& State()
{
    static ShopState state;
    return state;
}

} // namespace

PurchaseShop* PurchaseShop::Instance() { return State().open.get(); }

void PurchaseShop::ShowView(std::function<void()> closeCallback)
{
    ShopState& state = State();
    if (state.open == nullptr) {
        state.open.reset(new PurchaseShop());
    }
    ++state.openCount;
    state.open->m_CloseCallback = std::move(closeCallback);
}

void PurchaseShop::CloseView()
{
    ShopState& state = State();
    if (state.open == nullptr) {
        return;
    }
    std::function<void()> callback = std::move(state.open->m_CloseCallback);
    state.open.reset();
    if (callback) {
        callback();
    }
}

int PurchaseShop::OpenCount() { return State().openCount; }

void PurchaseShop::Reset()
{
    State().open.reset();
    State().openCount = 0;
}
