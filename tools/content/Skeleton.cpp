// Skeleton JSON (3.x export layout) and its libgdx-style text atlas.
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <sstream>

#include "Content.h"

namespace content {

std::string encodeSkeletonJson(const Skeleton& skeleton, const std::string& region) {
    // Root bone at the origin, one child bone "body" holding a slot with one attachment (a region,
    // or a mesh of two triangles) centred on it; every animation turns, lifts and grows the body
    // and dims its slot, and ends on its last key, back in setup pose, at its duration.
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    const double width = skeleton.width, height = skeleton.height;
    w.StartObject();

    w.Key("skeleton");
    w.StartObject();
    char hash[16];
    uint32_t h = 2166136261u;
    for (unsigned char c : region) h = (h ^ c) * 16777619u;
    std::snprintf(hash, sizeof hash, "%08x", h);
    w.Key("hash");
    w.String(hash);
    w.Key("spine");
    w.String("3.8.99");
    w.Key("x");
    w.Double(-width / 2);
    w.Key("y");
    w.Double(-height / 2);
    w.Key("width");
    w.Double(width);
    w.Key("height");
    w.Double(height);
    w.Key("images");
    w.String("./");
    w.Key("audio");
    w.String("");
    w.EndObject();

    w.Key("bones");
    w.StartArray();
    w.StartObject();
    w.Key("name");
    w.String("root");
    w.EndObject();
    w.StartObject();
    w.Key("name");
    w.String("body");
    w.Key("parent");
    w.String("root");
    w.Key("length");
    w.Double(height / 2);
    if (skeleton.offsetX != 0 || skeleton.offsetY != 0) {
        // The picture stands off the root; it turns and grows about its own middle.
        w.Key("x");
        w.Double(skeleton.offsetX);
        w.Key("y");
        w.Double(skeleton.offsetY);
    }
    w.EndObject();
    if (skeleton.pointer) {
        // Where the fingertip is, so that one can ask what the hand points at.
        w.StartObject();
        w.Key("name");
        w.String("tip");
        w.Key("parent");
        w.String("body");
        w.Key("x");
        w.Double(skeleton.tipX);
        w.Key("y");
        w.Double(skeleton.tipY);
        w.EndObject();
    }
    w.EndArray();

    w.Key("slots");
    w.StartArray();
    w.StartObject();
    w.Key("name");
    w.String("body");
    w.Key("bone");
    w.String("body");
    w.Key("attachment");
    w.String(region);
    w.EndObject();
    w.EndArray();

    w.Key("skins");
    w.StartObject();
    for (const auto& skin : skeleton.skins) {
        w.Key(skin);
        w.StartObject();
        w.Key("body");
        w.StartObject();
        for (int look = 0; look <= static_cast<int>(skeleton.looks.size()); ++look) {
            w.Key(lookRegion(region, look));
            w.StartObject();
            w.Key("width");
            w.Double(width);
            w.Key("height");
            w.Double(height);
            if (skeleton.pointer) {
                // The fingertip at the top centre of the picture.
                w.Key("x");
                w.Double(skeleton.tipX);
                w.Key("y");
                w.Double(skeleton.tipY - height / 2);
            }
            if (skeleton.mesh) {
                // The picture as two triangles over its four corners (uv v runs down the picture).
                w.Key("type");
                w.String("mesh");
                w.Key("uvs");
                w.StartArray();
                for (double uv : {0, 1, 1, 1, 1, 0, 0, 0}) w.Double(uv);
                w.EndArray();
                w.Key("triangles");
                w.StartArray();
                for (int index : {0, 1, 2, 2, 3, 0}) w.Int(index);
                w.EndArray();
                w.Key("vertices");
                w.StartArray();
                for (double v : {-width / 2, -height / 2, width / 2, -height / 2, width / 2, height / 2,
                                 -width / 2, height / 2})
                    w.Double(v);
                w.EndArray();
                w.Key("hull");
                w.Int(4);
            }
            w.EndObject();
        }
        w.EndObject();
        w.EndObject();
    }
    w.EndObject();

    w.Key("animations");
    w.StartObject();
    for (const auto& animation : skeleton.animations) {
        w.Key(animation.name);
        w.StartObject();
        w.Key("bones");
        w.StartObject();
        w.Key("body");
        w.StartObject();
        // Out and back: the body turns, rises and grows a little by the middle and is in its
        // setup pose again at the end; the slot's colour dims a little on the way.
        const double times[] = {0, animation.seconds / 2, animation.seconds};
        const int keys = animation.seconds > 0 ? 3 : 1;
        auto timeline = [&](const char* kind, auto&& values) {
            w.Key(kind);
            w.StartArray();
            for (int i = 0; i < keys; ++i) {
                w.StartObject();
                w.Key("time");
                w.Double(times[i]);
                values(i == 1, i == keys - 1);
                w.EndObject();
            }
            w.EndArray();
        };
        // A pointing hand presses a little towards what it points at and keeps its fingertip there.
        timeline("rotate", [&](bool middle, bool) {
            w.Key("angle");
            w.Double(middle && !skeleton.pointer ? 15 : 0);
        });
        timeline("translate", [&](bool middle, bool) {
            w.Key("x");
            w.Double(0);
            w.Key("y");
            w.Double(!middle ? 0 : skeleton.pointer ? -height * 0.04 : height * 0.05);
        });
        timeline("scale", [&](bool middle, bool) {
            const double grown = middle && !skeleton.pointer ? 1.05 : 1;
            w.Key("x");
            w.Double(grown);
            w.Key("y");
            w.Double(grown);
        });
        w.EndObject();
        w.EndObject();
        w.Key("slots");
        w.StartObject();
        w.Key("body");
        w.StartObject();
        timeline("color", [&](bool middle, bool) {
            w.Key("color");
            w.String(middle ? "e8e8e8ff" : "ffffffff");
        });
        timeline("attachment", [&](bool, bool last) {
            w.Key("name");
            if (last && animation.vanish)
                w.Null();
            else
                w.String(lookRegion(region, animation.look));
        });
        w.EndObject();
        w.EndObject();
        w.EndObject();
    }
    w.EndObject();

    w.EndObject();
    std::string json = buffer.GetString();
    json += '\n';
    return json;
}

std::string lookRegion(const std::string& region, int look) {
    return look == 0 ? region : region + "_" + std::to_string(look);
}

std::string encodeAtlas(const Skeleton& skeleton, const std::string& page, const std::string& region) {
    const int pictures = 1 + static_cast<int>(skeleton.looks.size());
    std::ostringstream s;
    s << page << "\n"
      << "size: " << skeleton.width * pictures << "," << skeleton.height << "\n"
      << "format: RGBA8888\n"
      << "filter: Linear,Linear\n"
      << "repeat: none\n";
    for (int look = 0; look < pictures; ++look)
        s << lookRegion(region, look) << "\n"
          << "  rotate: false\n"
          << "  xy: " << skeleton.width * look << ", 0\n"
          << "  size: " << skeleton.width << ", " << skeleton.height << "\n"
          << "  orig: " << skeleton.width << ", " << skeleton.height << "\n"
          << "  offset: 0, 0\n"
          << "  index: -1\n";
    return s.str();
}

}  // namespace content
