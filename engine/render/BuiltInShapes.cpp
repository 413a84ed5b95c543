/*
 * Draws a few white shapes into textures by testing sample points against a formula. Make picks
 * the formula for a name, Draw turns it into pixels whose alpha is the covered share, and the
 * result is wrapped in a sprite. Nothing is kept between calls, so each successful call draws a
 * new texture.
 */
#include "engine/render/BuiltInShapes.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <functional>
#include <string>

namespace engine::BuiltInShapes {

namespace {

constexpr int kSize = 64;
constexpr int kSamples = 4; // per axis, per pixel

// Whether a point of the 64 x 64 square (origin bottom left) is inside the shape.
using Inside = std::function<bool(float, float)>;

// Moves the point to the nearest spot of the square inset by radius and compares the distance with
// radius. With radius 16, point (4, 4) goes to (16, 16): 144 + 144 = 288 is over 256, so it is
// outside; (5, 5) gives 242 and is inside.
bool InRoundedRect(float x, float y, float radius)
{
    const float cx = x < radius ? radius : (x > kSize - radius ? kSize - radius : x);
    const float cy = y < radius ? radius : (y > kSize - radius ? kSize - radius : y);
    const float dx = x - cx;
    const float dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

std::shared_ptr<Texture2D> Draw(const std::string& name, const Inside& inside)
{
    auto texture = std::make_shared<Texture2D>(kSize, kSize, name);
    std::vector<Color32> pixels(static_cast<std::size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int count = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    // Samples sit at the centres of a 4 x 4 grid within the pixel, at offsets
                    // 0.125, 0.375, 0.625 and 0.875.
                    const float sx = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kSamples;
                    const float sy = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kSamples;
                    count += inside(sx, sy) ? 1 : 0;
                }
            }
            // Adding half the divisor rounds to nearest: 8 of 16 samples give (2040 + 8) / 16 =
            // 128, none give 0 and all 16 give 255.
            const auto alpha =
                static_cast<std::uint8_t>((count * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
            pixels[static_cast<std::size_t>(y * kSize + x)] = Color32(255, 255, 255, alpha);
        }
    }
    texture->SetPixels32(std::move(pixels));
    return texture;
}

} // namespace

bool IsShapeName(std::string_view name)
{
    return name == "Shapes/Circle" || name == "Shapes/Ring" || name == "Shapes/RoundedRect" ||
           name == "Shapes/Triangle";
}

std::shared_ptr<Sprite> Make(std::string_view name)
{
    // Rejecting other names here is what lets the last branch below stand for the triangle without
    // a test.
    if (!IsShapeName(name)) {
        return nullptr;
    }
    constexpr float half = kSize * 0.5f;
    Inside inside;
    Vector4 border;
    if (name == "Shapes/Circle") {
        inside = [](float x, float y) { return (x - half) * (x - half) + (y - half) * (y - half) <= half * half; };
    } else if (name == "Shapes/Ring") {
        inside = [](float x, float y) {
            const float d = (x - half) * (x - half) + (y - half) * (y - half);
            // A band 8 pixels wide, between radius 24 and 32.
            return d <= half * half && d >= (half - 8.0f) * (half - 8.0f);
        };
    } else if (name == "Shapes/RoundedRect") {
        inside = [](float x, float y) { return InRoundedRect(x, y, 16.0f); };
        // Wider than the 16 pixel corner radius, so the curved corners lie wholly within the fixed
        // parts and the middle 24 pixels hold straight edges only.
        border = {20, 20, 20, 20};
    } else {
        // Up from the bottom edge to the top centre.
        inside = [](float x, float y) { return y <= 2.0f * x && y <= 2.0f * (kSize - x); };
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->texture = Draw(sprite->name, inside);
    sprite->rect = Rect(0, 0, kSize, kSize);
    sprite->border = border;
    return sprite;
}

} // namespace engine::BuiltInShapes
