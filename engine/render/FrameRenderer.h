#pragma once
// The software renderer's frame: everything the scene holds (cameras, renderers, canvases, graphics,
// immediate labels) turned into premultiplied RGBA pixels. Drawing happens only when asked (a PNG,
// a test, Camera::Render, a capture): the headless frame draws nothing.

#include "engine/render/raster/PixelBuffer.h"

namespace engine {

class Camera;
class GameObject;
struct OwnerBuffer;

/// How a frame is drawn.
struct RenderOptions {
    /// Target pixels per screen pixel (a capture at twice the screen's size uses 2).
    int scale = 1;
    /// When set, also the raycast targets' rectangles in the order taps see them.
    OwnerBuffer* owners = nullptr;
    /// Threads to draw on; 0 takes FrameRenderer::Threads().
    int threads = 0;
};

namespace FrameRenderer {

/// Draws one frame into target (sized to the screen times the scale):
///  0. the target starts opaque black, depth at far, stencil 0;
///  1. enabled cameras by depth (ties: enable order), each into its pixel rectangle (cameras with a
///     target texture into that texture instead), clearing as its clear flags say; a camera sees the
///     objects whose layer is in its culling mask, through one view matrix per camera that gives the
///     points WorldToScreenPoint gives;
///  2. per camera the opaque meshes (render queue below 2500) with depth written, then the transparent
///     items by sorting layer, sorting order, distance (far first), queue and hierarchy order, depth
///     tested but not written: sprites, particles, lines, 3D labels, and one item per world-space
///     canvas and per camera-mode canvas of that camera (a nested canvas with override sorting is its
///     own item);
///  3. the camera's image effects (components implementing ImageEffect on its object);
///  4. overlay canvases by sorting layer, then sorting order;
///  5. the immediate-mode labels and boxes of the frame, last.
void RenderFrame(raster::PixelBuffer& target, const RenderOptions& options = {});
/// Draws the frame into the screen picture.
raster::PixelBuffer& RenderScreen(OwnerBuffer* owners = nullptr);
/// Draws one camera now, enabled or not, into its target texture (or the screen picture).
void RenderCamera(Camera& camera);
/// The screen's picture as last drawn (what ReadPixels reads without an active render texture).
raster::PixelBuffer& ScreenBuffer();

/// Threads frames and hand-rendered cameras are drawn on. A frame records its draws and draws them in
/// row bands (raster::DrawList), on one thread too, with the same bytes on any number; a hand-rendered
/// camera on one thread (the default) draws straight into the pixels.
void SetThreads(int threads);
int Threads();

/// A program that draws its frames turns this on; off by default, so that what never draws (tests,
/// headless runs) reads and allocates nothing for drawing. On, the trees templates put into the scene
/// and the skeletons that load have their pictures read and premultiplied there (PreparePictures),
/// and the screen picture's planes and a captured frame's storage are made now at the screen's size:
/// the first frame then draws as fast as the next.
void SetPrepareAhead(bool prepare);
bool PreparesAhead();

/// Has the pictures the objects under root (inactive ones too) draw with read and premultiplied ahead,
/// as drawing would read them: images, raw images, sprite sheets, graphics' materials, sprite renderers.
/// Pictures drawn by name go to the texture cache's workers (TextureCache::ReadingAhead), the code's own
/// textures are premultiplied now. The first frame that shows them then draws at once, or waits only for
/// a picture still being read; what is drawn does not change.
void PreparePictures(const GameObject& root);

} // namespace FrameRenderer

} // namespace engine
