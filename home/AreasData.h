#pragma once
// The saved painting of one decoration area: group name to the colour index it was painted with,
// kept through EncryptSet under "BBDerorate_{id}" as "group:index#group:index". A group that is not in
// the map is unpainted. DecoratePart is one part together with its group's saved index.

#include "services/ConfigModels.h"

#include "foundation/tools/StringTools.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
struct Sprite;
}

/// A part with the colour index saved for its group (-1 when unpainted).
class DecoratePart {
public:
    DecoratePart(AreaPartModel model, std::int32_t colorIndex)
        : m_nColorIndex(colorIndex), m_AreaPartModel(std::move(model))
    {}

    /// The part's colour at its saved index (white when unpainted).
    engine::Color GetColor() const { return m_AreaPartModel.GetColorByIndex(m_nColorIndex); }

    std::int32_t m_nColorIndex = -1;
    AreaPartModel m_AreaPartModel;
};

/// The saved painting state of one area.
class AreasData {
public:
    /// Keeps the area and reads its saved map.
    explicit AreasData(AreaModel model);

    /// "BBDerorate_{id}".
    std::string SavePath() const;
    /// The map as saved (empty when nothing is saved).
    FlatTextMap<std::string, std::int32_t> InitFromData() const;
    /// Deletes the saved key and reads the map again (now empty).
    void Init();
    /// Deletes the saved key only.
    void DeleteOrigal() const;
    /// Writes the map.
    void SaveToData() const;
    /// Sets the group's index and saves; nothing when the group already holds it.
    void ChangeData(const std::string& group, std::int32_t index);
    /// Group name to its part names, in parts-file order; windows only with bIncludeWindow.
    FlatTextMap<std::string, std::vector<std::string>> GetGroupDict(bool bIncludeWindow) const;
    /// (painted, total): groups without windows whose saved index is 0 or more, read from the store
    /// on every call, and UnlockPosCount (-1: the number of those groups).
    std::pair<std::int32_t, std::int32_t> GetDecoraPosCount();
    /// The area's picture of that name, or null.
    std::shared_ptr<const engine::Sprite> GetSprite(std::string_view name) const;
    /// The part with its group's saved index; nothing (with an error) for a name that is not a part.
    std::optional<DecoratePart> GetDecorateData(std::string_view partName) const;

    AreaModel m_DecorateModel;
    FlatTextMap<std::string, std::int32_t> m_mapDecoratData;

private:
    std::optional<std::vector<std::string>> m_mapGroupName;
};
