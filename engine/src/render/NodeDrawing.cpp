// Drawing of core node types, kept with the renderer so the scene module needs no cairo.

#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"

namespace engine {

void Node::visit() {
    RenderContext* context = RenderContext::getCurrent();
    if (!context) {
        log("Node: visit() outside a render texture's begin/end draws nothing");
        return;
    }
    visit(*context);
}

void LayerColor::draw(RenderContext& context) {
    const Color3B& c = context.getColor();
    context.fillRect(Rect(Vec2::ZERO, _contentSize), Color4B(c, context.getOpacity()));
}

}  // namespace engine
