#pragma once

#include <memory>
#include <string>

namespace engine {

class Image;
class Node;

namespace utils {

/// Draws the node's content (its subtree, without the node's own position, scale and rotation)
/// into a new RGBA image of its content size times `scale`, rounded to whole pixels; what
/// nothing covers is transparent. Null and a log line for a null node or an empty size.
std::unique_ptr<Image> captureNode(Node* node, float scale = 1.f);

/// Draws the node as `captureNode` does and writes the picture laid over black as an RGB PNG
/// (no alpha) in one step, without an intermediate image: drawn and compressed in bands on a
/// few threads. The file is replaced atomically but
/// not waited for on disk (a picture, not a record). A relative name goes into the writable
/// directory. False and a log line on failure.
bool saveNodeToPNG(Node* node, float scale, const std::string& path);

/// Writes the image as a PNG file (atomically, through FileUtils); a relative name goes into
/// the writable directory. Without alpha the file has RGB colour type and the picture is laid
/// over black. False and a log line on failure.
bool saveImageToPNG(const Image& image, const std::string& path, bool withAlpha);

}  // namespace utils
}  // namespace engine
