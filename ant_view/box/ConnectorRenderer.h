#pragma once

#include "engine/core/Ref.h"

#include <map>
#include <string>

class AntBoxView;
class ConnectLineView;

namespace engine {
class Transform;
}

// The bands of a level's connected pairs, one per pair, each reachable from both of its boxes.
class ConnectorRenderer {
public:
    ConnectorRenderer(std::string connectLineTemplate, engine::Transform* parent);

    void AddPair(AntBoxView* viewA, AntBoxView* viewB);
    void Remove(const AntBoxView* box);
    void Clear();

    // The band a box belongs to, or null.
    ConnectLineView* BandOf(const AntBoxView* box) const;
    std::size_t EndpointCount() const { return _endpoints.size(); }

private:
    struct Endpoint {
        engine::Ref<ConnectLineView> Band;
        const AntBoxView* Other = nullptr;
    };

    std::string _connectLineTemplate;
    engine::Ref<engine::Transform> _parent;
    std::map<const AntBoxView*, Endpoint> _endpoints;
};
