#pragma once

// Fixture of the sprite and drawing tests: a headless director (1136x768, scale 1), pictures
// under the test's own "res/" folder, and a software renderer to draw frames on demand.

#include <functional>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/Harness.h"
#include "support/TestFiles.h"

namespace rendertest {

using PixelFn = std::function<engine::Color4B(int x, int y)>;

class RenderFixture : public testsupport::EngineTest {
protected:
    void setUpPlatform() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(tempDir());
        files->setWritablePath(tempDir() + "out/");
        files->createDirectory(tempDir() + "out/");
        files->setSearchPaths({"res"});
        renderer = std::make_shared<engine::SoftwareRenderer>();
    }
    void tearDownPlatform() override {
        engine::Director::getInstance()->setFrameRenderer(nullptr);
        renderer.reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    /// Full path of a file under the pictures folder.
    std::string res(const std::string& name) const { return tempDir() + "res/" + name; }

    /// A picture painted pixel by pixel (x, y from the top-left), as a texture in the cache.
    engine::Texture2D* paintedTexture(int width, int height, const PixelFn& paint, const std::string& key) {
        std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                engine::Color4B c = paint(x, y);
                uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        engine::Image image;
        if (!image.initWithRGBAData(rgba.data(), width, height)) return nullptr;
        return engine::TextureCache::getInstance()->addImage(image, key);
    }
    engine::Texture2D* solidTexture(int width, int height, engine::Color4B colour, const std::string& key) {
        return paintedTexture(width, height, [colour](int, int) { return colour; }, key);
    }

    /// Draws the running scene into the renderer's frame.
    void drawFrame() { renderer->renderScene(runningScene()); }
    /// The frame's colour at a world point (design points, y up; scale 1).
    engine::Color4B worldPixel(float x, float y) const {
        return renderer->getPixel(int(x), renderer->getHeight() - 1 - int(y));
    }

    std::shared_ptr<engine::SoftwareRenderer> renderer;
};

/// Channels within `tolerance` of each other.
inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 2) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance && d(a.a, b.a) <= tolerance;
}

inline std::string str(const engine::Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace rendertest
