// XML property lists: reading into Value trees and writing them back, on pugixml.
#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>

#include "engine/FileUtils.h"

namespace engine {
namespace {

// Walks the parsed nodes recursively and builds the Value tree. Each step returns false after
// recording an error, and its caller returns at once, so a half-built value does not reach the
// result.
struct Reader {
    std::string error;

    bool fail(std::string message) {
        // The first message wins, since it is the one nearest the damage. The false result lets
        // callers write "return fail(...)".
        if (error.empty()) error = std::move(message);
        return false;
    }

    // Text of a leaf element (string, key, integer, ...); elements inside it are damage.
    bool leafText(const pugi::xml_node& node, std::string& out) {
        out.clear();
        // Text may come in several pieces, which are joined: a<![CDATA[b]]>c gives "abc".
        for (pugi::xml_node child : node.children()) {
            switch (child.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata: out += child.value(); break;
                case pugi::node_element: return fail(std::string("element <") + child.name() + "> inside <" + node.name() + ">");
                default: break;
            }
        }
        return true;
    }

    static bool isBlank(const char* s) {
        for (; *s; ++s) {
            if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
        }
        return true;
    }

    bool integer(const std::string& text, Value& out) {
        char* end = nullptr;
        long long v = std::strtoll(text.c_str(), &end, 10);
        // strtoll leaves end at the start when it finds no number. Blank text is let through as 0,
        // "12 px" gives 12, and "px" fails.
        if (end == text.c_str() && !isBlank(text.c_str())) return fail("<integer> holds \"" + text.substr(0, 40) + "\"");
        // Outside 64 bits strtoll gives the nearest end (ERANGE): the integer is clamped there.
        out = Value(v);
        return true;
    }

    bool real(const std::string& text, Value& out) {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // The same rule as for <integer>: blank text gives 0.0, and only text without a leading
        // number is refused.
        if (end == text.c_str() && !isBlank(text.c_str())) return fail("<real> holds \"" + text.substr(0, 40) + "\"");
        out = Value(v);
        return true;
    }

    // Each digit adds 6 bits, and a byte is taken out as soon as 8 are waiting. For "TWE=": T (19)
    // and W (22) make 1238 with 12 bits, and 1238 >> 4 is 77, 'M'. E (4) brings the 4 bits left to
    // 10, which gives 97, 'a'. The 2 bits that remain are dropped.
    bool base64(const std::string& text, Value& out) {
        std::string bytes;
        unsigned int acc = 0;
        int bits = 0;
        bool padding = false;
        for (unsigned char c : text) {
            int v;
            if (c >= 'A' && c <= 'Z') v = c - 'A';
            else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
            else if (c >= '0' && c <= '9') v = c - '0' + 52;
            else if (c == '+') v = 62;
            else if (c == '/') v = 63;
            else if (c == '=') { padding = true; continue; }
            else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
            else return fail("<data> is not Base64");
            // After the first '=' only whitespace and further '=' may follow.
            if (padding) return fail("<data> has text after its padding");
            // Old bits are not masked off: they shift out at the top, which is well defined for an
            // unsigned type. At most the low 12 bits still matter here.
            acc = (acc << 6) | static_cast<unsigned int>(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bytes.push_back(static_cast<char>((acc >> bits) & 0xFF));
            }
        }
        out = Value(std::move(bytes));
        return true;
    }

    // depth is the number of containers around this node, 0 for the root. The limit bounds the
    // recursion through dict() and array(), so a deeply nested file gives an error instead of
    // using up the stack.
    bool value(const pugi::xml_node& node, Value& out, int depth) {
        const std::string name = node.name();
        if (name == "dict" || name == "array") {
            if (depth >= FileUtils::kMaxPlistDepth) {
                return fail("nesting deeper than " + std::to_string(FileUtils::kMaxPlistDepth) + " levels");
            }
            return name == "dict" ? dict(node, out, depth + 1) : array(node, out, depth + 1);
        }
        std::string text;
        if (!leafText(node, text)) return false;
        // A date is kept as its plain text, so writing the tree back gives a <string>, not a
        // <date>.
        if (name == "string" || name == "date") {
            out = Value(std::move(text));
            return true;
        }
        if (name == "integer") return integer(text, out);
        if (name == "real") return real(text, out);
        if (name == "true" || name == "false") {
            // Whitespace is tolerated, because <true> </true> arrives with a text node.
            if (!isBlank(text.c_str())) return fail("<" + name + "> is not empty");
            out = Value(name == "true");
            return true;
        }
        if (name == "data") return base64(text, out);
        return fail("unknown element <" + name + ">");
    }

    // Returns true for whatever the caller may skip, such as the whitespace between elements.
    bool strayText(const pugi::xml_node& child, const char* where) {
        if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isBlank(child.value())) {
            return fail(std::string("text inside <") + where + ">");
        }
        return true;
    }

    bool dict(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap map;
        std::string key;
        // Kept apart from key because an empty <key> is a valid key; testing key.empty() would
        // take it for a missing one.
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (!strayText(child, "dict")) return false;
                continue;
            }
            if (std::string(child.name()) == "key") {
                // Keys and values must alternate. A second key here, or a key still open after the
                // loop, means its value is missing.
                if (haveKey) return fail("<key> \"" + key.substr(0, 40) + "\" without a value");
                if (!leafText(child, key)) return false;
                haveKey = true;
                continue;
            }
            if (!haveKey) return fail(std::string("<") + child.name() + "> without a <key> in <dict>");
            Value v;
            if (!value(child, v, depth)) return false;
            // For a repeated key the last value wins.
            map[key] = std::move(v);
            haveKey = false;
        }
        if (haveKey) return fail("<key> \"" + key.substr(0, 40) + "\" without a value");
        out = Value(std::move(map));
        return true;
    }

    bool array(const pugi::xml_node& node, Value& out, int depth) {
        ValueVector list;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (!strayText(child, "array")) return false;
                continue;
            }
            Value v;
            if (!value(child, v, depth)) return false;
            list.push_back(std::move(v));
        }
        out = Value(std::move(list));
        return true;
    }

    // The root value: <plist> holding one element, or a bare <dict>/<array>.
    bool document(const std::string& text, const char* wantedRoot, Value& out) {
        if (text.empty()) return fail("empty file");
        pugi::xml_document doc;
        // parse_ws_pcdata_single keeps whitespace that is the only content of an element, so a
        // <string> of two spaces reads as two spaces. With parse_default alone it would read as an
        // empty string.
        pugi::xml_parse_result parsed =
            doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!parsed) {
            return fail(std::string("not well-formed XML (") + parsed.description() + " at byte " +
                        std::to_string(parsed.offset) + ")");
        }
        pugi::xml_node root = doc.document_element();
        if (!root) return fail("no root element");
        if (std::string(root.name()) == "plist") {
            pugi::xml_node inner;
            for (pugi::xml_node child : root.children()) {
                if (child.type() == pugi::node_element) {
                    // Comments and whitespace beside the value are skipped; a second element is
                    // not.
                    if (inner) return fail("<plist> holds more than one value");
                    inner = child;
                } else if (!strayText(child, "plist")) {
                    return false;
                }
            }
            if (!inner) return fail("<plist> is empty");
            root = inner;
        }
        // Checked before anything is read, because the callers take the result as a map or a list
        // without looking at its type.
        if (std::string(root.name()) != wantedRoot) {
            return fail(std::string("root is <") + root.name() + ">, expected <" + wantedRoot + ">");
        }
        return value(root, out, 0);
    }
};

// Whether XML text carries the bytes exactly: well-formed UTF-8 of XML characters, and no line
// break a reader would normalise ("\r") or character XML cannot hold (NUL, other controls).
bool fitsXmlText(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n') return false;
            ++p;
            continue;
        }
        // The number of continuation bytes the lead byte promises. A continuation byte in lead
        // position (0x80 to 0xBF) gives -1 and is refused.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        // The whole sequence must lie inside the text: with extra = 2 at least 3 bytes must be
        // left, so the reads below stay in range.
        if (extra < 0 || c > 0xF4 || end - p <= extra) return false;
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for extra = 1, 2 or 3. For E2
        // 82 AC this gives 2, and the loop then makes 0x82 and 0x20AC, the euro sign.
        unsigned int code = c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // The smallest code each length may carry, indexed by extra. C0 80 decodes to 0, which is
        // below 0x80, so it is refused.
        static const unsigned int kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF) return false;        // overlong or too large
        // Surrogates, 0xFFFE and 0xFFFF are not XML characters, even when their bytes are well
        // formed.
        if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return false;
        p += extra + 1;
    }
    return true;
}

std::string base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of 3 bytes takes 4 digits: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to unsigned char matter: a plain char may be negative, and its sign bits would
        // spill over the other bytes.
        unsigned int n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                         static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
    }
    // One or two bytes are left. "M" (0x4D) gives 19 and 16, so "TQ=="; "Ma" has a third digit and
    // gives "TWE=".
    if (i < bytes.size()) {
        unsigned int n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A string goes out as <string>, or as <data> when XML text would not give its bytes back (the
// reader turns <data> into the same string).
void writeString(pugi::xml_node parent, const std::string& text) {
    if (fitsXmlText(text)) {
        // c_str() cuts nothing off here, since fitsXmlText() refuses a text with a NUL in it.
        parent.append_child("string").text().set(text.c_str());
    } else {
        parent.append_child("data").text().set(base64(text).c_str());
    }
}

void writeValue(pugi::xml_node parent, const Value& v, int depth);

void writeMap(pugi::xml_node parent, const ValueMap& map, int depth) {
    pugi::xml_node dict = parent.append_child("dict");
    for (const auto& [key, v] : map) {
        // A property list has no element for null. The key is left out as well, because the reader
        // refuses a key without a value.
        if (v.isNull()) continue;
        dict.append_child("key").text().set(key.c_str());
        writeValue(dict, v, depth + 1);
    }
}

void writeList(pugi::xml_node parent, const ValueVector& list, int depth) {
    pugi::xml_node array = parent.append_child("array");
    for (const Value& v : list) {
        // Leaving out a null moves the later items up: 1, null, 2 reads back as 1, 2.
        if (!v.isNull()) writeValue(array, v, depth + 1);
    }
}

void writeValue(pugi::xml_node parent, const Value& v, int depth) {
    switch (v.getType()) {
        case Value::Type::NONE: break;
        case Value::Type::BOOLEAN: parent.append_child(v.asBool() ? "true" : "false"); break;
        case Value::Type::INTEGER: parent.append_child("integer").text().set(v.asString().c_str()); break;
        case Value::Type::DOUBLE: parent.append_child("real").text().set(v.asString().c_str()); break;
        case Value::Type::STRING: writeString(parent, v.asString()); break;
        case Value::Type::VECTOR:
            // Anything deeper than a reader accepts would not read back; write it empty.
            if (depth < FileUtils::kMaxPlistDepth) writeList(parent, v.asValueVector(), depth);
            else parent.append_child("array");
            break;
        case Value::Type::MAP:
            if (depth < FileUtils::kMaxPlistDepth) writeMap(parent, v.asValueMap(), depth);
            else parent.append_child("dict");
            break;
    }
}

std::string plistText(const Value& root) {
    pugi::xml_document doc;
    // Added by hand and first, since pugixml would otherwise write a declaration of its own
    // without the encoding.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, root, 0);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

}  // namespace

ValueMap FileUtils::valueMapFromPlistText(const std::string& text, std::string& error) {
    Reader reader;
    Value root;
    // An empty error is the sign of success. The result alone cannot show it, because an empty
    // <dict> also gives an empty map.
    error.clear();
    if (!reader.document(text, "dict", root)) {
        error = reader.error;
        return {};
    }
    return std::move(root.asValueMap());
}

ValueVector FileUtils::valueVectorFromPlistText(const std::string& text, std::string& error) {
    Reader reader;
    Value root;
    error.clear();
    if (!reader.document(text, "array", root)) {
        error = reader.error;
        return {};
    }
    return std::move(root.asValueVector());
}

std::string FileUtils::plistTextFromValueMap(const ValueMap& map) { return plistText(Value(map)); }

std::string FileUtils::plistTextFromValueVector(const ValueVector& list) { return plistText(Value(list)); }

}  // namespace engine
