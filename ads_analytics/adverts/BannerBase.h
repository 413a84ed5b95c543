#pragma once
// An older base of banners that rotate through placements, with its placement record. Kept for the
// banner kinds that may use it; nothing derives from it yet.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Runs with whether a banner load succeeded.
using loadResult = std::function<void(bool)>;

/// A banner that rotates through placements.
class BannerBase : public engine::Component {
public:
    static constexpr const char* Banner_Admob = "Banner_Admob";
    static constexpr const char* Banner_Facebook = "Banner_Facebook";

    /// Stores the placements, the callback and the object, then _Init; false (with the error
    /// "PlacementList is Null!! ") without a list.
    bool Init(const std::optional<std::vector<std::string>>& placementList, loadResult callback,
              engine::GameObject* obj);
    /// The placement at the current index, wrapping round ("" without placements).
    std::string getPlacement() const;
    void GetNextPlacement() { ++_index; }

    virtual void _Init() = 0;
    virtual bool CanShow() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Reload() = 0;
    virtual std::string getName() const = 0;
    virtual bool IsVaild() const = 0;

protected:
    std::vector<std::string> placements;
    std::int32_t _index = 0;
    loadResult loadAction;
    engine::Ref<engine::GameObject> gameobj;
};

/// One placement of a rotating banner.
struct PlacementConfig {
    std::string Name;
    std::string PlacementId;
    std::int32_t Count = 0;
    std::int32_t PlayCount = 0;
    std::int32_t Order = 0;
};
