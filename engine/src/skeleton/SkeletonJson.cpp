// Reads the skeleton JSON export. Every value is type-checked before it is read; the first
// problem found becomes the error, and nothing partial is returned.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "SkeletonMath.h"
#include "engine/Log.h"
#include "engine/SkeletonData.h"

namespace engine {

namespace {

using JValue = rapidjson::Value;

// Wraps a name for an error message. Quotes inside the name are not escaped, so the result is for
// people to read, not for parsing.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Gives 0 to 15, or -1 for a character that is not a hex digit, which parseHexColor tests for
// before it combines two digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "RRGGBB" or "RRGGBBAA".
bool parseHexColor(const std::string& text, Color4B& out) {
    // Both accepted lengths are even, so text[i + 1] below stays inside the string. Six digits
    // leave the alpha byte at 255: "ff8000" becomes 255, 128, 0, 255. On failure the caller's
    // colour is left as it was.
    if (text.size() != 6 && text.size() != 8) return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color4B(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Walks a parsed document and fills one SkeletonData. The read methods return false as soon as
// something is wrong, and the message waits in error(). Names are resolved against what _out
// already holds, so the order in which read() calls the sections matters. Since the first error
// sticks, a reader serves one document; parse() makes a new one for each call.
class JsonReader {
public:
    // The scale applies to lengths and positions. Angles, scale factors, shears, weights and
    // texture coordinates are kept as exported.
    explicit JsonReader(float scale) : _scale(scale) {}

    bool read(const JValue& root, SkeletonData& out);
    const std::string& error() const { return _error; }

private:
    // Returns false so that a caller can write "return fail(...)". A later call does not replace
    // the first message, which is the one closest to the cause. An empty `where` stands for the
    // document as a whole and adds no prefix.
    bool fail(const std::string& where, const std::string& what) {
        if (_error.empty()) _error = where.empty() ? what : where + ": " + what;
        return false;
    }

    // Typed members: a missing member leaves `out` as it is; a wrong type fails.
    const JValue* member(const JValue& obj, const char* key) const {
        // A member whose value is JSON null is found like any other, so this gives a pointer to
        // it. The callers decide what null means: text() and optional() treat it as missing,
        // number() and boolean() reject it.
        auto it = obj.FindMember(key);
        return it == obj.MemberEnd() ? nullptr : &it->value;
    }
    bool number(const JValue& obj, const char* key, float& out, const std::string& where) {
        const JValue* v = member(obj, key);
        if (!v) return true;
        if (!v->IsNumber()) return fail(where, quoted(key) + " is not a number");
        double d = v->GetDouble();
        // The range is checked while the value is still a double, because converting a double too
        // large for float is undefined. A value such as 1e39 is refused here.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return fail(where, quoted(key) + " is out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool scaled(const JValue& obj, const char* key, float& out, const std::string& where) {
        // A missing member returns before the multiplication, so the default already in `out` is
        // not scaled or overwritten with zero.
        if (!member(obj, key)) return true;
        float v = 0.f;
        if (!number(obj, key, v, where)) return false;
        // The product is formed in double, so a number that fits a float by itself but not after
        // scaling is caught before it is narrowed. With a scale of 0.5, a length of 10 is stored
        // as 5.
        double d = static_cast<double>(v) * _scale;
        if (std::fabs(d) > FLT_MAX) return fail(where, quoted(key) + " is out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool integer(const JValue& obj, const char* key, int& out, const std::string& where) {
        const JValue* v = member(obj, key);
        if (!v) return true;
        if (v->IsInt()) {
            out = v->GetInt();
            return true;
        }
        // Whole numbers written with a fraction part also count: 3.0 gives 3, while 3.5 fails. The
        // limits are tested before the cast, since a double outside the range of int cannot be
        // converted.
        if (v->IsNumber()) {
            double d = v->GetDouble();
            if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) {
                out = static_cast<int>(d);
                return true;
            }
        }
        return fail(where, quoted(key) + " is not an integer");
    }
    bool text(const JValue& obj, const char* key, std::string& out, const std::string& where) {
        const JValue* v = member(obj, key);
        // Null counts as missing here, so an explicit "attachment": null on a slot reads the same
        // as no attachment at all.
        if (!v || v->IsNull()) return true;
        if (!v->IsString()) return fail(where, quoted(key) + " is not a string");
        // The length is passed along so that a zero character inside the string does not cut it
        // short.
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }
    bool boolean(const JValue& obj, const char* key, bool& out, const std::string& where) {
        const JValue* v = member(obj, key);
        if (!v) return true;
        if (!v->IsBool()) return fail(where, quoted(key) + " is not true or false");
        out = v->GetBool();
        return true;
    }
    bool color(const JValue& obj, const char* key, Color4B& out, const std::string& where) {
        std::string hex;
        if (!text(obj, key, hex, where)) return false;
        // Missing, null and empty strings all keep the colour that the caller set as its default.
        if (hex.empty()) return true;
        if (!parseHexColor(hex, out)) return fail(where, quoted(key) + " is not a colour");
        return true;
    }
    /// An optional member that must be an object (or array) when present.
    bool optional(const JValue& obj, const char* key, const JValue*& out, bool wantArray,
                  const std::string& where) {
        // `out` is overwritten on every call, and is null when the member is missing or null. A
        // caller may therefore reuse one pointer for several sections and skip a section by
        // testing the pointer, without picking up the previous one.
        out = member(obj, key);
        if (!out || out->IsNull()) {
            out = nullptr;
            return true;
        }
        if (wantArray ? !out->IsArray() : !out->IsObject())
            return fail(where, quoted(key) + (wantArray ? " is not a list" : " is not an object"));
        return true;
    }

    bool readSkeletonInfo(const JValue& root);
    bool readBones(const JValue& list);
    bool readSlots(const JValue& list);
    bool readConstraints(const JValue& list, SkeletonConstraint::Kind kind, const char* what);
    bool readSkins(const JValue& skins);
    bool readSkin(const std::string& name, const JValue& slots);
    bool readAttachment(const std::string& key, const JValue& obj, const std::string& where, SkeletonAttachment& out);
    bool readMesh(const JValue& obj, const std::string& where, SkeletonAttachment& out);
    bool readEvents(const JValue& events);
    bool readAnimation(const std::string& name, const JValue& obj);
    bool readKeys(const JValue& keys, TimelineKind kind, const std::string& target,
                  SkeletonAnimationData& anim, const std::string& where);
    bool readKey(const JValue& key, TimelineKind kind, SkeletonAnimationData& anim,
                 SkeletonTimeline& timeline, const std::string& where);
    bool readPoseKey(const JValue& key, TimelineKind kind, float time, SkeletonTimeline& timeline,
                     const std::string& where);
    bool readCurve(const JValue& key, TimelineKey& out, const std::string& where);
    bool floats(const JValue& obj, const char* key, std::vector<float>& out, bool scale, const std::string& where);
    bool readTimelineGroup(const JValue& group, bool bones, SkeletonAnimationData& anim,
                           const std::string& where);
    bool readDeforms(const JValue& deforms, bool nested, SkeletonAnimationData& anim,
                     const std::string& where);

    // Applied while reading, so the finished data holds scaled lengths and its users need not know
    // the factor.
    float _scale;
    std::string _error;
    // Borrowed from the caller of read(), which sets it first. The other read methods use it
    // without a null test, so they must not run before that.
    SkeletonData* _out = nullptr;
};

// Sections are read in the order of their dependencies: slots name bones, constraints name bones
// and slots, skins name slots and bones, and animations name all of these and events. Moving a
// section up would make valid names fail as unknown. When this returns false, `out` may already
// hold the sections read so far, and the caller has to discard it.
bool JsonReader::read(const JValue& root, SkeletonData& out) {
    _out = &out;
    if (!root.IsObject()) return fail("", "the document is not an object");
    if (!readSkeletonInfo(root)) return false;

    const JValue* list = nullptr;
    // In this pattern a wrong type fails, a missing or null section is skipped, and a present one
    // must be read in full.
    if (!optional(root, "bones", list, true, "") || (list && !readBones(*list))) return false;
    if (!optional(root, "slots", list, true, "") || (list && !readSlots(*list))) return false;
    if (!optional(root, "ik", list, true, "") ||
        (list && !readConstraints(*list, SkeletonConstraint::Kind::Ik, "ik constraint")))
        return false;
    if (!optional(root, "transform", list, true, "") ||
        (list && !readConstraints(*list, SkeletonConstraint::Kind::Transform, "transform constraint")))
        return false;
    if (!optional(root, "path", list, true, "") ||
        (list && !readConstraints(*list, SkeletonConstraint::Kind::Path, "path constraint")))
        return false;

    // optional() would not do here, because it accepts a single container type and skins may come
    // as an object or as a list.
    if (const JValue* skins = member(root, "skins"); skins && !skins->IsNull() && !readSkins(*skins)) return false;

    const JValue* obj = nullptr;
    if (!optional(root, "events", obj, false, "") || (obj && !readEvents(*obj))) return false;
    if (!optional(root, "animations", obj, false, "")) return false;
    if (obj) {
        for (auto it = obj->MemberBegin(); it != obj->MemberEnd(); ++it) {
            if (!readAnimation(it->name.GetString(), it->value)) return false;
        }
    }

    // Runs last because it needs the complete bone list, and the slots and skins as well, to place
    // the region attachments.
    skeleton_math::computeSetupPose(out);
    return true;
}

bool JsonReader::readSkeletonInfo(const JValue& root) {
    const JValue* info = nullptr;
    // Two cases meet here: a wrong type has set the error and gives false, while a section that is
    // merely absent leaves the error empty and gives true.
    if (!optional(root, "skeleton", info, false, "") || !info) return _error.empty();
    const std::string where = "skeleton";
    return text(*info, "hash", _out->hash, where) && text(*info, "spine", _out->version, where) &&
           text(*info, "images", _out->imagesPath, where) && scaled(*info, "width", _out->width, where) &&
           scaled(*info, "height", _out->height, where);
}

// A parent is looked up among the bones already stored, so it must come earlier in the list. A
// bone that names itself or a later one fails as an unknown parent. That rules out cycles, and it
// lets computeSetupPose use a parent's world transform in a single forward pass.
bool JsonReader::readBones(const JValue& list) {
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const JValue& b = list[i];
        std::string where = "bone " + std::to_string(i);
        if (!b.IsObject()) return fail(where, "not an object");
        SkeletonBone bone;
        if (!text(b, "name", bone.name, where)) return false;
        if (bone.name.empty()) return fail(where, "no name");
        where = "bone " + quoted(bone.name);
        std::string parent;
        if (!text(b, "parent", parent, where)) return false;
        if (!parent.empty()) {
            bone.parent = _out->findBone(parent);
            if (bone.parent < 0) return fail(where, "unknown parent " + quoted(parent));
        }
        if (!scaled(b, "length", bone.length, where) || !scaled(b, "x", bone.x, where) ||
            !scaled(b, "y", bone.y, where) || !number(b, "rotation", bone.rotation, where) ||
            !number(b, "scaleX", bone.scaleX, where) || !number(b, "scaleY", bone.scaleY, where) ||
            !number(b, "shearX", bone.shearX, where) || !number(b, "shearY", bone.shearY, where))
            return false;

        std::string mode;
        // Both keys write to the same string, so "inherit" wins when an export has both. If
        // neither gives a value, mode stays empty and the flags below decide.
        if (!text(b, "transform", mode, where) || !text(b, "inherit", mode, where)) return false;
        if (mode.empty()) {
            // Older exports: two flags instead of a mode.
            bool inheritRotation = true, inheritScale = true;
            if (!boolean(b, "inheritRotation", inheritRotation, where) ||
                !boolean(b, "inheritScale", inheritScale, where))
                return false;
            // With only rotation switched off the parent's scale still applies, and with only
            // scale switched off its turn does. When both flags are true the bone keeps its
            // default mode.
            if (!inheritRotation && !inheritScale) bone.transform = BoneTransformMode::OnlyTranslation;
            else if (!inheritRotation) bone.transform = BoneTransformMode::NoRotationOrReflection;
            else if (!inheritScale) bone.transform = BoneTransformMode::NoScale;
        } else if (mode == "normal") {
            bone.transform = BoneTransformMode::Normal;
        } else if (mode == "onlyTranslation") {
            bone.transform = BoneTransformMode::OnlyTranslation;
        } else if (mode == "noRotationOrReflection") {
            bone.transform = BoneTransformMode::NoRotationOrReflection;
        } else if (mode == "noScale") {
            bone.transform = BoneTransformMode::NoScale;
        } else if (mode == "noScaleOrReflection") {
            bone.transform = BoneTransformMode::NoScaleOrReflection;
        } else {
            return fail(where, "unknown transform " + quoted(mode));
        }
        // Stored after all checks have passed. Its position in the list is the index that
        // children, slots, constraints and mesh weights refer to.
        _out->bones.push_back(std::move(bone));
    }
    return true;
}

// Resolves the bone name to an index at once, whereas the attachment stays a name: the skins that
// define attachments are read later, and different skins can supply different ones under the same
// name.
bool JsonReader::readSlots(const JValue& list) {
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const JValue& s = list[i];
        std::string where = "slot " + std::to_string(i);
        if (!s.IsObject()) return fail(where, "not an object");
        SkeletonSlot slot;
        if (!text(s, "name", slot.name, where)) return false;
        if (slot.name.empty()) return fail(where, "no name");
        where = "slot " + quoted(slot.name);
        std::string bone;
        if (!text(s, "bone", bone, where)) return false;
        // The bone is required. A missing one leaves the name empty, and that matches nothing
        // because readBones refuses bones without a name.
        slot.bone = _out->findBone(bone);
        if (slot.bone < 0) return fail(where, "unknown bone " + quoted(bone));
        if (!color(s, "color", slot.color, where) || !text(s, "attachment", slot.attachment, where)) return false;
        Color4B dark;
        if (!color(s, "dark", dark, where)) return false;
        // Presence is kept in a flag of its own, since the colour value alone cannot tell a slot
        // without a dark colour from one whose dark colour happens to equal the default. The alpha
        // is dropped.
        if (member(s, "dark") && !member(s, "dark")->IsNull()) {
            slot.hasDarkColor = true;
            slot.darkColor = Color3B(dark.r, dark.g, dark.b);
        }
        std::string blend;
        if (!text(s, "blend", blend, where)) return false;
        if (blend.empty() || blend == "normal") slot.blend = SlotBlend::Normal;
        else if (blend == "additive") slot.blend = SlotBlend::Additive;
        else if (blend == "multiply") slot.blend = SlotBlend::Multiply;
        else if (blend == "screen") slot.blend = SlotBlend::Screen;
        else return fail(where, "unknown blend " + quoted(blend));
        _out->slots.push_back(std::move(slot));
    }
    return true;
}

// Shared by the three constraint lists, which differ in `kind` and in the word used in messages.
// They all end up in one list, so whoever searches it has to compare the kind as well as the name.
bool JsonReader::readConstraints(const JValue& list, SkeletonConstraint::Kind kind, const char* what) {
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const JValue& c = list[i];
        std::string where = std::string(what) + " " + std::to_string(i);
        if (!c.IsObject()) return fail(where, "not an object");
        SkeletonConstraint constraint;
        constraint.kind = kind;
        if (!text(c, "name", constraint.name, where) || !integer(c, "order", constraint.order, where)) return false;
        // Messages give the index until the name is known, then the name, which is easier to find
        // in the editor's export.
        if (!constraint.name.empty()) where = std::string(what) + " " + quoted(constraint.name);
        const JValue* bones = nullptr;
        if (!optional(c, "bones", bones, true, where)) return false;
        if (bones) {
            for (rapidjson::SizeType b = 0; b < bones->Size(); ++b) {
                if (!(*bones)[b].IsString()) return fail(where, "a bone name is not a string");
                int index = _out->findBone((*bones)[b].GetString());
                if (index < 0) return fail(where, "unknown bone " + quoted((*bones)[b].GetString()));
                constraint.bones.push_back(index);
            }
        }
        if (!text(c, "target", constraint.target, where)) return false;
        // A path constraint aims at a slot and the other kinds at a bone, so the same name is
        // looked up in different lists. An empty target is accepted and stored as it is.
        if (!constraint.target.empty()) {
            bool found = kind == SkeletonConstraint::Kind::Path ? _out->findSlot(constraint.target) >= 0
                                                                : _out->findBone(constraint.target) >= 0;
            if (!found) return fail(where, "unknown target " + quoted(constraint.target));
        }
        _out->constraints.push_back(std::move(constraint));
    }
    return true;
}

// Accepts both layouts of the section and hands each skin to readSkin in the same form, an object
// of slots. An object takes skin names from its keys, a list from a "name" member that must not be
// empty.
bool JsonReader::readSkins(const JValue& skins) {
    if (skins.IsObject()) {
        // {"default": {slot: {attachment: {...}}}}
        for (auto it = skins.MemberBegin(); it != skins.MemberEnd(); ++it) {
            if (!readSkin(it->name.GetString(), it->value)) return false;
        }
    } else if (skins.IsArray()) {
        // [{"name": "default", "attachments": {slot: {attachment: {...}}}}]
        for (rapidjson::SizeType i = 0; i < skins.Size(); ++i) {
            const JValue& s = skins[i];
            std::string where = "skin " + std::to_string(i);
            if (!s.IsObject()) return fail(where, "not an object");
            std::string name;
            if (!text(s, "name", name, where)) return false;
            if (name.empty()) return fail(where, "no name");
            const JValue* attachments = nullptr;
            if (!optional(s, "attachments", attachments, false, "skin " + quoted(name))) return false;
            // Stands in for a missing "attachments", so that the skin is still added, just empty.
            // RapidJSON values cannot be copied, so the fallback has to be an object that a
            // reference can bind to.
            static const JValue kEmpty(rapidjson::kObjectType);
            if (!readSkin(name, attachments ? *attachments : kEmpty)) return false;
        }
    } else {
        return fail("", "\"skins\" is neither an object nor a list");
    }
    // The default skin goes first.
    for (std::size_t i = 1; i < _out->skins.size(); ++i) {
        // The search starts at 1 because a default skin already in front needs no move. The other
        // skins keep their order: a, default, b becomes default, a, b.
        if (_out->skins[i].name == "default") {
            // Moved out before the erase, which destroys the element and shifts those behind it.
            SkeletonSkin skin = std::move(_out->skins[i]);
            _out->skins.erase(_out->skins.begin() + static_cast<std::ptrdiff_t>(i));
            _out->skins.insert(_out->skins.begin(), std::move(skin));
            break;
        }
    }
    return true;
}

// Turns {slot: {attachment: {...}}} into a flat map keyed by slot index and attachment name, the
// same key that SkeletonSkin::find uses. The skin joins the data after all its attachments have
// been read.
bool JsonReader::readSkin(const std::string& name, const JValue& slots) {
    std::string where = "skin " + quoted(name);
    if (!slots.IsObject()) return fail(where, "not an object");
    SkeletonSkin skin;
    skin.name = name;
    for (auto s = slots.MemberBegin(); s != slots.MemberEnd(); ++s) {
        std::string slotName = s->name.GetString();
        int slot = _out->findSlot(slotName);
        std::string slotWhere = where + ", slot " + quoted(slotName);
        if (slot < 0) return fail(where, "unknown slot " + quoted(slotName));
        if (!s->value.IsObject()) return fail(slotWhere, "not an object");
        for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a) {
            std::string key = a->name.GetString();
            SkeletonAttachment attachment;
            if (!readAttachment(key, a->value, slotWhere + ", attachment " + quoted(key), attachment)) return false;
            // Should the same key come twice within a slot, the later entry replaces the earlier
            // one.
            skin.attachments[{slot, key}] = std::move(attachment);
        }
    }
    _out->skins.push_back(std::move(skin));
    return true;
}

bool JsonReader::readAttachment(const std::string& key, const JValue& obj, const std::string& where,
                                SkeletonAttachment& out) {
    if (!obj.IsObject()) return fail(where, "not an object");
    // Most regions are written without a type, so a missing or null one must leave this default
    // standing.
    std::string type = "region";
    if (!text(obj, "type", type, where)) return false;
    // Several export names lead to one type. The branches below depend on the type alone, so the
    // exact spelling is not kept.
    if (type == "region" || type == "regionsequence") out.type = AttachmentType::Region;
    else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") out.type = AttachmentType::Mesh;
    else if (type == "linkedmesh" || type == "weightedlinkedmesh") out.type = AttachmentType::LinkedMesh;
    else if (type == "boundingbox") out.type = AttachmentType::BoundingBox;
    else if (type == "path") out.type = AttachmentType::Path;
    else if (type == "point") out.type = AttachmentType::Point;
    else if (type == "clipping") out.type = AttachmentType::Clipping;
    else return fail(where, "unknown type " + quoted(type));

    out.name = key;
    // Names fall back in steps: "path" if given, else "name", else the key. For the key "hand"
    // with "name": "hand-open" and no path, out.path is "hand-open" while out.name stays "hand",
    // the name under which a slot asks for it.
    std::string regionName = key;
    if (!text(obj, "name", regionName, where)) return false;
    out.path = regionName;
    if (!text(obj, "path", out.path, where)) return false;

    switch (out.type) {
        case AttachmentType::Region:
            return scaled(obj, "x", out.x, where) && scaled(obj, "y", out.y, where) &&
                   number(obj, "scaleX", out.scaleX, where) && number(obj, "scaleY", out.scaleY, where) &&
                   number(obj, "rotation", out.rotation, where) && scaled(obj, "width", out.width, where) &&
                   scaled(obj, "height", out.height, where) && color(obj, "color", out.color, where);
        case AttachmentType::Mesh:
            if (!scaled(obj, "width", out.width, where) || !scaled(obj, "height", out.height, where) ||
                !color(obj, "color", out.color, where))
                return false;
            return readMesh(obj, where, out);
        // Takes size and colour, and leaves the uvs, triangles and vertices empty.
        case AttachmentType::LinkedMesh:
            return scaled(obj, "width", out.width, where) && scaled(obj, "height", out.height, where) &&
                   color(obj, "color", out.color, where);
        // Boxes, paths, points and clipping shapes keep their type and names; their geometry is
        // not read.
        default:
            return true;
    }
}

// uvs, triangles and vertices, each checked against the others: every index names a vertex,
// and weighted vertices name bones of the skeleton.
bool JsonReader::readMesh(const JValue& obj, const std::string& where, SkeletonAttachment& out) {
    // The vertices are read unscaled because a weighted list mixes positions with bone counts,
    // bone indices and weights, and scaling those would ruin them. The scale is applied below to
    // the positions alone.
    std::vector<float> raw, triangles;
    if (!floats(obj, "uvs", out.uvs, false, where) || !floats(obj, "triangles", triangles, false, where) ||
        !floats(obj, "vertices", raw, false, where))
        return false;
    if (out.uvs.size() % 2 != 0) return fail(where, "\"uvs\" has an odd count");
    // The uvs fix the number of vertices, two numbers for each, and the other two lists are
    // measured against it. Missing lists read as empty, so a mesh without any of them passes with
    // no vertices.
    const std::size_t count = out.uvs.size() / 2;
    if (triangles.size() % 3 != 0) return fail(where, "\"triangles\" is not a list of triples");
    for (float t : triangles) {
        // Indices arrive as floats, so a negative or fractional one is refused before it is used
        // as an index. With 4 vertices, 0 to 3 are accepted.
        if (t < 0 || t != std::floor(t) || static_cast<std::size_t>(t) >= count)
            return fail(where, "a triangle names no vertex");
        out.triangles.push_back(static_cast<int>(t));
    }
    // No flag in the export marks weights; the length decides. With 4 vertices, 8 numbers are
    // plain x, y pairs, and any other length is taken as the weighted form.
    if (raw.size() == count * 2) {
        for (float v : raw) out.vertices.push_back(v * _scale);
        return true;
    }
    // Weighted: for each vertex, its bone count and then (bone, x, y, weight) per bone.
    out.weighted = true;
    // Marks the next unread number. For one vertex with 2, 0, 10, 5, 0.75, 1, 4, 2, 0.25 the count
    // is 2, and `at` goes from 0 to 1, 5 and 9, the end of the list. With a scale of 0.5 the
    // stored numbers are 2, 0, 5, 2.5, 0.75, 1, 2, 1, 0.25: same layout, scaled positions.
    std::size_t at = 0;
    for (std::size_t v = 0; v < count; ++v) {
        if (at >= raw.size() || raw[at] < 0 || raw[at] != std::floor(raw[at]))
            return fail(where, "\"vertices\" do not match \"uvs\"");
        std::size_t bones = static_cast<std::size_t>(raw[at]);
        // Checks that the count and all its groups of four lie within the list, so the reads below
        // need no test of their own.
        if (at + 1 + bones * 4 > raw.size()) return fail(where, "\"vertices\" do not match \"uvs\"");
        out.vertices.push_back(raw[at++]);
        for (std::size_t b = 0; b < bones; ++b, at += 4) {
            float bone = raw[at];
            // The index is compared with the bones read earlier, one more reason why bones come
            // before skins.
            if (bone < 0 || bone != std::floor(bone) || static_cast<std::size_t>(bone) >= _out->bones.size())
                return fail(where, "a weighted vertex names no bone");
            out.vertices.insert(out.vertices.end(), {bone, raw[at + 1] * _scale, raw[at + 2] * _scale, raw[at + 3]});
        }
    }
    // Numbers left over mean that the list describes more vertices than the uvs do.
    if (at != raw.size()) return fail(where, "\"vertices\" do not match \"uvs\"");
    return true;
}

// Collects the events that animations may fire, with their default values. They must be in place
// before the animations, because an event key that names none of them is an error.
bool JsonReader::readEvents(const JValue& events) {
    for (auto it = events.MemberBegin(); it != events.MemberEnd(); ++it) {
        SkeletonEvent event;
        event.name = it->name.GetString();
        std::string where = "event " + quoted(event.name);
        const JValue& e = it->value;
        if (!e.IsObject()) return fail(where, "not an object");
        if (!integer(e, "int", event.intValue, where) || !number(e, "float", event.floatValue, where) ||
            !text(e, "string", event.stringValue, where) || !text(e, "audio", event.audioPath, where))
            return false;
        _out->events.push_back(std::move(event));
    }
    return true;
}

// Reads one list of keys into a timeline and appends it to the animation if every key is good. The
// timeline's index is not set here; readTimelineGroup fills it in for bones and slots.
bool JsonReader::readKeys(const JValue& keys, TimelineKind kind, const std::string& target,
                          SkeletonAnimationData& anim, const std::string& where) {
    if (!keys.IsArray()) return fail(where, "not a list of keys");
    SkeletonTimeline timeline;
    timeline.kind = kind;
    timeline.target = target;
    timeline.times.reserve(keys.Size());
    for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
        if (!readKey(keys[i], kind, anim, timeline, where)) {
            // Adds the zero-based position to the message that readKey left, giving for example:
            // animation "walk", bone "arm", rotate: "angle" is not a number (key 3).
            _error += " (key " + std::to_string(i) + ")";
            return false;
        }
    }
    anim.timelines.push_back(std::move(timeline));
    return true;
}

// Every kind of key has its time recorded and counted towards the duration. What happens next
// depends on the kind: pose keys are stored with their values, event keys go to the animation's
// event list, and the rest contribute their time alone.
bool JsonReader::readKey(const JValue& key, TimelineKind kind, SkeletonAnimationData& anim,
                         SkeletonTimeline& timeline, const std::string& where) {
    if (!key.IsObject()) return fail(where, "a key is not an object");
    // Exports may leave out the time of a key at the start, so a missing one means 0.
    float time = 0.f;
    if (!number(key, "time", time, where)) return false;
    // The duration is the latest key time over all timelines, including those whose values are not
    // kept.
    if (time > anim.duration) anim.duration = time;
    timeline.times.push_back(time);

    // These are the kinds that fill timeline.keys. For them times and keys run in parallel; for
    // other kinds keys stays empty, and code that reads it has to allow for that.
    if (kind == TimelineKind::Rotate || kind == TimelineKind::Translate || kind == TimelineKind::Scale ||
        kind == TimelineKind::Shear || kind == TimelineKind::Attachment || kind == TimelineKind::Color)
        return readPoseKey(key, kind, time, timeline, where);
    if (kind == TimelineKind::Event) {
        std::string name;
        if (!text(key, "name", name, where)) return false;
        if (!_out->findEvent(name)) return fail(where, "unknown event " + quoted(name));
        // Stored on the animation and not on the timeline, as a pair of time and event name.
        anim.events.emplace_back(time, name);
    } else if (kind == TimelineKind::DrawOrder) {
        const JValue* offsets = nullptr;
        if (!optional(key, "offsets", offsets, true, where)) return false;
        // The entries are checked for type and for known slots, but the offsets are not stored.
        // The loop condition tests the pointer first because a key without "offsets" leaves it
        // null.
        for (rapidjson::SizeType o = 0; offsets && o < offsets->Size(); ++o) {
            const JValue& entry = (*offsets)[o];
            if (!entry.IsObject()) return fail(where, "an offset is not an object");
            std::string slot;
            int offset = 0;
            if (!text(entry, "slot", slot, where) || !integer(entry, "offset", offset, where)) return false;
            if (_out->findSlot(slot) < 0) return fail(where, "unknown slot " + quoted(slot));
        }
    }
    return true;
}

// Builds one key with its values and curve. The value slots depend on the kind: one angle, an x
// and y pair, or four colour parts; an attachment key uses the name instead.
bool JsonReader::readPoseKey(const JValue& key, TimelineKind kind, float time, SkeletonTimeline& timeline,
                             const std::string& where) {
    TimelineKey k;
    k.time = time;
    switch (kind) {
        case TimelineKind::Rotate:
            // 3.x exports "angle", later ones "value".
            if (!number(key, "angle", k.values[0], where) || !number(key, "value", k.values[0], where)) return false;
            break;
        case TimelineKind::Scale:
            // An axis that is left out means unscaled, which is 1. It has to be set before
            // reading, because number() leaves a missing value alone.
            k.values[0] = k.values[1] = 1.f;
            if (!number(key, "x", k.values[0], where) || !number(key, "y", k.values[1], where)) return false;
            break;
        case TimelineKind::Translate:
        case TimelineKind::Shear:
            // Translation is a distance and follows the load scale, while shear is an angle and
            // must not.
            if (kind == TimelineKind::Translate ? !scaled(key, "x", k.values[0], where) || !scaled(key, "y", k.values[1], where)
                                                : !number(key, "x", k.values[0], where) || !number(key, "y", k.values[1], where))
                return false;
            break;
        case TimelineKind::Attachment:
            // A missing or null name leaves k.name empty, which is how a key says that the slot
            // shows nothing.
            if (!text(key, "name", k.name, where)) return false;
            break;
        // Of the kinds that readKey sends here, Color is the one left for this branch.
        default: {
            Color4B c{255, 255, 255, 255};
            if (!color(key, "color", c, where)) return false;
            // Bytes become fractions from 0 to 1: "ff000080" gives 1, 0, 0 and about 0.502.
            k.values = {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
            break;
        }
    }
    if (!readCurve(key, k, where)) return false;
    // Equal times are allowed, and a step back in time is refused. Code that looks up the keys
    // around a moment can therefore rely on their order.
    if (!timeline.keys.empty() && time < timeline.keys.back().time) return fail(where, "keys out of time order");
    timeline.keys.push_back(std::move(k));
    return true;
}

// "curve": "stepped" or "linear", four numbers [cx1, cy1, cx2, cy2], or cx1 as a number with
// "c2", "c3" and "c4" beside it.
bool JsonReader::readCurve(const JValue& key, TimelineKey& out, const std::string& where) {
    // Without a curve the key keeps the default kind, and so it does for the name "linear" below.
    const JValue* curve = member(key, "curve");
    if (!curve || curve->IsNull()) return true;
    if (curve->IsString()) {
        std::string name = curve->GetString();
        if (name == "stepped") out.curve = CurveKind::Stepped;
        else if (name != "linear") return fail(where, "unknown curve " + quoted(name));
        return true;
    }
    // Starts from the control points (0, 0) and (1, 1), which fill in for members left out in the
    // single-number form: "curve": 0.25 with "c3": 0.75 gives 0.25, 0, 0.75, 1.
    std::array<float, 4> c{0.f, 0.f, 1.f, 1.f};
    if (curve->IsArray()) {
        // A longer list is accepted, and its first four numbers are used.
        if (curve->Size() < 4) return fail(where, "a curve needs four numbers");
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            if (!(*curve)[i].IsNumber()) return fail(where, "a curve needs four numbers");
            c[i] = static_cast<float>((*curve)[i].GetDouble());
        }
    } else if (curve->IsNumber()) {
        c[0] = static_cast<float>(curve->GetDouble());
        if (!number(key, "c2", c[1], where) || !number(key, "c3", c[2], where) || !number(key, "c4", c[3], where))
            return false;
    } else {
        return fail(where, "\"curve\" is neither a name nor numbers");
    }
    for (float& v : c)
        if (!std::isfinite(v)) return fail(where, "a curve number is out of range");
    // The key is changed after all four numbers have passed, so the kind and the control points
    // are set together.
    out.curve = CurveKind::Bezier;
    out.bezier = c;
    return true;
}

// Reads a list in which every entry must be a number. A missing or null list succeeds and adds
// nothing, so a caller that needs entries has to check the count itself.
bool JsonReader::floats(const JValue& obj, const char* key, std::vector<float>& out, bool scale,
                        const std::string& where) {
    const JValue* list = nullptr;
    if (!optional(obj, key, list, true, where)) return false;
    if (!list) return true;
    out.reserve(list->Size());
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const JValue& v = (*list)[i];
        if (!v.IsNumber()) return fail(where, quoted(key) + " holds something that is not a number");
        double d = v.GetDouble() * (scale ? _scale : 1.f);
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return fail(where, quoted(key) + " is out of range");
        out.push_back(static_cast<float>(d));
    }
    return true;
}

// An unfamiliar name is not an error. It becomes BoneOther, for which readKey records the times,
// so the animation still lasts as long as its last key.
TimelineKind boneTimelineKind(const std::string& name) {
    if (name == "rotate") return TimelineKind::Rotate;
    if (name == "translate") return TimelineKind::Translate;
    if (name == "scale") return TimelineKind::Scale;
    if (name == "shear") return TimelineKind::Shear;
    return TimelineKind::BoneOther;  // the per-axis timelines of later exports
}

// TwoColor and SlotOther, like BoneOther, keep key times without values.
TimelineKind slotTimelineKind(const std::string& name) {
    if (name == "attachment") return TimelineKind::Attachment;
    if (name == "color") return TimelineKind::Color;
    if (name == "twoColor") return TimelineKind::TwoColor;
    return TimelineKind::SlotOther;
}

// Bones and slots share the shape target -> timeline -> keys, so one method serves both. The flag
// picks the list to look the target up in, the mapping of timeline names and the wording of
// messages.
bool JsonReader::readTimelineGroup(const JValue& group, bool bones, SkeletonAnimationData& anim,
                                   const std::string& where) {
    if (!group.IsObject()) return fail(where, bones ? "\"bones\" is not an object" : "\"slots\" is not an object");
    for (auto t = group.MemberBegin(); t != group.MemberEnd(); ++t) {
        std::string target = t->name.GetString();
        bool known = bones ? _out->findBone(target) >= 0 : _out->findSlot(target) >= 0;
        std::string targetWhere = where + (bones ? ", bone " : ", slot ") + quoted(target);
        if (!known) return fail(where, (bones ? "unknown bone " : "unknown slot ") + quoted(target));
        if (!t->value.IsObject()) return fail(targetWhere, "not an object");
        for (auto tl = t->value.MemberBegin(); tl != t->value.MemberEnd(); ++tl) {
            std::string name = tl->name.GetString();
            TimelineKind kind = bones ? boneTimelineKind(name) : slotTimelineKind(name);
            if (!readKeys(tl->value, kind, target, anim, targetWhere + ", " + name)) return false;
            // readKeys has just appended the timeline, so back() is the right one as long as
            // nothing is added in between. The index saves a search by name later.
            anim.timelines.back().index = bones ? _out->findBone(target) : _out->findSlot(target);
        }
    }
    return true;
}

// `nested` says what sits under an attachment: the list of keys itself, or an object of named
// timelines. Skins and slots are looked up by name in both forms, so the skins must have been read
// before.
bool JsonReader::readDeforms(const JValue& deforms, bool nested, SkeletonAnimationData& anim,
                             const std::string& where) {
    // skin -> slot -> attachment -> keys; later exports put {"deform": keys, ...} at the bottom.
    if (!deforms.IsObject()) return fail(where, "not an object");
    for (auto s = deforms.MemberBegin(); s != deforms.MemberEnd(); ++s) {
        std::string skin = s->name.GetString();
        if (!_out->findSkin(skin)) return fail(where, "unknown skin " + quoted(skin));
        if (!s->value.IsObject()) return fail(where + ", skin " + quoted(skin), "not an object");
        for (auto sl = s->value.MemberBegin(); sl != s->value.MemberEnd(); ++sl) {
            std::string slot = sl->name.GetString();
            std::string slotWhere = where + ", skin " + quoted(skin) + ", slot " + quoted(slot);
            if (_out->findSlot(slot) < 0) return fail(where, "unknown slot " + quoted(slot));
            if (!sl->value.IsObject()) return fail(slotWhere, "not an object");
            for (auto a = sl->value.MemberBegin(); a != sl->value.MemberEnd(); ++a) {
                // Joins the three names into one target, as in "default/body/torso", because a
                // timeline has a single string for what it acts on.
                std::string target = skin + "/" + slot + "/" + a->name.GetString();
                std::string attWhere = slotWhere + ", attachment " + quoted(a->name.GetString());
                if (!nested) {
                    if (!readKeys(a->value, TimelineKind::Deform, target, anim, attWhere)) return false;
                    continue;
                }
                if (!a->value.IsObject()) return fail(attWhere, "not an object");
                for (auto tl = a->value.MemberBegin(); tl != a->value.MemberEnd(); ++tl) {
                    std::string name = tl->name.GetString();
                    // Timelines beside "deform" are kept as SlotOther, which records their times
                    // and so counts them in the duration.
                    TimelineKind kind = name == "deform" ? TimelineKind::Deform : TimelineKind::SlotOther;
                    if (!readKeys(tl->value, kind, target, anim, attWhere + ", " + name)) return false;
                }
            }
        }
    }
    return true;
}

// Sorts the sections of an animation to the method that knows their shape. Sections may come in
// any order, since they refer to the skeleton and not to each other. The animation is added once
// all of them have been read.
bool JsonReader::readAnimation(const std::string& name, const JValue& obj) {
    std::string where = "animation " + quoted(name);
    if (!obj.IsObject()) return fail(where, "not an object");
    SkeletonAnimationData anim;
    anim.name = name;

    for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
        std::string section = it->name.GetString();
        const JValue& v = it->value;
        std::string sectionWhere = where + ", " + section;
        if (section == "bones" || section == "slots") {
            if (!readTimelineGroup(v, section == "bones", anim, where)) return false;
        } else if (section == "ik" || section == "transform") {
            bool ik = section == "ik";
            if (!v.IsObject()) return fail(sectionWhere, "not an object");
            for (auto c = v.MemberBegin(); c != v.MemberEnd(); ++c) {
                std::string target = c->name.GetString();
                bool known = false;
                // The kind is compared along with the name, because an ik and a transform
                // constraint may share a name and a match of the wrong kind must not count.
                for (const SkeletonConstraint& k : _out->constraints) {
                    known |= k.name == target &&
                             k.kind == (ik ? SkeletonConstraint::Kind::Ik : SkeletonConstraint::Kind::Transform);
                }
                if (!known) return fail(sectionWhere, "unknown constraint " + quoted(target));
                if (!readKeys(c->value, ik ? TimelineKind::Ik : TimelineKind::Transform, target, anim,
                              sectionWhere + " " + quoted(target)))
                    return false;
            }
        } else if (section == "path" || section == "paths") {
            if (!v.IsObject()) return fail(sectionWhere, "not an object");
            for (auto c = v.MemberBegin(); c != v.MemberEnd(); ++c) {
                std::string target = c->name.GetString();
                std::string cWhere = sectionWhere + " " + quoted(target);
                if (!c->value.IsObject()) return fail(cWhere, "not an object");
                // Path constraints have one level more than ik and transform ones: a constraint
                // holds named timelines, and those hold the keys. All are stored as
                // TimelineKind::Path, so the timeline name survives in error messages alone.
                for (auto tl = c->value.MemberBegin(); tl != c->value.MemberEnd(); ++tl) {
                    if (!readKeys(tl->value, TimelineKind::Path, target, anim, cWhere + ", " + tl->name.GetString()))
                        return false;
                }
            }
        } else if (section == "deform" || section == "ffd") {
            if (!readDeforms(v, false, anim, sectionWhere)) return false;
        } else if (section == "attachments") {
            if (!readDeforms(v, true, anim, sectionWhere)) return false;
        } else if (section == "events") {
            // Event and draw order keys belong to the whole animation, so their target is empty.
            if (!readKeys(v, TimelineKind::Event, "", anim, sectionWhere)) return false;
        } else if (section == "drawOrder" || section == "draworder") {
            if (!readKeys(v, TimelineKind::DrawOrder, "", anim, sectionWhere)) return false;
        }
        // Other sections (later physics timelines and the like) do not touch the setup pose.
    }
    _out->animations.push_back(std::move(anim));
    return true;
}

}  // namespace

// Returns the finished skeleton, or null with the reason in `error`. The error is cleared first,
// so after success it is empty whatever it held before. Nothing is logged here; fromJson adds
// that.
std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& json, float scale, std::string& error) {
    error.clear();
    if (json.empty()) {
        error = "the file is missing or empty";
        return nullptr;
    }
    // Zero would collapse every length, a negative scale would mirror positions but not angles,
    // and NaN would spread through all transforms.
    if (!std::isfinite(scale) || scale <= 0.f) {
        error = "the scale is not a positive number";
        return nullptr;
    }
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested input does not use up the
    // call stack as recursive parsing would.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                std::to_string(doc.GetErrorOffset());
        return nullptr;
    }
    // The reader fills this object in place. If it fails midway, the half-filled object is
    // released on return and the caller receives null.
    auto data = std::make_shared<SkeletonData>();
    JsonReader reader(scale);
    if (!reader.read(doc, *data)) {
        error = reader.error();
        return nullptr;
    }
    return data;
}

// Does the same as parse() but writes the reason to the log instead of handing it back. `source`
// serves to name the input in that message; nothing is opened here.
std::shared_ptr<SkeletonData> SkeletonData::fromJson(const std::string& json, float scale, const std::string& source) {
    std::string error;
    auto data = parse(json, scale, error);
    if (!data) log("skeleton: cannot load \"%s\": %s", source.c_str(), error.c_str());
    return data;
}

}  // namespace engine
