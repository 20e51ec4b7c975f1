#include "platform/vector/vector_export.h"

#include "platform/canvas_recorder.h"
#include "platform/sysutils.h"
#include "platform/vector/detail/vector_scene.h"
#include "platform/vector/detail/vector_writers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

using vector::IsEmpty;

// Paints control and what lies inside it into the scene: the control at offset (on
// the page), clipped to clip, then the pictures the host lays on it, then its visible
// children.
void AddControl(TControl& control, TPoint offset, const TRect& clip,
                vector::SceneRecorder& recorder, vector::Scene& scene,
                const TVectorExportOptions& options) {
    const TRect client = IntersectRect(clip, {offset.X, offset.Y, offset.X + control.ClientWidth(),
                                              offset.Y + control.ClientHeight()});
    if (IsEmpty(client)) return;
    {
        const TRecordingScope scope(&recorder);
        control.PaintAfresh();
    }
    recorder.AppendBitmap(*control.Surface(), offset, client, scene);
    if (options.foreignPictures) {
        for (const TPlacedPicture& placed : options.foreignPictures(control)) {
            if (!placed.picture || placed.picture->Empty()) continue;
            vector::Item item;
            item.kind = vector::Item::ikImage;
            item.image = vector::ImageOf(*placed.picture,
                                         {0, 0, placed.picture->Width(), placed.picture->Height()});
            item.image.rect = {placed.bounds.Left, placed.bounds.Top,
                               placed.bounds.Left + placed.picture->Width(),
                               placed.bounds.Top + placed.picture->Height()};
            item.offset = offset;
            item.clip = IntersectRect(
                client, {offset.X + placed.bounds.Left, offset.Y + placed.bounds.Top,
                         offset.X + placed.bounds.Right, offset.Y + placed.bounds.Bottom});
            if (!IsEmpty(item.clip)) scene.items.push_back(std::move(item));
        }
    }
    auto* container = dynamic_cast<TWinControl*>(&control);
    if (!container) return;
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* child = container->Controls(i);
        if (!child || !child->Visible()) continue;
        AddControl(*child, {offset.X + child->Left(), offset.Y + child->Top()}, client, recorder,
                   scene, options);
    }
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Writes bytes as fileName through a temporary file in the same folder, renamed into
// place once complete, so that a failure leaves no partial file behind.
void WriteWhole(const std::string& fileName, const std::string& bytes) {
    auto fail = [&](int error) {
        throw EInOutError("Cannot write " + fileName + ": " + std::strerror(error));
    };
    std::string temporary = fileName + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) fail(errno);
    std::size_t written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file readable by its owner only; a picture is for others too.
    if (error == 0 && ::fchmod(fd, 0644) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), fileName.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail(error);
    }
}

} // namespace

std::optional<TVectorFormat> VectorFormatOf(const std::string& fileName) {
    const std::string lower = Lower(fileName);
    auto endsWith = [&](const char* ext) {
        const std::size_t n = std::strlen(ext);
        return lower.size() > n && lower.compare(lower.size() - n, n, ext) == 0;
    };
    if (endsWith(".svg")) return vfSvg;
    if (endsWith(".pdf")) return vfPdf;
    return std::nullopt;
}

vector::Scene vector::RecordScene(TControl& control, const TVectorExportOptions& options) {
    Scene scene;
    scene.width = control.ClientWidth();
    scene.height = control.ClientHeight();
    SceneRecorder recorder;
    AddControl(control, {0, 0}, {0, 0, scene.width, scene.height}, recorder, scene, options);
    return scene;
}

std::string VectorPicture(TControl& control, TVectorFormat format,
                          const TVectorExportOptions& options) {
    const vector::Scene scene = vector::RecordScene(control, options);
    try {
        return format == vfPdf ? vector::WritePdf(scene) : vector::WriteSvg(scene);
    } catch (const std::runtime_error& e) {
        throw EInOutError(std::string("Cannot write the picture: ") + e.what());
    }
}

void ExportVector(TControl& control, const std::string& fileName, TVectorFormat format,
                  const TVectorExportOptions& options) {
    WriteWhole(fileName, VectorPicture(control, format, options));
}

void SaveToSvg(TControl& control, const std::string& fileName,
               const TVectorExportOptions& options) {
    ExportVector(control, fileName, vfSvg, options);
}

void SaveToPdf(TControl& control, const std::string& fileName,
               const TVectorExportOptions& options) {
    ExportVector(control, fileName, vfPdf, options);
}

} // namespace vcl
