// Skeleton JSON (3.x export layout) and its libgdx-style text atlas.
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <sstream>

#include "Content.h"

namespace content {

std::string encodeSkeletonJson(const Skeleton& skeleton, const std::string& region) {
    // Root bone at the origin, one child bone "body" holding a slot with one region attachment
    // centred on it; every animation turns the body and ends on its last key at its duration.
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
    w.EndObject();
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
        w.Key(region);
        w.StartObject();
        w.Key("width");
        w.Double(width);
        w.Key("height");
        w.Double(height);
        w.EndObject();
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
        w.Key("rotate");
        w.StartArray();
        const double times[] = {0, animation.seconds / 2, animation.seconds};
        const double angles[] = {0, 15, 0};
        const int keys = animation.seconds > 0 ? 3 : 1;
        for (int i = 0; i < keys; ++i) {
            w.StartObject();
            w.Key("time");
            w.Double(times[i]);
            w.Key("angle");
            w.Double(angles[i]);
            w.EndObject();
        }
        w.EndArray();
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

std::string encodeAtlas(const Skeleton& skeleton, const std::string& page, const std::string& region) {
    std::ostringstream s;
    s << page << "\n"
      << "size: " << skeleton.width << "," << skeleton.height << "\n"
      << "format: RGBA8888\n"
      << "filter: Linear,Linear\n"
      << "repeat: none\n"
      << region << "\n"
      << "  rotate: false\n"
      << "  xy: 0, 0\n"
      << "  size: " << skeleton.width << ", " << skeleton.height << "\n"
      << "  orig: " << skeleton.width << ", " << skeleton.height << "\n"
      << "  offset: 0, 0\n"
      << "  index: -1\n";
    return s.str();
}

}  // namespace content
