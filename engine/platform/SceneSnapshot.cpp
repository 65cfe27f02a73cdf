#include "engine/platform/SceneSnapshot.h"

#include "engine/director/Director.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/RenderQueue.h"

namespace engine {

bool saveSceneScreenshot(SdlRenderer& renderer, const std::string& path) {
    Director& director = Director::shared();
    RenderQueue queue;
    director.buildRenderQueue(queue);
    renderer.render(queue, director.designToPixels(), director.clearColor());
    return renderer.savePng(path);
}

}  // namespace engine
