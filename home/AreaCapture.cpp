/*
 * Renders pictures of a decorated area, stores them as JPG files and hands them out as sprites. A
 * request for a sprite uses the stored file when it decodes; otherwise the scene's normally
 * inactive rig is switched on, the area is laid out as images under its mask, and its camera
 * renders them into a texture that is encoded and written. The rig must already be among the
 * scene's root objects, and its camera and mask are bound in Awake. File contents may be
 * encrypted, but the bytes passed between the methods after a capture are plain JPG. Failures are
 * reported as null or an empty optional.
 */
#include "home/AreaCapture.h"

#include "home/AreasData.h"
#include "home/AreasDataManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureResources.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "services/ConfigConstants.h"
#include "services/ModelManager.h"
#include "services/Utils.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogTag = "[AreaCapture] ";
constexpr const char* kRigTemplate = "Prefab/CaptureRoot";

// Null when the list is not loaded or has no such id. The result points into the shared list, so
// it must not be kept beyond a change of that list.
const AreaModel* FindArea(std::int32_t areaId)
{
    if (!ModelManager::m_listDecorateModel) {
        return nullptr;
    }
    for (const AreaModel& area : *ModelManager::m_listDecorateModel) {
        if (area.ID == areaId) {
            return &area;
        }
    }
    return nullptr;
}

/// The rig's component, found under the inactive root "CaptureRoot" of the scene; null without a rig.
AreaCapture* FindRig(engine::GameObject*& root)
{
    // Cleared first, so an early exit leaves no stale root. The root can be set while the
    // component is missing, so callers test the returned rig, not the root.
    root = nullptr;
    engine::Application* app = engine::Application::Instance();
    if (app == nullptr) {
        return nullptr;
    }
    for (engine::GameObject* candidate : app->RootObjects()) {
        // A root being destroyed can still be listed under its name; skipping it lets the search
        // reach a live rig.
        if (candidate->Name() == AreaCapture::kRootName && !candidate->IsDestroying()) {
            root = candidate;
            break;
        }
    }
    engine::GameObject* child = root != nullptr ? root->Find(AreaCapture::kObjectName) : nullptr;
    return child != nullptr ? child->GetComponent<AreaCapture>() : nullptr;
}

/// Runs one capture with the rig active, and leaves it inactive again.
std::optional<std::vector<std::uint8_t>> CaptureWithRig(engine::GameObject& root, AreaCapture& rig,
                                                        AreaCapture::CaptureType type, AreasData& data)
{
    root.SetActive(true);
    // Uses the same encryption flag as GetSprite's read, so the picture is written under the name
    // the next read looks for.
    std::optional<std::vector<std::uint8_t>> bytes = rig.Capture(type, data, AreaCapture::EncryptFile);
    // The camera renders inside the call above, so the rig does not have to stay active until a
    // later frame.
    root.SetActive(false);
    return bytes;
}

// No value means that the file is missing, is not a regular file or cannot be opened. An empty
// file gives an empty vector, which is left to the decoding step to reject.
std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators do not set the stream's flags at the end of the file, so a normal read
    // leaves it good; a failed open sets the fail flag and ends up here.
    if (!in.good() && !in.eof()) {
        return std::nullopt;
    }
    return bytes;
}

/// Writes beside the file and renames it over the old one: a kill mid-write leaves the old picture.
bool WriteReplacing(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::path temporary = path;
    // Appended to the full name, so "s_7.jpg" becomes "s_7.jpg.tmp" in the same folder, and the
    // rename stays within one file system.
    temporary += ".tmp";
    {
        // The enclosing block closes the stream before the rename; some platforms refuse to rename
        // a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes the buffered bytes out now, so a full disk shows in the test below and not
        // unnoticed at closing.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// Null when the bytes do not decode as an image; GetSprite relies on this to detect a damaged file
// and render again.
std::shared_ptr<const engine::Sprite> SpriteOf(const std::vector<std::uint8_t>& bytes, std::int32_t areaId)
{
    auto texture = std::make_shared<engine::Texture2D>(100, 100, "Area_" + std::to_string(areaId));
    if (!texture->LoadImage(bytes)) {
        return nullptr;
    }
    texture->Apply();
    return engine::Sprites::Create(texture, {}, engine::Vector2(0.0f, 0.0f), 100.0f);
}

/// An "AreasPic" image under parent, named, white, scale 1, at the origin, on the rig's layer.
engine::Image* NewPicture(engine::Transform& parent, const std::string& name)
{
    engine::GameObject* object =
        engine::Templates::Instantiate(AreaCapture::kAreasPicTemplate, &parent.GetGameObject());
    if (object == nullptr) {
        return nullptr;
    }
    // The name is more than a label: InitArea looks parts up by it to avoid placing the same one
    // twice.
    object->SetName(name);
    object->SetLayer(parent.GetGameObject().Layer());
    auto* image = object->GetComponent<engine::Image>();
    auto* rect = object->GetComponent<engine::RectTransform>();
    // The object stays under its parent in this case; Capture clears everything below the mask
    // afterwards.
    if (image == nullptr || rect == nullptr) {
        engine::Log::Error(std::string(kLogTag) + AreaCapture::kAreasPicTemplate + " has no image");
        return nullptr;
    }
    image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    rect->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    rect->SetAnchoredPosition3D(engine::Vector3(0.0f, 0.0f, 0.0f));
    return image;
}

/// Shows the picture at its native size, then scales its size and position by factor.
void PlacePart(engine::Image& image, const std::shared_ptr<const engine::Sprite>& sprite, const AreaPartModel& part,
               float factor)
{
    // The sprite comes first because the native size is taken from it, and scaling comes after
    // that because SetNativeSize would overwrite it. With factor 0.5, a 200 by 100 sprite at (40,
    // -20) ends up 100 by 50 at (20, -10).
    image.SetSprite(sprite);
    image.SetMaterial(nullptr);
    image.SetNativeSize();
    auto* rect = image.GetComponent<engine::RectTransform>();
    rect->SetSizeDelta(rect->SizeDelta() * factor);
    const engine::Vector3 position = part.GetPicPos() * factor;
    rect->SetAnchoredPosition3D(position);
}

} // namespace

// The folder is created on demand at each call. A failure is not reported here; it shows later as
// a failed read or write. Without an application the folder is "area" under the working directory.
fs::path AreaCapture::AreaSaveDir()
{
    const engine::Application* app = engine::Application::Instance();
    const fs::path folder = (app != nullptr ? app->DataDir() : fs::path(".")) / "area";
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

// Plain and encrypted pictures have different names, so one form is not read as the other: the
// thumbnail of area 7 is "s_7.jpg" plain and "se_7.jpg" encrypted.
fs::path AreaCapture::GetFilePaht(CaptureType type, std::int32_t areaId, bool encrypt)
{
    const std::string id = std::to_string(areaId);
    std::string name;
    switch (type) {
    case CaptureType::Thumbnail: name = encrypt ? "se_" : "s_"; break;
    case CaptureType::Preview: name = encrypt ? "pe_" : "p_"; break;
    default: name = encrypt ? "oe_" : "o_"; break;
    }
    return AreaSaveDir() / (name + id + ".jpg");
}

// Tries the stored file first and renders only when it is missing or unusable. Rendering also
// writes the file, so a later call can take the short path. Null when the area is unknown, no rig
// is found or the capture fails.
std::shared_ptr<const engine::Sprite> AreaCapture::GetSprite(CaptureType type, std::int32_t areaId)
{
    try {
        const AreaModel* area = FindArea(areaId);
        if (area == nullptr) {
            return nullptr;
        }
        AreasData data(*area);
        const fs::path path = GetFilePaht(type, areaId, EncryptFile);
        if (std::optional<std::vector<std::uint8_t>> stored = ReadBytes(path)) {
            if (EncryptFile) {
                const Utils::Result<engine::Bytes> plain = Utils::AESDecrypt(*stored, Utils::AES_KEY());
                // A failed decryption drops the bytes, which leads to the warning and a new
                // rendering, just as an undecodable picture does.
                stored = plain.Ok() ? std::optional<std::vector<std::uint8_t>>(plain.value) : std::nullopt;
            }
            if (stored) {
                if (std::shared_ptr<const engine::Sprite> sprite = SpriteOf(*stored, areaId)) {
                    return sprite;
                }
            }
            engine::Log::Warning(std::string(kLogTag) + "the stored picture " + path.filename().string() +
                                 " does not decode; it is rendered again");
        }
        engine::GameObject* root = nullptr;
        AreaCapture* rig = FindRig(root);
        if (rig == nullptr) {
            return nullptr;
        }
        const std::optional<std::vector<std::uint8_t>> bytes = CaptureWithRig(*root, *rig, type, data);
        if (!bytes) {
            return nullptr;
        }
        // These bytes are the plain JPG even when the file was encrypted, so no decryption is
        // needed.
        return SpriteOf(*bytes, areaId);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string(kLogTag) + error.what());
        return nullptr;
    }
}

// Renders without looking at a stored picture, so it replaces an outdated one after the decoration
// has changed. An unknown area or a missing rig ends it without a message.
void AreaCapture::Capture(CaptureType type, std::int32_t areaId)
{
    try {
        const AreaModel* area = FindArea(areaId);
        if (area == nullptr) {
            return;
        }
        engine::GameObject* root = nullptr;
        AreaCapture* rig = FindRig(root);
        if (rig == nullptr) {
            return;
        }
        AreasData data(*area);
        CaptureWithRig(*root, *rig, type, data);
        // Sent after the capture has returned, so a listener that asks for the sprite finds the
        // newly written file, not the previous one.
        AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::DecorateNumChanged), areaId);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string(kLogTag) + error.what());
    }
}

void AreaCapture::DeleteFile(std::int32_t areaId)
{
    // Removes the names that match the current encryption setting. A missing file is no error, and
    // the next GetSprite renders the picture again.
    for (const CaptureType type : {CaptureType::Preview, CaptureType::Thumbnail}) {
        std::error_code ignored;
        fs::remove(GetFilePaht(type, areaId, EncryptFile), ignored);
    }
}

engine::GameObject& AreaCapture::CreateRig()
{
    // A negative result means the name is not registered yet. This is done before the template is
    // instantiated, so the name already resolves while the rig is built.
    if (engine::LayerMask::NameToLayer(kLayerName) < 0) {
        engine::LayerMask::SetLayerName(kLayer, kLayerName);
    }
    engine::GameObject* rig = engine::Templates::Instantiate(kRigTemplate);
    if (rig == nullptr) {
        // Without its template the rig is an empty root: captures find no component and give nothing.
        rig = &engine::GameObject::Create(kRootName);
    }
    // Inactive is the resting state; CaptureWithRig switches the root on for one capture at a
    // time.
    rig->SetActive(false);
    return *rig;
}

// Lays the area out, renders and stores it, then empties the mask for the next capture. A preview
// has the screen's size; other types use the fixed square. The images are removed whether or not
// the file could be written.
std::optional<std::vector<std::uint8_t>> AreaCapture::Capture(CaptureType type, AreasData& data, bool encrypt)
{
    int width = kThumbnailSize;
    int height = kThumbnailSize;
    if (type == CaptureType::Preview) {
        width = engine::Screen::Width();
        height = engine::Screen::Height();
    }
    InitArea(data, static_cast<float>(width), static_cast<float>(height), type);
    std::optional<std::vector<std::uint8_t>> bytes =
        CaptureToFile(GetFilePaht(type, data.m_DecorateModel.ID, encrypt), width, height, encrypt);
    if (engine::RectTransform* mask = AreaMask.Get()) {
        // Hidden at once: a second capture in the same frame must not see them before they are freed.
        for (std::size_t i = mask->ChildCount(); i-- > 0;) {
            // The loop tests the index before lowering it: three children are visited as 2, 1, 0,
            // and an empty mask ends the loop at once without the unsigned index wrapping.
            engine::GameObject& child = mask->GetChild(i)->GetGameObject();
            child.SetActive(false);
            engine::Destroy(child);
        }
    }
    return bytes;
}

// Builds the picture from back to front: the background, then the windows, then the parts with a
// saved choice. Parts are children of the background, so they follow its position and scale. It
// expects an empty mask, as Capture leaves it.
void AreaCapture::InitArea(AreasData& data, float width, float height, CaptureType type)
{
    engine::RectTransform* mask = AreaMask.Get();
    if (mask == nullptr) {
        engine::Log::Error(std::string(kLogTag) + "the rig has no mask");
        return;
    }
    mask->SetSizeDelta(engine::Vector2(width, height));
    // The background is a square on the longer side, so it fills the picture without being
    // stretched: a 1080 by 1920 preview gets 1920 by 1920. The factor converts part sizes and
    // positions from the default background size to this side.
    const float side = std::max(width, height);
    const float factor = side / DecorateConfig::BgDefaultSize;
    const AreaModel& area = data.m_DecorateModel;

    engine::Image* background = NewPicture(*mask, "BackGroundPic_" + std::to_string(area.ID));
    if (background == nullptr) {
        return;
    }
    auto* backgroundRect = background->GetComponent<engine::RectTransform>();
    if (type == CaptureType::Thumbnail) {
        // Only thumbnails use the area's own zoom and offset. Set on the background, they move and
        // scale the parts along with it.
        const float scale = area.m_fSizeFactor();
        backgroundRect->SetLocalScale(engine::Vector3(scale, scale, scale));
        backgroundRect->SetAnchoredPosition3D(area.m_vecPosFactor());
    }
    background->SetSprite(data.GetSprite(area.BgImage));
    backgroundRect->SetSizeDelta(engine::Vector2(side, side));

    // A locked area, or one without part data, is shown as its bare background.
    if (AreasDataManager::Instance().GetSceneStatus(area.ID) == ENUM_SCENE_STATUS::EM_SCENE_LOCKED ||
        !area.m_mapDecorateSceneDict) {
        return;
    }
    const auto& parts = *area.m_mapDecorateSceneDict;
    for (const auto& entry : parts) {
        const AreaPartModel& part = entry.second;
        // Windows are drawn whether or not a choice was saved for them, and before the other
        // parts, which are therefore drawn over them.
        if (!part.IsWindow()) {
            continue;
        }
        if (engine::Image* image = NewPicture(*backgroundRect, part.Name)) {
            PlacePart(*image, data.GetSprite(part.Name), part, factor);
        }
    }
    const bool colourArea = area.GetAreaType() == Enum_Area_Type::Em_Area_Color;
    for (const auto& entry : parts) {
        const AreaPartModel& part = entry.second;
        // Choices are saved by group, not by part, so all parts that share a group name get the
        // same index. No entry gives -1, which counts as not decorated.
        const auto saved = data.m_mapDecoratData.find(part.GroupName);
        const std::int32_t index = saved != data.m_mapDecoratData.end() ? saved->second : -1;
        // The name lookup skips parts that are already placed, so a window from the first pass is
        // not drawn again even when its group has a saved choice.
        if (index < 0 || backgroundRect->Find(part.Name) != nullptr) {
            continue;
        }
        engine::Image* image = NewPicture(*backgroundRect, part.Name);
        if (image == nullptr) {
            continue;
        }
        // In a colour area the index picks a tint for the part's single picture; elsewhere it
        // picks the picture itself, and white leaves that picture's colours unchanged.
        const std::string picture = colourArea ? part.Name : part.GetMaskImgByIndex(index);
        PlacePart(*image, data.GetSprite(picture), part, factor);
        image->SetColor(colourArea ? part.GetColorByIndex(index) : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

// Renders what InitArea laid out and writes it to path. A returned value means that the file was
// written too; it holds the plain JPG, whatever form was stored.
std::optional<std::vector<std::uint8_t>> AreaCapture::CaptureToFile(const fs::path& path, int width, int height,
                                                                    bool encrypt)
{
    try {
        engine::Camera* camera = AreaCamera.Get();
        if (camera == nullptr) {
            engine::Log::Error(std::string(kLogTag) + "the rig has no camera");
            return std::nullopt;
        }
        const std::shared_ptr<engine::RenderTexture> target = engine::RenderTexture::GetTemporary(width, height, 24);
        // The orthographic size is half the visible height, so 1920 pixels give 960 and one world
        // unit covers one pixel.
        camera->SetOrthographicSize(static_cast<float>(height) * 0.5f);
        camera->SetTargetTexture(target);
        camera->Render();
        // ReadPixels copies from the active render texture, so the target must be active before
        // the copy and already rendered.
        engine::RenderTexture::SetActive(target);
        engine::Texture2D picture(width, height, engine::TextureFormat::RGB24, false, "AreaCapture");
        picture.ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
        picture.Apply();
        // The camera and the active slot let go of the texture before it returns to the pool,
        // where another user may get it.
        camera->SetTargetTexture(nullptr);
        engine::RenderTexture::SetActive(nullptr);
        engine::RenderTexture::ReleaseTemporary(target);
        std::optional<std::vector<std::uint8_t>> bytes = picture.EncodeToJPG();
        if (!bytes) {
            return std::nullopt;
        }
        // Kept apart from bytes, because encryption changes only what goes to disk and the caller
        // still needs a decodable picture.
        std::vector<std::uint8_t> stored = *bytes;
        if (encrypt) {
            const Utils::Result<engine::Bytes> cipher = Utils::AESEncrypt(*bytes, Utils::AES_KEY());
            if (!cipher.Ok()) {
                engine::Log::Error(std::string(kLogTag) + cipher.error);
                return std::nullopt;
            }
            stored = cipher.value;
        }
        if (!WriteReplacing(path, stored)) {
            engine::Log::Error(std::string(kLogTag) + "cannot write " + path.string());
            return std::nullopt;
        }
        return bytes;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string(kLogTag) + error.what());
        return std::nullopt;
    }
}

void AreaCapture::Awake()
{
    // The camera is bound before the mask because the canvas found through the mask is then given
    // this camera. Both paths must be filled in before this runs.
    if (engine::GameObject* camera = GetGameObject().Find(m_CameraPath)) {
        AreaCamera = camera->GetComponent<engine::Camera>();
    }
    if (engine::GameObject* mask = GetGameObject().Find(m_MaskPath)) {
        AreaMask = mask->GetComponent<engine::RectTransform>();
        // The rig's canvas is drawn by the rig's camera only (world-space canvases follow their camera).
        if (auto* canvas = mask->GetComponentInParent<engine::Canvas>(); canvas != nullptr && AreaCamera) {
            canvas->SetWorldCamera(AreaCamera.Get());
        }
    }
    // Names one missing object: the camera when it is absent, even if the mask is absent too,
    // otherwise the mask. Captures test both references again before using them.
    if (!AreaCamera || !AreaMask) {
        engine::Log::Error(std::string(kLogTag) + "the rig lacks " + (AreaCamera ? m_MaskPath : m_CameraPath));
    }
}

// The keys "camera" and "mask" must match the template's entries; they supply the object paths
// that Awake searches below the rig.
void AreaCapture::ReadTemplate(engine::TemplateReader& reader, AreaCapture& capture)
{
    reader("camera", capture.m_CameraPath)("mask", capture.m_MaskPath);
}
