#include "engine/render/RenderDriver.h"

namespace engine {

void HeadlessRenderDriver::RenderFrame(Application& /*app*/) { ++m_Frames; }

} // namespace engine
