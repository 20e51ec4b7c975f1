#include "app/command_line.h"

#include "app/picture_file.h"
#include "platform/vector/vector_export.h"

#include <charconv>
#include <sstream>
#include <tuple>

namespace demo {

namespace {

// from_chars reports a number too large for int as an error and skips no leading blanks or plus
// sign. Requiring stop to reach the end also refuses trailing text: "-20" is accepted, "12px" and
// "+5" are not.
int ParseInt(const std::string& text, const std::string& option) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        throw EDemoUsage(option + ": '" + text + "' is not a whole number");
    return value;
}

// NAME=VALUE with both parts non-empty.
std::pair<std::string, std::string> SplitAssignment(const std::string& text,
                                                    const std::string& option) {
    // The first '=' divides the text, so the value may contain more of them: "A=b=c" gives "A" and
    // "b=c".
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
        throw EDemoUsage(option + " expects NAME=VALUE, got '" + text + "'");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline yields no empty part after a final separator, so it is added here. "1,2,3," then
    // counts as four parts and ParseInt refuses the empty last one.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

} // namespace

TDemoOptions ParseDemoOptions(const std::vector<std::string>& arguments) {
    TDemoOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--contour-lines") {
            TDemoAction action;
            action.kind = TDemoAction::akContourLines;
            options.actions.push_back(action);
            continue;
        }
        const bool known = option == "--screenshot" || option == "--export" ||
                           option == "--export-window" || option == "--select" ||
                           option == "--scroll" || option == "--click" || option == "--drag" ||
                           option == "--size";
        if (!known) throw EDemoUsage("unknown option '" + option + "' (see --help)");
        if (i + 1 >= arguments.size()) throw EDemoUsage(option + " needs a value");
        const std::string& value = arguments[++i];
        TDemoAction action;
        if (option == "--screenshot") {
            if (value.empty()) throw EDemoUsage("--screenshot needs a file name");
            if (!PictureFormatOf(value))
                throw EDemoUsage("--screenshot: '" + value + "' must end in " +
                                 PictureExtensions() + " (the picture's format)");
            options.screenshot = value;
            continue;
        } else if (option == "--export" || option == "--export-window") {
            if (!vcl::VectorFormatOf(value))
                throw EDemoUsage(option + " needs a file name ending in .svg or .pdf, got '" +
                                 value + "'");
            (option == "--export" ? options.exportPlot : options.exportWindow) = value;
            continue;
        } else if (option == "--select") {
            action.kind = TDemoAction::akSelect;
            std::tie(action.target, action.item) = SplitAssignment(value, option);
        } else if (option == "--scroll") {
            action.kind = TDemoAction::akScroll;
            std::string position;
            std::tie(action.target, position) = SplitAssignment(value, option);
            action.values[0] = ParseInt(position, option);
        } else if (option == "--click") {
            action.kind = TDemoAction::akClick;
            action.target = value;
        } else if (option == "--drag") {
            action.kind = TDemoAction::akDrag;
            const auto parts = Split(value, ',');
            if (parts.size() != 4)
                throw EDemoUsage("--drag expects X0,Y0,X1,Y1, got '" + value + "'");
            for (int k = 0; k < 4; ++k)
                action.values[k] = ParseInt(parts[k], option);
        } else { // --size
            action.kind = TDemoAction::akSize;
            const auto parts = Split(value, 'x');
            if (parts.size() != 2) throw EDemoUsage("--size expects WxH, got '" + value + "'");
            for (int k = 0; k < 2; ++k) {
                action.values[k] = ParseInt(parts[k], option);
                if (action.values[k] <= 0 || action.values[k] > 8192)
                    throw EDemoUsage("--size: each side must be 1 to 8192 pixels");
            }
        }
        options.actions.push_back(action);
    }
    return options;
}

std::string DemoUsage() {
    return "usage: contourplot-demo [options]\n"
           "With no options the window opens. Options replay user actions in order:\n"
           "  --select GROUP=ITEM     click item ITEM (index from 0, or caption) of a radio\n"
           "                          group: RGFunction, RadioGroup1, RGColorMap,\n"
           "                          RGPivotNum, RGMouseAction\n"
           "  --scroll BAR=POSITION   move a scroll bar: SBarIsoStart, SBarIsoHigh, SBarIsoDist\n"
           "  --click SpeedButton1    click the \"Zoom 1:1\" button\n"
           "  --drag X0,Y0,X1,Y1      drag with the left button on the plot (its own pixels),\n"
           "                          a gesture of its own under the current mouse action:\n"
           "                          Pan moves the view by the whole distance, Zoom to\n"
           "                          Window zooms to the rectangle, Zoom by Dragging\n"
           "                          zooms, Drag Crosshair moves the nearest crosshair\n"
           "  --size WxH              size of the window's client area, at least 732x555 (a\n"
           "                          smaller side is reported and kept at that minimum)\n"
           "  --contour-lines         toggle the contour lines over the current plot type\n"
           "  --screenshot FILE       render offscreen (no display needed), save the client\n"
           "                          area after the actions, and exit; FILE ends in .png,\n"
           "                          .jpg, .jpeg or .bmp, which names the format\n"
           "  --export FILE           render offscreen, save the plot as SVG or PDF (by the\n"
           "                          extension .svg or .pdf) after the actions, and exit\n"
           "  --export-window FILE    the same for the whole client area\n"
           "  --help                  show this text\n";
}

} // namespace demo
