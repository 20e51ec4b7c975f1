#pragma once
// The two vector writers: a scene as the bytes of an SVG or a PDF file. Internal to the
// vector export.

#include "platform/vector/detail/vector_scene.h"

#include <string>

namespace vcl::vector {

// Appends the UTF-8 bytes of a code point (the canvas's texts are decoded code points).
void AppendUtf8(std::string& out, char32_t c);

// SVG 1.1 written as XML: shapes as paths, texts as text elements with one position
// per glyph (real, selectable text), images as embedded PNG pictures.
std::string WriteSvg(const Scene& scene);

// PDF through cairo's PDF surface: texts as glyphs of the bitmap's own font files,
// embedded as subsets with their characters (searchable text), images lossless.
// Throws std::runtime_error when cairo fails.
std::string WritePdf(const Scene& scene);

} // namespace vcl::vector
