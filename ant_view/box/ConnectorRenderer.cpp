/*
 * Creates one band per connected pair and files it under both boxes, so either box leads to the
 * band and to its partner. AddPair writes the two entries, and Remove takes both away with the
 * band. Boxes serve here as map keys and are not dereferenced by Remove, Clear or BandOf.
 */
#include "ant_view/box/ConnectorRenderer.h"

#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/ConnectLineView.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"

#include <set>

ConnectorRenderer::ConnectorRenderer(std::string connectLineTemplate, engine::Transform* parent)
    : _connectLineTemplate(std::move(connectLineTemplate)), _parent(parent)
{}

void ConnectorRenderer::AddPair(AntBoxView* viewA, AntBoxView* viewB)
{
    if (_connectLineTemplate.empty() || viewA == nullptr || viewB == nullptr) {
        return;
    }
    engine::GameObject* object =
        engine::Instantiate(_connectLineTemplate, _parent ? &_parent->GetGameObject() : nullptr);
    if (object == nullptr) {
        return;
    }
    object->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    ConnectLineView* band = object->GetComponent<ConnectLineView>();
    if (band == nullptr) {
        return;
    }
    band->Init(viewA, viewB);
    // The map holds one entry per box, so a box is expected to be in one pair at a time.
    _endpoints[viewA] = Endpoint{engine::Ref<ConnectLineView>(band), viewB};
    _endpoints[viewB] = Endpoint{engine::Ref<ConnectLineView>(band), viewA};
}

void ConnectorRenderer::Remove(const AntBoxView* box)
{
    const auto found = box != nullptr ? _endpoints.find(box) : _endpoints.end();
    if (found == _endpoints.end()) {
        return;
    }
    // Copied because the first erase frees the entry, and its partner is still needed for the
    // second.
    const Endpoint endpoint = found->second;
    if (endpoint.Band) {
        engine::Destroy(endpoint.Band->GetGameObject());
    }
    _endpoints.erase(found);
    _endpoints.erase(endpoint.Other);
}

void ConnectorRenderer::Clear()
{
    // Each band appears under two boxes; the set lets it be destroyed once. Three pairs give six
    // entries but three destructions.
    std::set<const ConnectLineView*> destroyed;
    for (const auto& [box, endpoint] : _endpoints) {
        ConnectLineView* band = endpoint.Band.Get();
        if (band != nullptr && destroyed.insert(band).second) {
            engine::Destroy(band->GetGameObject());
        }
    }
    _endpoints.clear();
}

ConnectLineView* ConnectorRenderer::BandOf(const AntBoxView* box) const
{
    const auto found = _endpoints.find(box);
    // Null also when the entry exists but its band has already been destroyed.
    return found != _endpoints.end() ? found->second.Band.Get() : nullptr;
}
