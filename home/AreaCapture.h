#pragma once
// The stored pictures of the decoration areas: a 512 x 512 thumbnail for the areas page and a
// screen-sized preview for the decoration screen, JPEG files under "<data>/area". They are rendered off
// screen by the capture rig of the home scene ("CaptureRoot" with the child "AreaCapture"): the area is
// assembled from its background and painted parts under the rig's mask, the rig's camera draws it into
// a render texture and the pixels are encoded. The rig is active only within one capture.
//
// A picture is written to a temporary file and renamed over the old one, and a stored picture that does
// not decode is rendered again, so a kill during a capture never leaves an area without its picture.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class RectTransform;
class TemplateReader;
struct Sprite;
} // namespace engine

class AreasData;

/// The capture rig's component.
class AreaCapture : public engine::Component {
public:
    enum class CaptureType : std::int32_t { Thumbnail = 0, Preview = 1 };

    static constexpr const char* kRootName = "CaptureRoot";
    static constexpr const char* kObjectName = "AreaCapture";
    static constexpr const char* kAreasPicTemplate = "UIManager/DecorationUI/AreasPic";
    /// The layer the rig and what it assembles are drawn on; its camera sees nothing else.
    static constexpr const char* kLayerName = "AreaCapture";
    static constexpr int kLayer = 29;
    static constexpr int kThumbnailSize = 512;

    /// Store the pictures enciphered under the enciphered names (nothing turns it on).
    static inline bool EncryptFile = false;

    /// "<data>/area", created when missing.
    static std::filesystem::path AreaSaveDir();
    /// The picture's file: "s_", "p_" or "o_" (enciphered "se_", "pe_", "oe_") with the id and ".jpg".
    static std::filesystem::path GetFilePaht(CaptureType type, std::int32_t areaId, bool encrypt);
    /// A sprite of the stored picture, rendered and stored first when there is none; null when the
    /// area is not in the area list, the rig is absent or anything fails.
    static std::shared_ptr<const engine::Sprite> GetSprite(CaptureType type, std::int32_t areaId);
    /// Renders and stores the picture again, then broadcasts DecorateNumChanged with the id.
    static void Capture(CaptureType type, std::int32_t areaId);
    /// Deletes the area's preview and thumbnail; a missing file or any error is ignored.
    static void DeleteFile(std::int32_t areaId);
    /// Builds the rig, inactive, as a root of the scene (the home scene's builder calls it).
    static engine::GameObject& CreateRig();

    /// Renders the area and stores it; the JPEG bytes (never enciphered), or nothing on failure.
    std::optional<std::vector<std::uint8_t>> Capture(CaptureType type, AreasData& data, bool encrypt);
    /// Assembles the area under the mask at that size.
    void InitArea(AreasData& data, float width, float height, CaptureType type);
    /// Draws the camera into a width x height picture and writes it; the JPEG bytes or nothing.
    std::optional<std::vector<std::uint8_t>> CaptureToFile(const std::filesystem::path& path, int width, int height,
                                                           bool encrypt);

    engine::Ref<engine::Camera> AreaCamera;
    engine::Ref<engine::RectTransform> AreaMask;

    static void ReadTemplate(engine::TemplateReader& reader, AreaCapture& capture);

protected:
    void Awake() override;

private:
    std::string m_CameraPath = "AreaCamera";
    std::string m_MaskPath = "Canvas/AreaMask";
};
