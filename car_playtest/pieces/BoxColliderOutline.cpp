/*
 * Traces a 2D collider with a looped line held by a child object. Start looks up the colliders,
 * and Update then rewrites the line's points, so the outline follows changes of the collider and
 * of the transform. The line is made on demand and rebuilt when the number of points it needs
 * changes. Colour and width are stored as well as pushed to the present line, so a rebuilt line
 * looks the same.
 */
#include "car_playtest/pieces/BoxColliderOutline.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"

#include <memory>

void BoxColliderOutline::ReadTemplate(engine::TemplateReader& reader, BoxColliderOutline& outline)
{
    reader("lineColor", outline.lineColor)("lineWidth", outline.lineWidth)("visible", outline.visible);
}

void BoxColliderOutline::Start()
{
    boxCollider2D = engine::Ref<engine::BoxCollider2D>(GetGameObject().GetComponent<engine::BoxCollider2D>());
    polygonCollider2D =
        engine::Ref<engine::PolygonCollider2D>(GetGameObject().GetComponent<engine::PolygonCollider2D>());
}

void BoxColliderOutline::Update() { UpdateLine(); }

void BoxColliderOutline::OnDestroy()
{
    // The line sits on an object of its own, which would stay behind if just this component were
    // removed.
    if (lineObj) {
        engine::Destroy(*lineObj);
    }
}

void BoxColliderOutline::CreateLineRenderer(int pointCount)
{
    if (lineObj) {
        engine::Destroy(*lineObj);
    }
    engine::GameObject* child = &engine::GameObject::Create("ColliderOutlineLine", &GetGameObject());
    engine::LineRenderer& line = child->AddComponent<engine::LineRenderer>();
    line.SetPositionCount(pointCount);
    line.SetStartWidth(lineWidth);
    line.SetEndWidth(lineWidth);
    line.SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Sprites/Default")));
    line.SetStartColor(lineColor);
    line.SetEndColor(lineColor);
    line.SetLoop(true);
    lineObj = engine::Ref<engine::GameObject>(child);
    lineRenderer = engine::Ref<engine::LineRenderer>(&line);
}

void BoxColliderOutline::EnsureLine(int pointCount)
{
    // A polygon that grows from 4 to 5 points needs 6 line points instead of 5, which forces a
    // rebuild; with an equal count the line is reused and only its positions change.
    if (!lineRenderer || lineRenderer->PositionCount() != pointCount) {
        CreateLineRenderer(pointCount);
    }
}

void BoxColliderOutline::UpdateLine()
{
    // Clearing the flag by itself merely stops the redraw; it is ToggleVisibility that hides the
    // line object.
    if (!visible) {
        return;
    }
    if (polygonCollider2D) {
        DrawPolygonCollider2D();
    } else if (boxCollider2D) {
        DrawBoxCollider();
    }
}

void BoxColliderOutline::DrawPolygonCollider2D()
{
    if (!polygonCollider2D) {
        return;
    }
    const std::vector<engine::Vector2>& points = polygonCollider2D->Points();
    const int n = static_cast<int>(points.size());
    // The extra point closes the outline by repeating the first. A polygon without points has no
    // first one to repeat, hence the check on n below.
    EnsureLine(n + 1);
    const engine::Transform& transform = GetTransform();
    for (int i = 0; i < n; ++i) {
        const engine::Vector2& p = points[static_cast<std::size_t>(i)];
        lineRenderer->SetPosition(i, transform.TransformPoint(engine::Vector3(p.x, p.y, -1.0f)));
    }
    if (n > 0) {
        lineRenderer->SetPosition(n, lineRenderer->GetPosition(0));
    }
}

void BoxColliderOutline::DrawBoxCollider()
{
    if (!boxCollider2D) {
        return;
    }
    EnsureLine(5);
    const engine::Vector2 offset = boxCollider2D->Offset();
    const engine::Vector2 half = boxCollider2D->Size() * 0.5f;
    // Clockwise from the top left: offset (1, 0) and size (2, 4) give half (1, 2) and the corners
    // (0, 2), (2, 2), (2, -2) and (0, -2).
    const engine::Vector3 corners[4] = {{offset.x - half.x, offset.y + half.y, -2.0f},
                                        {offset.x + half.x, offset.y + half.y, -2.0f},
                                        {offset.x + half.x, offset.y - half.y, -2.0f},
                                        {offset.x - half.x, offset.y - half.y, -2.0f}};
    const engine::Transform& transform = GetTransform();
    for (int i = 0; i < 4; ++i) {
        lineRenderer->SetPosition(i, transform.TransformPoint(corners[i]));
    }
    lineRenderer->SetPosition(4, lineRenderer->GetPosition(0));
}

void BoxColliderOutline::ToggleVisibility(bool isVisible)
{
    visible = isVisible;
    if (!lineObj) {
        if (!polygonCollider2D && !boxCollider2D) {
            // Called before Start (the editor toggles right after adding the component).
            Start();
        }
        // The counts match those the draw methods ask for, so the next redraw keeps this line
        // instead of building another. With no collider at all nothing is created and only the
        // flag is stored.
        if (polygonCollider2D) {
            CreateLineRenderer(static_cast<int>(polygonCollider2D->Points().size()) + 1);
        } else if (boxCollider2D) {
            CreateLineRenderer(5);
        }
    }
    if (lineObj) {
        lineObj->SetActive(visible);
    }
}

void BoxColliderOutline::SetColor(const engine::Color& newColor)
{
    lineColor = newColor;
    if (lineRenderer) {
        lineRenderer->SetStartColor(newColor);
        lineRenderer->SetEndColor(newColor);
    }
}

void BoxColliderOutline::SetLineWidth(float width)
{
    lineWidth = width;
    if (lineRenderer) {
        lineRenderer->SetStartWidth(width);
        lineRenderer->SetEndWidth(width);
    }
}

void BoxColliderOutline::SetCustomPoints(const std::optional<std::vector<engine::Vector3>>& points)
{
    // The points are not stored: a call before the line exists has no effect, nor has an absent
    // list.
    if (lineRenderer && points) {
        lineRenderer->SetPositions(*points);
    }
}
