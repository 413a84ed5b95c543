/*
 * Turns physics contacts into calls on the pinball panel, chosen by the kind set in the collider's
 * template. Wall and barrier contacts go through Count, while a bottom contact goes straight to
 * the panel. Until a panel is bound, contacts are ignored.
 */
#include "progression_events/space_trip/SpaceTripCollisionCheck.h"

#include "progression_events/space_trip/SpaceTripElasticBarrier.h"
#include "progression_events/space_trip/SpaceTripPanel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

void SpaceTripCollisionCheck::OnCollisionEnter2D(const engine::Collision2D& /*collision*/)
{
    SpaceTripPanel* panel = spaceTripPanel.Get();
    if (panel == nullptr) {
        return;
    }
    switch (collisionType) {
    case SpaceTripCollisionType::wallLeft:
        panel->PlayHit(2);
        Count();
        break;
    case SpaceTripCollisionType::wallRight:
        panel->PlayHit(4);
        Count();
        break;
    case SpaceTripCollisionType::ElasticBarrier:
        if (auto* barrier = GetGameObject().GetComponent<SpaceTripElasticBarrier>()) {
            barrier->PlayHit();
        }
        Count();
        break;
    case SpaceTripCollisionType::Bottom: panel->CollisionOver(); break;
    case SpaceTripCollisionType::Unknow: break;
    }
}

// Relies on OnCollisionEnter2D having checked the panel. The counter rises after the test:
// starting from 0, two contacts see 0 and 1, and the third sees 2 and pushes.
void SpaceTripCollisionCheck::Count()
{
    SpaceTripPanel* panel = spaceTripPanel.Get();
    panel->AddCollisionScore();
    if (addForce && colliderTimes >= 2) {
        panel->AddBallForce({0.0f, 100.0f});
    }
    ++colliderTimes;
}

void SpaceTripCollisionCheck::ReadTemplate(engine::TemplateReader& reader, SpaceTripCollisionCheck& check)
{
    std::int32_t type = 0;
    reader("collisionType", type)("addForce", check.addForce);
    // Checked before the cast, so collisionType cannot take a number without an enumerator; a new
    // kind needs this bound raised too.
    if (type < 0 || type > 4) {
        reader.Fail("collisionType must be 0..4");
        return;
    }
    check.collisionType = static_cast<SpaceTripCollisionType>(type);
}
