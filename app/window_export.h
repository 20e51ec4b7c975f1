#pragma once
// Vector pictures of the demo window: the plot alone, or the whole client area with the
// Qt widgets of its panels (radio groups, scroll bars, the button) as images of what
// they show.
//
// Contents
//   1. Export

#include "platform/qt/qt_host.h"
#include "platform/vector/vector_export.h"

#include <string>

namespace demo {

// ===================================================================================
// 1. Export
// ===================================================================================

// The pictures of the native widgets that lie directly on a control of the host's forms
// (widgets that show no control of the platform layer), in their stacking order.
vcl::TVectorExportOptions QtWidgetPictures(vcl::TQtHost* host);

// Writes control (and what lies on it) as SVG or PDF, chosen by the file's extension;
// raises vcl::EInOutError when the file cannot be written or its extension is neither.
void ExportControl(vcl::TControl& control, vcl::TQtHost* host, const std::string& fileName);

} // namespace demo
