// XML property lists, and sprite-sheet plists in the "frames"/"metadata" format 2.
#include <pugixml.hpp>

#include <sstream>

#include "Content.h"

namespace fs = std::filesystem;

namespace content {
namespace {

// Builds property-list trees and turns them into XML text. encodeSheetPlist makes a tree from a
// sheet's frames and hands it to encodePlist, which writes the document head and lets appendValue
// walk the tree depth first, one element per value. Numbers travel as text inside the nodes, so
// formatting happens when a node is built and appendValue copies the text as it stands. No file is
// touched; the caller gets a string.
void appendValue(pugi::xml_node parent, const PlistNode& node) {
    switch (node.kind) {
        case PlistNode::Kind::Dict: {
            auto dict = parent.append_child("dict");
            for (const auto& [key, child] : node.children) {
                // A plist dict is a flat run of siblings, each key followed by its value, so the
                // key must be appended right before the recursive call. Entries keep the order of
                // children, and repeated keys are not merged.
                dict.append_child("key").text().set(key.c_str());
                appendValue(dict, child);
            }
            break;
        }
        case PlistNode::Kind::Array: {
            auto array = parent.append_child("array");
            for (const auto& entry : node.children) appendValue(array, entry.second);
            break;
        }
        case PlistNode::Kind::String: parent.append_child("string").text().set(node.text.c_str()); break;
        case PlistNode::Kind::Integer: parent.append_child("integer").text().set(node.text.c_str()); break;
        case PlistNode::Kind::Real: parent.append_child("real").text().set(node.text.c_str()); break;
        case PlistNode::Kind::True: parent.append_child("true"); break;
        case PlistNode::Kind::False: parent.append_child("false"); break;
    }
}

PlistNode string(const std::string& text) {
    PlistNode node;
    node.kind = PlistNode::Kind::String;
    node.text = text;
    return node;
}

PlistNode integer(long long value) {
    PlistNode node;
    node.kind = PlistNode::Kind::Integer;
    node.text = std::to_string(value);
    return node;
}

PlistNode boolean(bool value) {
    PlistNode node;
    node.kind = value ? PlistNode::Kind::True : PlistNode::Kind::False;
    return node;
}

// Geometry is stored as strings: rect(2, 3, 10, 20) gives {{2,3},{10,20}}, without spaces.
std::string rect(int x, int y, int w, int h) {
    std::ostringstream s;
    s << "{{" << x << "," << y << "},{" << w << "," << h << "}}";
    return s.str();
}

std::string size(int w, int h) {
    std::ostringstream s;
    s << "{" << w << "," << h << "}";
    return s.str();
}

}  // namespace

std::string encodePlist(const PlistNode& root) {
    pugi::xml_document doc;
    // With a declaration node in the document, pugixml does not add its own default one on saving;
    // the encoding named here has to match the one passed to save.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    appendValue(plist, root);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::string encodeSheetPlist(const Sheet& sheet, const std::string& plistPath) {
    // A rotated frame keeps its own size in "frame"; it occupies height x width in the texture.
    PlistNode frames;
    // The container nodes in this function never get a kind, so they rely on a new PlistNode being
    // a dict.
    for (const auto& frame : sheet.frames) {
        PlistNode entry;
        entry.children.emplace_back("frame", string(rect(frame.x, frame.y, frame.width, frame.height)));
        // Frames are untrimmed: the offset is zero and sourceColorRect covers the whole frame.
        entry.children.emplace_back("offset", string("{0,0}"));
        entry.children.emplace_back("rotated", boolean(frame.rotated));
        entry.children.emplace_back("sourceColorRect", string(rect(0, 0, frame.width, frame.height)));
        entry.children.emplace_back("sourceSize", string(size(frame.width, frame.height)));
        frames.children.emplace_back(frame.name, std::move(entry));
    }
    // The texture is named from the plist's folder: ui/a.plist with img/a.png gives ../img/a.png.
    // generic_string keeps forward slashes on every platform.
    const std::string texture =
        fs::path(sheet.texture).lexically_relative(fs::path(plistPath).parent_path()).generic_string();
    PlistNode metadata;
    metadata.children.emplace_back("format", integer(2));
    metadata.children.emplace_back("realTextureFileName", string(texture));
    metadata.children.emplace_back("size", string(size(sheet.width, sheet.height)));
    metadata.children.emplace_back("textureFileName", string(texture));
    PlistNode root;
    root.children.emplace_back("frames", std::move(frames));
    root.children.emplace_back("metadata", std::move(metadata));
    return encodePlist(root);
}

}  // namespace content
