#pragma once
// The demo's main window: a control panel above a contour plot, a colour scale legend
// and the iso range controls beside it. The panel's controls each steer one property or
// operation of the plot; the plot reports its progress to the panel's progress bar.
//
// Contents
//   1. TForm1
//
// The window is built from its stored description: every control is created and each
// of its stored properties applied through its setter, in the stored order, while the
// components are loading; Loaded follows for all of them at the end. The standard
// controls (radio groups, scroll bars, the speed button) are Qt widgets, so the window
// needs the Qt host.

#include "app/command_line.h"
#include "app/plot_functions.h"
#include "components/chart/KVT_contourplot.h"
#include "components/colors/KVT_ColorScale.h"
#include "components/indicators/KVT_NumLab.h"
#include "components/indicators/KVT_ProgBar.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_host.h"
#include "platform/vector/vector_export.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace demo {

// ===================================================================================
// 1. TForm1
// ===================================================================================

class TForm1 : public vcl::TForm {
public:
    // Builds the window from its stored description, shown by host (which must also be
    // the application's host, and outlive the window).
    TForm1(vcl::TComponent* owner, vcl::TQtHost* host);

    // The controls, named as stored.
    vcl::TPanel* Panel1 = nullptr;
    vcl::TQtRadioGroup* RGMouseAction = nullptr;
    vcl::TQtSpeedButton* SpeedButton1 = nullptr;
    vcl::TQtRadioGroup* RadioGroup1 = nullptr;
    vcl::TQtRadioGroup* RGPivotNum = nullptr;
    vcl::TQtRadioGroup* RGColorMap = nullptr;
    vcl::TQtRadioGroup* RGFunction = nullptr;
    kvt::TProgBar* PBar1 = nullptr;
    kvt::TNumLab* NLabIsoDist = nullptr;
    vcl::TQtScrollBar* SBarIsoDist = nullptr;
    kvt::TContourPlot* CP1 = nullptr;
    vcl::TPanel* Panel2 = nullptr;
    vcl::TPanel* Panel3 = nullptr;
    kvt::TNumLab* NLabHighCol = nullptr;
    vcl::TQtScrollBar* SBarIsoHigh = nullptr;
    kvt::TColorScale* ColScl = nullptr;
    vcl::TPanel* Panel4 = nullptr;
    kvt::TNumLab* NLabLowCol = nullptr;
    vcl::TQtScrollBar* SBarIsoStart = nullptr;

    // The widget of the window's client area.
    QWidget* Window() const;
    // Shows the window and runs the repaints it asks for, so that it is fully painted.
    void ShowPainted();
    // Runs the waiting messages and repaints until none is left.
    void Settle();

    // Replays one action of the command line as a user would; raises EDemoUsage for a
    // control or an item that does not exist.
    void Replay(const TDemoAction& action);
    // The radio groups, scroll bars and buttons by name; nullptr for an unknown name.
    vcl::TQtRadioGroup* RadioGroup(const std::string& name) const;
    vcl::TQtScrollBar* ScrollBar(const std::string& name) const;
    vcl::TQtSpeedButton* Button(const std::string& name) const;
    // Drags with the left button on the plot's widget from (x0, y0) to (x1, y1) in
    // steps mouse moves, as real mouse events and as a user does: the mouse comes to
    // the start without a button (which ends any earlier drag), is pressed there, moves
    // there once with the button held (where a pan or zoom drag anchors), moves on to
    // the end, is released and moves once more without the button.
    void DragOnPlot(int x0, int y0, int x1, int y1, int steps = 8);
    // Where Replay reports what it could not do as asked (a size below the minimum);
    // the default writes the text to standard error.
    void SetOnNotice(std::function<void(const std::string&)> handler) {
        onNotice_ = std::move(handler);
    }

    // --- the plot's context menu -------------------------------------------------------
    // The menu of a right click or the menu key on the plot. Its items are made in
    // CreatePlotMenu, in the order shown; a feature adds its own there with
    // AddPlotMenuItem (a caption of "-" is a separator).
    vcl::TPopupMenu* PlotMenu = nullptr;
    vcl::TMenuItem* AddPlotMenuItem(const std::string& caption, void (TForm1::*handler)());
    // "Contour Lines": toggles the plot's contour lines, checked while they are shown.
    vcl::TMenuItem* ContourLinesItem = nullptr;
    // The plot's picture as it is shown now.
    QImage PlotPicture();
    // Writes PlotPicture to path in the format its extension names (picture_file.h);
    // raises vcl::Exception with the reason when it cannot.
    void SavePlotPicture(const std::string& path);
    // Asks where to save the picture ("Save Picture As…"): a file dialog unless a test
    // answers instead; an empty answer cancels.
    void SetPicturePathQuestion(std::function<std::string()> question) {
        picturePathQuestion_ = std::move(question);
    }

    // --- handlers ----------------------------------------------------------------------
    // Each ignores its sender. The values shown in the numeric labels are read back from
    // the plot, whose setters may have adjusted them.
    void FormShow(vcl::TObject* sender);
    // z of a column of pivots for the function selected in RGFunction; left as it came
    // for any other item.
    void CP1EstimateZColumn(vcl::TObject* sender, double x, int pivx, const double* ys, int rows,
                            double* z, std::uint8_t* mask);
    void CP1Progress(vcl::TObject* sender, int percentDone);
    void RGFunctionClick(vcl::TObject* sender);
    void RGPivotNumClick(vcl::TObject* sender);
    void RadioGroup1Click(vcl::TObject* sender);
    void RGColorMapClick(vcl::TObject* sender);
    void RGMouseActionClick(vcl::TObject* sender);
    void SBarIsoStartChange(vcl::TObject* sender);
    void SBarIsoHighChange(vcl::TObject* sender);
    void SBarIsoDistChange(vcl::TObject* sender);
    void SpeedButton1Click(vcl::TObject* sender);
    // Shows the plot's contour lines over its current plot type, or hides them (the
    // "Contour Lines" item of the plot's menu and --contour-lines).
    void ToggleContourLines();
    // Keyboard navigation while the plot has the focus: the arrows pan by a tenth of the
    // range, + and - zoom about the middle by the wheel's factor, Home does what
    // "Zoom 1:1" does. The keys it uses are consumed.
    void CP1KeyDown(vcl::TObject* sender, vcl::TKeyCode& key, vcl::TShiftState shift);
    // "Save Picture As…": PlotPicture to a file the user names (PNG unless the name
    // says otherwise; ".png" is added to a name without an extension).
    void SavePictureAs();
    // "Copy Picture": PlotPicture on the clipboard.
    void CopyPicture();
    // "Export as SVG…" and "Export as PDF…": the plot as a vector file of that format, to
    // a file the user names (".svg" or ".pdf" is added to a name without an extension);
    // the same question as "Save Picture As…" answers where.
    void ExportAsSvg();
    void ExportAsPdf();

    // The zoom of one wheel notch over the plot, and of + and -.
    static constexpr double kWheelZoomFactor = 1.2;

private:
    void CreatePanel1();
    void CreateCP1();
    void CreatePanel2();
    void CreatePlotMenu();
    void ExportPlotAs(vcl::TVectorFormat format);
    // Where to save (the path question's answer, or a file dialog with title and filter,
    // "contour-plot" + extension proposed), extension added to a name without one; empty
    // when cancelled.
    std::string AskSavePath(const QString& title, const QString& filter,
                            const std::string& extension);
    // The settings the three numeric labels share.
    static void ApplyNumLabDefaults(kvt::TNumLab* label);
    kvt::TNumLab* CreateNumLab(vcl::TWinControl* parent, const std::string& name, int left, int top,
                               int width, int height, const std::string& leftText, int leftSpace,
                               double value);

    vcl::TQtHost* host_;
    std::function<void(const std::string&)> onNotice_;
    std::function<std::string()> picturePathQuestion_;
};

} // namespace demo
