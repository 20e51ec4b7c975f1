// The PDF writer, through cairo's PDF surface. One unit of the page is one pixel of the
// bitmap (a point of the PDF, so that a viewer at 72 dpi shows it pixel for pixel).

#include "platform/vector/detail/vector_writers.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace vcl::vector {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void SetColor(cairo_t* cr, TColor c) {
    const auto v = static_cast<std::uint32_t>(c);
    cairo_set_source_rgb(cr, (v & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0,
                         ((v >> 16) & 0xFF) / 255.0);
}

void AddPath(cairo_t* cr, const std::vector<PathSegment>& path) {
    cairo_new_path(cr);
    for (const PathSegment& s : path) {
        switch (s.kind) {
        case PathSegment::Move:
            cairo_move_to(cr, s.x, s.y);
            break;
        case PathSegment::Line:
            cairo_line_to(cr, s.x, s.y);
            break;
        case PathSegment::Arc:
            if (s.rx <= 0 || s.ry <= 0) {
                cairo_line_to(cr, s.x, s.y);
                break;
            }
            cairo_save(cr);
            cairo_translate(cr, s.cx, s.cy);
            cairo_scale(cr, s.rx, s.ry);
            cairo_arc_negative(cr, 0, 0, 1, s.a0, s.a1);
            cairo_restore(cr);
            break;
        case PathSegment::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

// A crisp 1-unit stroke as the pixel squares it covers: PDF viewers adjust thin strokes
// to their device pixels, each in its own way, while filled rectangles on whole units
// come out as they are. Each piece covers its length and, where it meets the next piece
// of its subpath, the half unit around the corner.
void FillCrispStroke(cairo_t* cr, const Shape& shape) {
    SetColor(cr, shape.strokeColor);
    cairo_new_path(cr);
    const auto& path = shape.path;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = start + 1;
        while (end < path.size() && path[end].kind != PathSegment::Move)
            ++end;
        const bool closed = path[end - 1].kind == PathSegment::Close;
        std::vector<std::pair<double, double>> v;
        for (std::size_t i = start; i < end; ++i)
            if (path[i].kind != PathSegment::Close) v.emplace_back(path[i].x, path[i].y);
        if (closed && v.size() > 1) v.push_back(v.front());
        for (std::size_t i = 0; i + 1 < v.size(); ++i) {
            const bool joinedBefore = closed || i > 0;
            const bool joinedAfter = closed || i + 2 < v.size();
            auto [x0, y0] = v[i];
            auto [x1, y1] = v[i + 1];
            const double grow0 = joinedBefore ? 0.5 : 0, grow1 = joinedAfter ? 0.5 : 0;
            if (y0 == y1) {
                if (x0 > x1) {
                    std::swap(x0, x1);
                    cairo_rectangle(cr, x0 - grow1, y0 - 0.5, x1 - x0 + grow0 + grow1, 1);
                } else {
                    cairo_rectangle(cr, x0 - grow0, y0 - 0.5, x1 - x0 + grow0 + grow1, 1);
                }
            } else {
                if (y0 > y1) {
                    std::swap(y0, y1);
                    cairo_rectangle(cr, x0 - 0.5, y0 - grow1, 1, y1 - y0 + grow0 + grow1);
                } else {
                    cairo_rectangle(cr, x0 - 0.5, y0 - grow0, 1, y1 - y0 + grow0 + grow1);
                }
            }
        }
        start = end;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void DrawShape(cairo_t* cr, const Shape& shape) {
    cairo_set_antialias(cr, shape.crisp ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    if (shape.crisp && shape.stroke && !shape.fill && shape.strokeWidth == 1 && !shape.roundEnds) {
        FillCrispStroke(cr, shape);
        return;
    }
    AddPath(cr, shape.path);
    if (shape.fill) {
        SetColor(cr, shape.fillColor);
        cairo_set_fill_rule(cr, shape.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (shape.stroke)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (shape.stroke) {
        SetColor(cr, shape.strokeColor);
        cairo_set_line_width(cr, shape.strokeWidth);
        cairo_set_line_cap(cr, shape.roundEnds ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, shape.roundEnds ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, 10);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

// The FreeType library of the writer's faces: one for the program, never closed, since
// cairo may keep a face in its caches after the writer is done. Opening and closing
// faces of one library is serialised.
std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

// Closes a FreeType face once cairo lets go of the font face made from it.
void CloseFace(void* face) {
    const std::lock_guard<std::mutex> guard(LibraryLock());
    FT_Done_Face(static_cast<FT_Face>(face));
}

// The cairo faces of the bitmap's font files, each opened once per file.
class FontFaces {
public:
    FontFaces() = default;
    ~FontFaces() {
        for (auto& [key, face] : faces_)
            cairo_font_face_destroy(face.cairo);
    }
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    struct Face {
        cairo_font_face_t* cairo = nullptr;
        FT_Face ft = nullptr;
    };

    // The faces of a file; null ones when it cannot be read.
    Face Of(const std::string& path, int index) {
        const auto key = std::make_pair(path, index);
        if (auto it = faces_.find(key); it != faces_.end()) return it->second;
        Face face;
        if (!path.empty() && Library()) {
            const std::lock_guard<std::mutex> guard(LibraryLock());
            if (FT_New_Face(Library(), path.c_str(), index, &face.ft) != 0) face.ft = nullptr;
        }
        if (face.ft) {
            FT_Select_Charmap(face.ft, FT_ENCODING_UNICODE);
            face.cairo = cairo_ft_font_face_create_for_ft_face(face.ft, 0);
            static const cairo_user_data_key_t key0{};
            if (cairo_font_face_set_user_data(face.cairo, &key0, face.ft, CloseFace) !=
                CAIRO_STATUS_SUCCESS) {
                cairo_font_face_destroy(face.cairo);
                CloseFace(face.ft);
                face = {};
            }
        }
        faces_.emplace(key, face);
        return face;
    }

private:
    std::map<std::pair<std::string, int>, Face> faces_;
};

void FillRect(cairo_t* cr, const TRect& r, TColor color) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetColor(cr, color);
    cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
    cairo_fill(cr);
}

void DrawText(cairo_t* cr, const TTextRun& run, FontFaces& fonts) {
    cairo_save(cr);
    cairo_translate(cr, run.x, run.y);
    if (run.orientation != 0) cairo_rotate(cr, -run.orientation * std::numbers::pi / 1800.0);
    if (run.opaque && !IsEmpty(run.cell)) FillRect(cr, run.cell, run.background);
    const FontFaces::Face face = fonts.Of(run.facePath, run.faceIndex);
    if (face.cairo) {
        cairo_set_font_face(cr, face.cairo);
        cairo_set_font_size(cr, run.pixelsPerEm);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        // One glyph per character, each at the bitmap's place for it, with the
        // characters as its text so that the page can be searched.
        std::string utf8;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        for (std::size_t i = 0; i < run.chars.size(); ++i) {
            const std::size_t before = utf8.size();
            AppendUtf8(utf8, run.chars[i]);
            glyphs.push_back({FT_Get_Char_Index(face.ft, run.chars[i]),
                              static_cast<double>(run.glyphU[i]),
                              static_cast<double>(run.baselineV)});
            clusters.push_back({static_cast<int>(utf8.size() - before), 1});
        }
        SetColor(cr, run.color);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                               static_cast<int>(glyphs.size()), clusters.data(),
                               static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
    }
    if (!IsEmpty(run.underline)) FillRect(cr, run.underline, run.color);
    if (!IsEmpty(run.strikeout)) FillRect(cr, run.strikeout, run.color);
    cairo_restore(cr);
}

void DrawImage(cairo_t* cr, const Image& image) {
    if (IsEmpty(image.rect) || !image.pixels) return;
    const int w = image.rect.Width(), h = image.rect.Height();
    // RGB24 is a 32-bit word $00RRGGBB per pixel, the bitmap's own layout.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels->data())),
        CAIRO_FORMAT_RGB24, w, h, w * 4);
    cairo_set_source_surface(cr, surface, image.rect.Left, image.rect.Top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, image.rect.Left, image.rect.Top, w, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_surface_destroy(surface);
}

} // namespace

std::string WritePdf(const Scene& scene) {
    std::string bytes;
    FontFaces fonts;
    {
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
            AppendBytes, &bytes, std::max(1, scene.width), std::max(1, scene.height));
        cairo_t* cr = cairo_create(surface);
        bool open = false;
        TRect clip;
        TPoint offset;
        for (const Item& item : scene.items) {
            if (!open || !(item.clip == clip) || !(item.offset == offset)) {
                if (open) cairo_restore(cr);
                clip = item.clip;
                offset = item.offset;
                cairo_save(cr);
                cairo_rectangle(cr, clip.Left, clip.Top, clip.Width(), clip.Height());
                cairo_clip(cr);
                cairo_translate(cr, offset.X, offset.Y);
                open = true;
            }
            switch (item.kind) {
            case Item::ikShape:
                DrawShape(cr, item.shape);
                break;
            case Item::ikText:
                DrawText(cr, item.text, fonts);
                break;
            case Item::ikImage:
                DrawImage(cr, item.image);
                break;
            }
        }
        if (open) cairo_restore(cr);
        const cairo_status_t drawn = cairo_status(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        const cairo_status_t finished = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(
                cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished));
    }
    return bytes;
}

} // namespace vcl::vector
