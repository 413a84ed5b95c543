/*
 * Stops the transform's tweens before a reveal and on destruction.
 */
#include "ant_view/box/ElementQuestionBoxView.h"

#include "engine/tween/Tweens.h"

void ElementQuestionBoxView::BeforeReveal() { engine::Tweens::Kill(GetTransform()); }

void ElementQuestionBoxView::OnDestroy() { engine::Tweens::Kill(GetTransform()); }
