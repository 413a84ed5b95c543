/*
 * Adds a mark object under a box and links its revealed event to the box's colour; revealing later
 * finds the mark by searching the box's children.
 */
#include "ant_view/box/QuestionBoxOverlay.h"

#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/ElementQuestionBoxView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"

void QuestionBoxOverlay::Attach(AntBoxView* view) const
{
    if (view == nullptr || _questionBoxTemplate.empty()) {
        return;
    }
    view->SetupQuestionMark();
    engine::GameObject* mark = engine::Instantiate(_questionBoxTemplate, &view->GetGameObject());
    if (mark == nullptr) {
        return;
    }
    mark->GetTransform().SetLocalPosition(engine::Vector3(0, 0, 0));
    if (auto* question = mark->GetComponent<ElementQuestionBoxView>()) {
        // The subscription keeps a checked reference, because the box may be gone when the event
        // fires.
        const engine::Ref<AntBoxView> box(view);
        question->SubscribeRevealed([box] {
            if (box) {
                box->RevealColor();
            }
        });
    }
}

void QuestionBoxOverlay::RevealIfQuestion(AntBoxView* view)
{
    if (view == nullptr) {
        return;
    }
    auto* question = view->GetGameObject().GetComponentInChildren<ElementQuestionBoxView>(true);
    // Boxes without a mark and marks already revealed both fall through, so repeated calls change
    // nothing.
    if (question != nullptr && !question->IsRevealed()) {
        question->SwitchToRevealed();
    }
}
