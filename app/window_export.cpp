#include "app/window_export.h"

#include "platform/sysutils.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace demo {

namespace {

// The pixels of a widget as the screen shows them: taken from its parent, so that what
// lies behind the widget's transparent parts (the panel it is on) shows as it does there.
std::shared_ptr<vcl::TBitmap> PictureOf(QWidget* widget) {
    const QImage image = widget->parentWidget()
                             ->grab(widget->geometry())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    auto picture = std::make_shared<vcl::TBitmap>(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::transform(row, row + image.width(), picture->Row(y),
                       [](std::uint32_t p) { return p & 0x00FFFFFFu; });
    }
    return picture;
}

} // namespace

vcl::TVectorExportOptions QtWidgetPictures(vcl::TQtHost* host) {
    vcl::TVectorExportOptions options;
    options.foreignPictures = [host](vcl::TControl& control) {
        std::vector<vcl::TPlacedPicture> pictures;
        QWidget* widget = host->Widget(&control);
        if (!widget) return pictures;
        for (QObject* child : widget->children()) {
            auto* native = qobject_cast<QWidget*>(child);
            if (!native || native->isHidden() || host->ControlOf(native)) continue;
            const QRect g = native->geometry();
            pictures.push_back({{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                                PictureOf(native)});
        }
        return pictures;
    };
    return options;
}

void ExportControl(vcl::TControl& control, vcl::TQtHost* host, const std::string& fileName) {
    const auto format = vcl::VectorFormatOf(fileName);
    if (!format)
        throw vcl::EInOutError("Cannot write " + fileName +
                               ": the name ends in neither .svg nor .pdf");
    vcl::ExportVector(control, fileName, *format, QtWidgetPictures(host));
}

} // namespace demo
