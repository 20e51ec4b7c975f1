#include "app/picture_file.h"

#include <algorithm>
#include <cctype>

namespace demo {

std::optional<std::string> PictureFormatOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png") return "PNG";
    if (extension == "jpg" || extension == "jpeg") return "JPEG";
    if (extension == "bmp") return "BMP";
    return {};
}

const char* PictureExtensions() {
    return ".png, .jpg, .jpeg or .bmp";
}

} // namespace demo
