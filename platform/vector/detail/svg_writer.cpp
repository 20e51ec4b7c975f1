// The SVG writer. Written directly rather than through cairo's SVG surface, which turns
// text into glyph outlines that can be neither searched nor selected.

#include "platform/detail/picture_codecs.h"
#include "platform/vector/detail/vector_writers.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <tuple>

namespace vcl::vector {

namespace {

// A coordinate: whole and half units exactly, anything else to 1/1000 of a pixel.
void Number(std::string& out, double v) {
    char buffer[32];
    if (std::fabs(v) < 1e-9) v = 0;
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    out += s;
}

std::string ColorText(TColor c) {
    char buffer[8];
    const auto v = static_cast<std::uint32_t>(c);
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF,
                  (v >> 16) & 0xFF);
    return buffer;
}

void AppendEscaped(std::string& out, std::u32string_view text) {
    for (char32_t c : text) {
        switch (c) {
        case U'<':
            out += "&lt;";
            continue;
        case U'>':
            out += "&gt;";
            continue;
        case U'&':
            out += "&amp;";
            continue;
        case U'"':
            out += "&quot;";
            continue;
        default:
            break;
        }
        // Characters XML 1.0 cannot hold are left out.
        if ((c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || (c >= 0xD800 && c <= 0xDFFF) ||
            c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF)
            continue;
        AppendUtf8(out, c);
    }
}

void AppendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
}

void Base64(std::string& out, const std::vector<unsigned char>& bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < bytes.size()) {
        const std::uint32_t v = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

void PathData(std::string& out, const std::vector<PathSegment>& path) {
    for (const PathSegment& s : path) {
        switch (s.kind) {
        case PathSegment::Move:
        case PathSegment::Line:
            out += s.kind == PathSegment::Move ? 'M' : 'L';
            Number(out, s.x);
            out += ' ';
            Number(out, s.y);
            break;
        case PathSegment::Arc: {
            // SVG arcs end where they are told and cannot close a full turn: a sweep
            // of more than half a turn is drawn as two halves.
            auto arcTo = [&](double to, bool large) {
                out += 'A';
                Number(out, s.rx);
                out += ' ';
                Number(out, s.ry);
                out += large ? " 0 1 0 " : " 0 0 0 ";
                Number(out, s.cx + s.rx * std::cos(to));
                out += ' ';
                Number(out, s.cy + s.ry * std::sin(to));
            };
            const double sweep = s.a0 - s.a1;
            if (sweep > std::numbers::pi - 1e-9) {
                const double middle = s.a0 - sweep / 2;
                arcTo(middle, false);
                arcTo(s.a1, false);
            } else {
                arcTo(s.a1, false);
            }
            break;
        }
        case PathSegment::Close:
            out += 'Z';
            break;
        }
    }
}

void WriteShape(std::string& out, const Shape& shape) {
    out += "<path d=\"";
    PathData(out, shape.path);
    out += '"';
    if (shape.fill) {
        out += " fill=\"" + ColorText(shape.fillColor) + '"';
        if (shape.evenOdd) out += " fill-rule=\"evenodd\"";
    } else {
        out += " fill=\"none\"";
    }
    if (shape.stroke) {
        out += " stroke=\"" + ColorText(shape.strokeColor) + "\" stroke-width=\"";
        Number(out, shape.strokeWidth);
        out += '"';
        out += shape.roundEnds ? " stroke-linecap=\"round\" stroke-linejoin=\"round\""
                               : " stroke-miterlimit=\"10\"";
    }
    if (shape.crisp) out += " shape-rendering=\"crispEdges\"";
    out += "/>\n";
}

void WriteText(std::string& out, const TTextRun& run) {
    out += "<g transform=\"translate(";
    Number(out, run.x);
    out += ' ';
    Number(out, run.y);
    out += ')';
    if (run.orientation != 0) {
        out += " rotate(";
        Number(out, -run.orientation / 10.0);
        out += ')';
    }
    out += "\">\n";
    auto rect = [&](const TRect& r, TColor color) {
        out += "<rect x=\"" + std::to_string(r.Left) + "\" y=\"" + std::to_string(r.Top) +
               "\" width=\"" + std::to_string(r.Width()) + "\" height=\"" +
               std::to_string(r.Height()) + "\" fill=\"" + ColorText(color) +
               "\" shape-rendering=\"crispEdges\"/>\n";
    };
    if (run.opaque && !IsEmpty(run.cell)) rect(run.cell, run.background);
    out += "<text xml:space=\"preserve\" x=\"";
    for (std::size_t i = 0; i < run.glyphU.size(); ++i) {
        if (i) out += ' ';
        Number(out, run.glyphU[i]);
    }
    out += "\" y=\"" + std::to_string(run.baselineV) + "\" font-family=\"";
    AppendEscaped(out, run.family.empty() ? std::string("sans-serif") : run.family);
    out += "\" font-size=\"" + std::to_string(run.pixelsPerEm) + '"';
    if (run.bold) out += " font-weight=\"bold\"";
    if (run.italic) out += " font-style=\"italic\"";
    out += " fill=\"" + ColorText(run.color) + "\">";
    AppendEscaped(out, run.chars);
    out += "</text>\n";
    if (!IsEmpty(run.underline)) rect(run.underline, run.color);
    if (!IsEmpty(run.strikeout)) rect(run.strikeout, run.color);
    out += "</g>\n";
}

void WriteImage(std::string& out, const Image& image) {
    if (IsEmpty(image.rect) || !image.pixels) return;
    const detail::PictureBytes png =
        detail::WritePng(image.rect.Width(), image.rect.Height(), image.pixels->data());
    out += "<image x=\"" + std::to_string(image.rect.Left) + "\" y=\"" +
           std::to_string(image.rect.Top) + "\" width=\"" + std::to_string(image.rect.Width()) +
           "\" height=\"" + std::to_string(image.rect.Height()) +
           "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" "
           "style=\"image-rendering:pixelated\" xlink:href=\"data:image/png;base64,";
    Base64(out, png);
    out += "\"/>\n";
}

} // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string WriteSvg(const Scene& scene) {
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
           std::to_string(scene.width) + "\" height=\"" + std::to_string(scene.height) +
           "\" viewBox=\"0 0 " + std::to_string(scene.width) + ' ' + std::to_string(scene.height) +
           "\">\n";
    // One clip path per clip rectangle; consecutive items with the same clip and offset
    // share one group.
    std::map<std::tuple<int, int, int, int>, int> clipIds;
    bool open = false;
    TRect clip;
    TPoint offset;
    for (const Item& item : scene.items) {
        if (!open || !(item.clip == clip) || !(item.offset == offset)) {
            if (open) out += "</g></g>\n";
            clip = item.clip;
            offset = item.offset;
            const auto key = std::make_tuple(clip.Left, clip.Top, clip.Right, clip.Bottom);
            auto [it, added] = clipIds.emplace(key, static_cast<int>(clipIds.size()) + 1);
            const std::string id = "c" + std::to_string(it->second);
            if (added)
                out += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(clip.Left) +
                       "\" y=\"" + std::to_string(clip.Top) + "\" width=\"" +
                       std::to_string(clip.Width()) + "\" height=\"" +
                       std::to_string(clip.Height()) + "\"/></clipPath>\n";
            out += "<g clip-path=\"url(#" + id + ")\"><g transform=\"translate(" +
                   std::to_string(offset.X) + ' ' + std::to_string(offset.Y) + ")\">\n";
            open = true;
        }
        switch (item.kind) {
        case Item::ikShape:
            WriteShape(out, item.shape);
            break;
        case Item::ikText:
            WriteText(out, item.text);
            break;
        case Item::ikImage:
            WriteImage(out, item.image);
            break;
        }
    }
    if (open) out += "</g></g>\n";
    out += "</svg>\n";
    return out;
}

} // namespace vcl::vector
