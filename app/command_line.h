#pragma once
// The demo's command line: user actions to replay in order, a window size, and where
// to save a picture of the window.
//
//   --select GROUP=ITEM       clicks item ITEM (its index or its caption) of a radio group
//   --scroll BAR=POSITION     moves a scroll bar to POSITION
//   --click BUTTON            clicks a button (SpeedButton1)
//   --drag X0,Y0,X1,Y1        drags with the left button on the plot, from (X0, Y0) to
//                             (X1, Y1) in the plot's own pixels, as a separate gesture
//                             of the current mouse action
//   --size WxH                sizes the window's client area (at least 732 x 555)
//   --contour-lines           toggles the contour lines over the current plot type
//   --screenshot FILE         renders offscreen, saves the client area, exits; the
//                             extension names the format (.png, .jpg, .jpeg, .bmp)
//   --export FILE             renders offscreen, saves the plot as SVG or PDF (by the
//                             file's extension), exits
//   --export-window FILE      the same for the whole client area
//   --help                    lists the options

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace demo {

struct TDemoAction {
    enum TKind {
        akSelect,
        akScroll,
        akClick,
        akDrag,
        akSize,
        akContourLines
    };
    TKind kind = akClick;
    std::string target;           // control name (select, scroll, click)
    std::string item;             // radio item: an index or a caption (select)
    int values[4] = {0, 0, 0, 0}; // position (scroll), x0 y0 x1 y1 (drag), w h (size)
};

struct TDemoOptions {
    bool help = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> exportPlot;   // .svg or .pdf
    std::optional<std::string> exportWindow; // .svg or .pdf
    // Whether the options ask for a picture instead of a window.
    bool Offscreen() const { return screenshot || exportPlot || exportWindow; }
    std::vector<TDemoAction> actions; // in the order given
};

// A bad option or value; what() is the message to show.
class EDemoUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the options after the program name; raises EDemoUsage for an unknown option,
// a missing value or a malformed one.
TDemoOptions ParseDemoOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string DemoUsage();

} // namespace demo
