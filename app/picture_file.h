#pragma once
// Picture files the demo writes (the window's screenshot, the plot's picture): the
// format follows the file name's extension.

#include <optional>
#include <string>

namespace demo {

// "PNG" for .png, "JPEG" for .jpg and .jpeg, "BMP" for .bmp (any letter case); nothing
// for any other name, which the demo refuses to write.
std::optional<std::string> PictureFormatOf(const std::string& path);

// The extensions PictureFormatOf knows, for messages: ".png, .jpg, .jpeg or .bmp".
const char* PictureExtensions();

} // namespace demo
