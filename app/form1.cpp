#include "app/form1.h"

#include "app/picture_file.h"
#include "components/palette/KVT_kvtcolors.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>

#include <cstdio>
#include <vector>

namespace demo {

using namespace vcl;
using namespace kvt;

namespace {

// Components whose stored properties are being applied; Loaded follows for all of
// them once the whole window is built.
std::vector<TComponent*>* loading = nullptr;

// Puts a component into its loading state and notes it for the matching EndLoading at the end of
// the constructor. Outside the constructor the list is null, so nothing would end the loading of a
// component passed here.
template <typename T>
T* Loading(T* component) {
    component->BeginLoading();
    if (loading) loading->push_back(component);
    return component;
}

void ApplyScaleFont(TFont* font) {
    font->SetName("MS Sans Serif");
    font->SetHeight(-13);
    font->SetColor(clBlack);
}

void ApplyDateFormat(TDTLabel* format) {
    format->SetTimeFormat(tfHHMMSS);
    format->SetDateSeparator('-');
    format->SetTimeSeparator(':');
    format->SetYearLength(ylYYYY);
    format->SetMonthName(true);
    format->SetDateOrder(doDDMMYY);
    format->SetDateForTime(dtOnePerDay);
}

} // namespace

// ===================================================================================
// 1. TForm1
// ===================================================================================

TForm1::TForm1(TComponent* owner, TQtHost* host) : TForm(owner), host_(host) {
    SetHost(host);
    std::vector<TComponent*> components;
    loading = &components;
    Loading<TComponent>(this);
    SetName("Form1");
    SetBounds(368, 221, 750, 600);
    SetCaption("Application of TContourPlot");
    SetColor(clBtnFace);
    Constraints()->SetMinWidth(750);
    Constraints()->SetMinHeight(600);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-13);
    SetOnShow([this](TObject* sender) { FormShow(sender); });

    CreatePanel1();
    CreateCP1();
    CreatePanel2();
    CreatePlotMenu();
    // References to controls stored later in the description are resolved once every
    // control exists, as the loader fixes them up: the plot's legend comes after it.
    CP1->SetAttachedColorScale(ColScl);

    loading = nullptr;
    for (TComponent* component : components)
        component->EndLoading();
}

// The Qt controls take the host and their parent in the constructor and do not go through Loading.
// Each gets its initial state before its handler is attached, so that setting it cannot run a
// handler that uses CP1, which is still null here.
void TForm1::CreatePanel1() {
    Panel1 = Loading(new TPanel(this));
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(0, 0, 732, 169);
    Panel1->SetAlign(alTop);

    RGMouseAction = new TQtRadioGroup(host_, Panel1, "RGMouseAction");
    RGMouseAction->SetBounds(8, 8, 153, 105);
    RGMouseAction->SetCaption("Mouse Action");
    // The order is tied to the case numbers in RGMouseActionClick, as is the order of the colour
    // maps below to those in RGColorMapClick.
    RGMouseAction->SetItems({"Pan", "Zoom to Window", "Zoom by Dragging", "Drag Crosshair"});
    RGMouseAction->SetItemIndex(0);
    RGMouseAction->SetOnClick([this](TObject* sender) { RGMouseActionClick(sender); });

    SpeedButton1 = new TQtSpeedButton(host_, Panel1, "SpeedButton1");
    SpeedButton1->SetBounds(8, 128, 153, 31);
    SpeedButton1->SetCaption("Zoom 1:1");
    SpeedButton1->SetFlat(true);
    SpeedButton1->SetOnClick([this](TObject* sender) { SpeedButton1Click(sender); });

    RadioGroup1 = new TQtRadioGroup(host_, Panel1, "RadioGroup1");
    RadioGroup1->SetBounds(168, 8, 169, 73);
    RadioGroup1->SetCaption("Plot Type");
    // RadioGroup1Click casts the item index straight to TContourPlotMode, so the items must stay
    // in the order of that enumeration.
    RadioGroup1->SetItems({"Dots", "Monochrome Dots", "Color Surface"});
    RadioGroup1->SetItemIndex(2);
    RadioGroup1->SetOnClick([this](TObject* sender) { RadioGroup1Click(sender); });

    RGPivotNum = new TQtRadioGroup(host_, Panel1, "RGPivotNum");
    RGPivotNum->SetBounds(168, 88, 169, 73);
    RGPivotNum->SetCaption("Pivot Resolution");
    RGPivotNum->SetColumns(3);
    // Captions only: the numbers used come from kResolutions in RGPivotNumClick, which must keep
    // the same order and length.
    RGPivotNum->SetItems({"10", "20", "50", "100", "200", "500", "1000", "2000"});
    RGPivotNum->SetItemIndex(2);
    RGPivotNum->SetOnClick([this](TObject* sender) { RGPivotNumClick(sender); });

    RGColorMap = new TQtRadioGroup(host_, Panel1, "RGColorMap");
    RGColorMap->SetBounds(344, 8, 105, 113);
    RGColorMap->SetCaption("Color Map");
    RGColorMap->SetItems({"Gray", "Geo 1", "Geo 2", "Rainbow", "Spectrum"});
    RGColorMap->SetItemIndex(4);
    RGColorMap->SetOnClick([this](TObject* sender) { RGColorMapClick(sender); });

    RGFunction = new TQtRadioGroup(host_, Panel1, "RGFunction");
    RGFunction->SetBounds(456, 8, 137, 113);
    RGFunction->SetCaption("Function");
    // The index of the chosen item is what CP1EstimateZVal hands to the function grid as its
    // selector, so reordering the captions would mislabel the functions.
    RGFunction->SetItems({"Saddle", "Gaussian Peak", "Sin/Cos Pattern", "Saddle+Gauss"});
    RGFunction->SetItemIndex(0);
    RGFunction->SetOnClick([this](TObject* sender) { RGFunctionClick(sender); });

    PBar1 = Loading(new TProgBar(this));
    PBar1->SetName("PBar1");
    PBar1->SetParent(Panel1);
    PBar1->SetBounds(344, 132, 249, 29);
    // The plot reports its progress in percent, so with this maximum CP1Progress can pass the
    // number on unscaled.
    PBar1->SetMax(100);
    PBar1->SetValue(10);
    PBar1->SetDirection(dirRightward);
    PBar1->SetColorMin(clBlue);
    PBar1->SetColorMax(clRed);
    PBar1->SetColorMapMode(cgmStretch);
    PBar1->SetShowColorGradient(false);
    PBar1->SetColorBackGnd(clSilver);
    PBar1->SetColorMargin(clSilver);
    PBar1->SetColorGrid(clBlack);
    PBar1->SetGridDist(0);
    PBar1->SetColorScheme(csBWG);
    PBar1->SetFrameStyleOuter(fsLowered);
    PBar1->SetFrameStyleInner(fsNone);
    PBar1->SetMarginLeft(4);
    PBar1->SetMarginTop(4);
    PBar1->SetMarginRight(4);
    PBar1->SetMarginBottom(4);
    PBar1->SetTextVisible(false);
    PBar1->SetTextAlignment(taCenter);
    PBar1->SetTextAngle(0);
    PBar1->SetTextDecPlaces(0);
    PBar1->SetTextPosX(14);
    PBar1->SetTextPosY(14);
    PBar1->SetAutoInc(false);
    PBar1->SetAutoIncStep(1);
    PBar1->SetStartInterval(1500);
    PBar1->SetRepeatInterval(700);

    // The label and scroll bar for the iso distance start hidden because the initial plot type is
    // Color Surface; RadioGroup1Click shows them for the two dot types.
    NLabIsoDist = CreateNumLab(Panel1, "NLabIsoDist", 599, 112, 154, 25, "Iso Distance", 82, 0.5);
    NLabIsoDist->SetVisible(false);

    SBarIsoDist = new TQtScrollBar(host_, Panel1, "SBarIsoDist");
    SBarIsoDist->SetBounds(602, 140, 132, 20);
    // Position, minimum and maximum in hundredths: 50 stands for 0.5, and the bar spans 0.1 to 5.
    // Scroll bars hold whole numbers, hence the scaling in the handlers.
    SBarIsoDist->SetParams(50, 10, 500);
    SBarIsoDist->SetPageSize(0);
    SBarIsoDist->SetVisible(false);
    SBarIsoDist->SetOnChange([this](TObject* sender) { SBarIsoDistChange(sender); });
}

void TForm1::CreateCP1() {
    CP1 = Loading(new TContourPlot(this));
    CP1->SetName("CP1");
    CP1->SetParent(this);
    CP1->SetBounds(0, 169, 582, 386);
    CP1->SetAlign(alClient);
    CP1->SetCaption("Contour Plot");
    CP1->SetChartColor(clWhite);
    CP1->SetChartFrameColor(clBlack);
    // A nested object's stored values go into the plot's own crosshair one by one.
    TCrossHair* cross = CP1->CrossHair();
    cross->SetColor(clSilver);
    cross->SetLayer(1);
    cross->SetMode(chOff);
    cross->SetLineType(psDot);
    cross->SetLineWid(1);
    CP1->SetEnabled(true);
    CP1->SetIsoLow(-10);
    CP1->SetIsoHigh(10);
    CP1->SetIsoDist(0.5);
    // AttachedColorScale (ColScl) is stored here; it is resolved once ColScl exists.
    CP1->SetMarginLeft(40);
    CP1->SetMarginRight(16);
    CP1->SetMarginTop(25);
    CP1->SetMarginBottom(28);
    CP1->SetMouseAction(maPan);
    CP1->SetMouseCursorFixed(true);
    CP1->SetNumPivotsX(12);
    CP1->SetNumPivotsY(8);
    CP1->SetPanGridDx(1);
    CP1->SetPanGridDy(1);
    CP1->SetPivotResolution(60);

    TScalePropsHoriz* x = CP1->ScaleX();
    x->SetRangeLow(-5.2);
    x->SetRangeHigh(20);
    x->SetMinRange(1e-10);
    x->SetLogarithmic(false);
    x->SetLabelType(ftNum);
    x->SetDecPlaces(-2);
    x->SetMinTicks(3);
    x->SetShortTicks(true);
    x->SetScalePos(0);
    x->SetVisible(true);
    x->SetScaleLocation(slBottom);
    x->SetCaptionPosX(0);
    x->SetCaptionPosY(22);
    x->SetCaptionAlignment(taCenter);
    x->SetCaptionAnchor(uaSclCenter);
    x->SetColorScale(clBlack);
    ApplyScaleFont(x->Font());
    ApplyDateFormat(x->DateFormat());

    TScalePropsVert* y = CP1->ScaleY();
    y->SetRangeLow(-5.2);
    y->SetRangeHigh(5.2);
    y->SetMinRange(1e-10);
    y->SetLogarithmic(false);
    y->SetLabelType(ftNum);
    y->SetDecPlaces(-2);
    y->SetMinTicks(3);
    y->SetShortTicks(true);
    y->SetScalePos(0);
    y->SetVisible(true);
    y->SetScaleLocation(slLeft);
    y->SetCaptionPosX(0);
    y->SetCaptionPosY(-16);
    y->SetCaptionAlignment(taLeftJustify);
    y->SetCaptionAnchor(uaSclTopLft);
    y->SetColorScale(clBlack);
    ApplyScaleFont(y->Font());
    ApplyDateFormat(y->DateFormat());

    CP1->SetWindColor(clMoneyGreen);
    CP1->SetPlotMode(cpmColorSurface);
    CP1->SetShadowWidth(1);
    CP1->SetShadowStyle(ssBox);
    CP1->SetShadowColor(clBtnFace);
    CP1->SetShadowBakColor(clBtnFace);
    CP1->SetOnEstimateZColumn(
        [this](TObject* sender, double x, int pivx, const double* ys, int rows, double* z,
               std::uint8_t* mask) { CP1EstimateZColumn(sender, x, pivx, ys, rows, z, mask); });
    CP1->SetOnProgress(
        [this](TObject* sender, int percentDone) { CP1Progress(sender, percentDone); });
    // Beyond the stored description: the wheel zooms, and the plot takes the focus (by
    // a click or Tab) for its keyboard navigation.
    CP1->SetWheelZoomFactor(kWheelZoomFactor);
    CP1->SetTabStop(true);
    CP1->SetOnKeyDown([this](TObject* sender, TKeyCode& key, TShiftState shift) {
        CP1KeyDown(sender, key, shift);
    });
}

// --- the plot's context menu -----------------------------------------------------------

void TForm1::CreatePlotMenu() {
    PlotMenu = new TPopupMenu(this);
    PlotMenu->SetName("PlotMenu");
    // The items, in the order shown; new features add theirs here.
    AddPlotMenuItem("Save Picture As\u2026", &TForm1::SavePictureAs);
    AddPlotMenuItem("Copy Picture", &TForm1::CopyPicture);
    AddPlotMenuItem("-", nullptr);
    AddPlotMenuItem("Export as SVG\u2026", &TForm1::ExportAsSvg);
    AddPlotMenuItem("Export as PDF\u2026", &TForm1::ExportAsPdf);
    AddPlotMenuItem("-", nullptr);
    ContourLinesItem = AddPlotMenuItem("Contour Lines", &TForm1::ToggleContourLines);
    CP1->SetPopupMenu(PlotMenu);
}

TMenuItem* TForm1::AddPlotMenuItem(const std::string& caption, void (TForm1::*handler)()) {
    if (caption == "-") return PlotMenu->AddSeparator();
    return PlotMenu->Add(caption, [this, handler](TObject*) { (this->*handler)(); });
}

QImage TForm1::PlotPicture() {
    TBitmap* surface = CP1->Surface();
    if (surface->Empty()) return {};
    // The surface's rows are blue, green, red, 0: RGB32 as it is, copied out.
    return QImage(reinterpret_cast<const uchar*>(surface->ScanLine(0)), surface->Width(),
                  surface->Height(), surface->Width() * 4, QImage::Format_RGB32)
        .copy();
}

void TForm1::SavePlotPicture(const std::string& path) {
    const std::optional<std::string> format = PictureFormatOf(path);
    if (!format)
        throw Exception("Cannot save the picture as '" + path + "': the name must end in " +
                        PictureExtensions());
    const QImage picture = PlotPicture();
    if (picture.isNull() || !picture.save(QString::fromStdString(path), format->c_str()))
        throw Exception("Cannot write the picture to '" + path + "'");
}

std::string TForm1::AskSavePath(const QString& title, const QString& filter,
                                const std::string& extension) {
    const std::string path =
        picturePathQuestion_
            ? picturePathQuestion_()
            : QFileDialog::getSaveFileName(
                  Window(), title, QString::fromStdString("contour-plot" + extension), filter)
                  .toStdString();
    if (path.empty() || !QFileInfo(QString::fromStdString(path)).suffix().isEmpty()) return path;
    return path + extension;
}

void TForm1::SavePictureAs() {
    const std::string path = AskSavePath(QStringLiteral("Save Picture As"),
                                         QStringLiteral("PNG pictures (*.png)"), ".png");
    if (!path.empty()) SavePlotPicture(path);
}

void TForm1::CopyPicture() {
    const QImage picture = PlotPicture();
    if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture);
}

void TForm1::ExportAsSvg() {
    ExportPlotAs(vfSvg);
}

void TForm1::ExportAsPdf() {
    ExportPlotAs(vfPdf);
}

void TForm1::ExportPlotAs(TVectorFormat format) {
    const bool svg = format == vfSvg;
    const std::string path =
        AskSavePath(svg ? QStringLiteral("Export as SVG") : QStringLiteral("Export as PDF"),
                    svg ? QStringLiteral("SVG files (*.svg)") : QStringLiteral("PDF files (*.pdf)"),
                    svg ? ".svg" : ".pdf");
    if (path.empty()) return;
    // The item names the format; a file of another extension still gets it.
    ExportVector(*CP1, path, format);
}

// Panel3 takes the top, Panel4 the bottom, and the legend fills what is left between them. The
// stored heights agree with this: 64 + 256 + 64 = 384, which with one pixel above and below makes
// the 386 of Panel2.
void TForm1::CreatePanel2() {
    Panel2 = Loading(new TPanel(this));
    Panel2->SetName("Panel2");
    Panel2->SetParent(this);
    Panel2->SetBounds(582, 169, 150, 386);
    Panel2->SetAlign(alRight);

    Panel3 = Loading(new TPanel(this));
    Panel3->SetName("Panel3");
    Panel3->SetParent(Panel2);
    Panel3->SetBounds(1, 1, 148, 64);
    Panel3->SetAlign(alTop);
    Panel3->SetBevelOuter(bvNone);

    NLabHighCol = CreateNumLab(Panel3, "NLabHighCol", 8, 8, 137, 25, "Iso High", 80, 10);
    SBarIsoHigh = new TQtScrollBar(host_, Panel3, "SBarIsoHigh");
    SBarIsoHigh->SetBounds(8, 36, 132, 20);
    // In tenths, unlike the distance bar: position 100 is an iso value of 10, as the label above
    // shows, and the ends are -20 and 20.
    SBarIsoHigh->SetParams(100, -200, 200);
    SBarIsoHigh->SetPageSize(0);
    SBarIsoHigh->SetOnChange([this](TObject* sender) { SBarIsoHighChange(sender); });

    ColScl = Loading(new TColorScale(this));
    ColScl->SetName("ColScl");
    ColScl->SetParent(Panel2);
    ColScl->SetBounds(1, 65, 148, 256);
    ColScl->SetAlign(alClient);
    ColScl->SetCaptionColor(clBlack);
    ColScl->SetCaptionStyle(TFontStyles{fsBold});
    ColScl->SetColorSclBkgd(clSilver);
    ColScl->SetColorOfScale(clBlack);
    ColScl->SetColorScheme(csBWG);
    TCrossHair* cross = ColScl->CrossHair();
    cross->SetColor(clRed);
    cross->SetLayer(0);
    cross->SetMode(chBoth);
    cross->SetLineType(psDot);
    cross->SetLineWid(1);
    ColScl->SetFrameStyle(fsNone);
    ColScl->SetScaleRangeLow(-10);
    ColScl->SetScaleRangeHigh(10);
    ColScl->SetColorLow(-10);
    ColScl->SetColorHigh(10);
    ColScl->SetExtendColors(true);
    ColScl->SetFramedColorScale(true);
    // The margins and the horizontal orientation set here last until the window is shown; FormShow
    // then replaces all five values.
    ColScl->SetMarginTop(220);
    ColScl->SetMarginBottom(32);
    ColScl->SetMarginLeft(8);
    ColScl->SetMarginRight(8);
    ColScl->SetMouseAction(maNone);
    ColScl->SetOrientation(csoHorizontal);

    Panel4 = Loading(new TPanel(this));
    Panel4->SetName("Panel4");
    Panel4->SetParent(Panel2);
    Panel4->SetBounds(1, 321, 148, 64);
    Panel4->SetAlign(alBottom);
    Panel4->SetBevelOuter(bvNone);

    NLabLowCol = CreateNumLab(Panel4, "NLabLowCol", 8, 8, 137, 25, "Iso Low", 80, -10);
    SBarIsoStart = new TQtScrollBar(host_, Panel4, "SBarIsoStart");
    SBarIsoStart->SetBounds(8, 36, 132, 20);
    SBarIsoStart->SetParams(-100, -200, 200);
    SBarIsoStart->SetPageSize(0);
    SBarIsoStart->SetOnChange([this](TObject* sender) { SBarIsoStartChange(sender); });
}

void TForm1::ApplyNumLabDefaults(TNumLab* label) {
    label->SetDisplayType(dtFixP);
    label->SetPrecision(2);
    label->SetLabelWidth(50);
    label->SetAlignment(taCenter);
    label->SetLeftTextAlignment(taRightJustify);
    label->SetRightTextAlignment(taLeftJustify);
    label->SetFrameStyle(fsLowered);
    label->SetColorScheme(csBWG);
    label->SetColorLabBakG(clBtnFace);
    label->SetColorOutBakG(clBtnFace);
    label->SetColorLabText(clBlack);
    label->SetColorOutText(clBlack);
    label->SetComma(false);
    label->SetForcePlusSign(false);
    label->SetEmpty(false);
    label->SetTransparent(false);
    label->SetDTFormat("mmm-dd, yyyy");
    label->SetOverflowIndicator("*********");
    label->SetStateText("undefined");
}

// The form owns the label, while parent is the panel it appears in. Since it goes through Loading,
// call this only during construction, where its loading state is ended again.
TNumLab* TForm1::CreateNumLab(TWinControl* parent, const std::string& name, int left, int top,
                              int width, int height, const std::string& leftText, int leftSpace,
                              double value) {
    TNumLab* label = Loading(new TNumLab(this));
    label->SetName(name);
    label->SetParent(parent);
    label->SetBounds(left, top, width, height);
    label->SetLeftText(leftText);
    label->SetLeftSpace(leftSpace);
    label->SetValue(value);
    ApplyNumLabDefaults(label);
    return label;
}

QWidget* TForm1::Window() const {
    // The method is const but the host is given a non-const pointer, hence the cast.
    return host_->Widget(const_cast<TForm1*>(this));
}

// Each round handles the waiting events first, since they may ask for repaints, and then runs
// those repaints, which may in turn cause new events. A round without repaints ends the loop. The
// limit of 100 keeps a control that asks for a repaint every time from blocking the program, and
// the last call handles what the final round left behind.
void TForm1::Settle() {
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (host_->RunPendingRepaints() == 0) break;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TForm1::ShowPainted() {
    Show();
    Settle();
}

// --- replaying user actions ----------------------------------------------------------

TQtRadioGroup* TForm1::RadioGroup(const std::string& name) const {
    // Only groups in this list can be reached by --select, so a new one needs an entry here as
    // well as a member.
    for (TQtRadioGroup* group : {RGMouseAction, RadioGroup1, RGPivotNum, RGColorMap, RGFunction})
        if (group->Name() == name) return group;
    return nullptr;
}

TQtScrollBar* TForm1::ScrollBar(const std::string& name) const {
    // Hidden bars are found too: SBarIsoDist can be scrolled while the plot type keeps it out of
    // sight.
    for (TQtScrollBar* bar : {SBarIsoDist, SBarIsoHigh, SBarIsoStart})
        if (bar->Name() == name) return bar;
    return nullptr;
}

TQtSpeedButton* TForm1::Button(const std::string& name) const {
    return SpeedButton1->Name() == name ? SpeedButton1 : nullptr;
}

void TForm1::DragOnPlot(int x0, int y0, int x1, int y1, int steps) {
    QWidget* plot = host_->Widget(CP1);
    if (plot == nullptr) return;
    const auto send = [&](QEvent::Type type, int x, int y, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        const QPointF local(x, y);
        QMouseEvent event(type, local, plot->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(plot, &event);
        Settle();
    };
    // A drag ends only at a move without the button, and its first move with the
    // button anchors it: both come at the start, so each drag is one of its own and
    // covers the whole distance.
    send(QEvent::MouseMove, x0, y0, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, x0, y0, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, x0, y0, Qt::NoButton, Qt::LeftButton);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps,
             Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, x1, y1, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, x1, y1, Qt::NoButton, Qt::NoButton);
}

void TForm1::Replay(const TDemoAction& action) {
    switch (action.kind) {
    case TDemoAction::akSelect: {
        TQtRadioGroup* group = RadioGroup(action.target);
        if (group == nullptr) throw EDemoUsage("--select: no radio group '" + action.target + "'");
        int index = group->IndexOfItem(action.item);
        if (index < 0) {
            const std::string& item = action.item;
            const bool number =
                !item.empty() && item.find_first_not_of("0123456789") == std::string::npos;
            index = number && item.size() < 4 ? std::stoi(item) : -1;
        }
        if (index < 0 || index >= group->ItemCount())
            throw EDemoUsage("--select: " + action.target + " has no item '" + action.item + "'");
        group->Button(index)->click();
        break;
    }
    case TDemoAction::akScroll: {
        TQtScrollBar* bar = ScrollBar(action.target);
        if (bar == nullptr) throw EDemoUsage("--scroll: no scroll bar '" + action.target + "'");
        bar->SetPosition(action.values[0]);
        break;
    }
    case TDemoAction::akClick: {
        TQtSpeedButton* button = Button(action.target);
        if (button == nullptr) throw EDemoUsage("--click: no button '" + action.target + "'");
        button->click();
        break;
    }
    case TDemoAction::akDrag:
        DragOnPlot(action.values[0], action.values[1], action.values[2], action.values[3]);
        break;
    case TDemoAction::akSize: {
        const int width = action.values[0], height = action.values[1];
        SetClientSize(width, height);
        if (ClientWidth() != width || ClientHeight() != height) {
            const std::string notice =
                "--size " + std::to_string(width) + "x" + std::to_string(height) +
                " is below the window's smallest client size; the window is " +
                std::to_string(ClientWidth()) + "x" + std::to_string(ClientHeight());
            if (onNotice_)
                onNotice_(notice);
            else
                std::fprintf(stderr, "contourplot-demo: %s\n", notice.c_str());
        }
        break;
    }
    case TDemoAction::akContourLines:
        ToggleContourLines();
        break;
    }
    Settle();
}

// --- handlers --------------------------------------------------------------------------

void TForm1::CP1KeyDown(TObject*, TKeyCode& key, TShiftState) {
    const TScalePropsHoriz* x = CP1->ScaleX();
    const TScalePropsVert* y = CP1->ScaleY();
    const long double dx = (static_cast<long double>(x->RangeHigh()) - x->RangeLow()) / 10;
    const long double dy = (static_cast<long double>(y->RangeHigh()) - y->RangeLow()) / 10;
    const auto pan = [&](long double byX, long double byY) {
        CP1->SetRange(x->RangeLow() + byX, y->RangeLow() + byY, x->RangeHigh() + byX,
                      y->RangeHigh() + byY);
    };
    // The middle of the data area, in the plot's pixels.
    const int middleX = (CP1->MarginLeft() + CP1->Width() - CP1->MarginRight()) / 2;
    const int middleY = (CP1->MarginTop() + CP1->Height() - CP1->MarginBottom()) / 2;
    switch (key) {
    case VK_LEFT:
        pan(-dx, 0);
        break;
    case VK_RIGHT:
        pan(dx, 0);
        break;
    case VK_UP:
        pan(0, dy);
        break;
    case VK_DOWN:
        pan(0, -dy);
        break;
    case VK_ADD:
    case VK_OEM_PLUS:
        CP1->ZoomAbout(middleX, middleY, kWheelZoomFactor);
        break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        CP1->ZoomAbout(middleX, middleY, 1 / kWheelZoomFactor);
        break;
    case VK_HOME:
        SpeedButton1Click(CP1);
        break;
    default:
        return;
    }
    key = 0;
}

void TForm1::ToggleContourLines() {
    CP1->SetShowContourLines(!CP1->ShowContourLines());
    ContourLinesItem->SetChecked(CP1->ShowContourLines());
}

void TForm1::FormShow(TObject*) {
    // Turns the legend upright and replaces the horizontal margins. At the stored width of 148 the
    // side margins of 16 and 105 leave 27 pixels between them.
    ColScl->SetOrientation(csoVertical);
    ColScl->SetMarginBottom(16);
    ColScl->SetMarginTop(16);
    ColScl->SetMarginRight(105);
    ColScl->SetMarginLeft(16);
}

void TForm1::CP1EstimateZColumn(TObject*, double x, int, const double* ys, int rows, double* z,
                                std::uint8_t*) {
    EvaluatePlotFunctionColumn(RGFunction->ItemIndex(), x, ys, rows, z);
}

void TForm1::CP1Progress(TObject*, int percentDone) {
    PBar1->SetValue(static_cast<double>(percentDone));
}

void TForm1::RGFunctionClick(TObject*) {
    // The selection is kept in the radio group and not in a property of the plot, so the plot has
    // to be told to ask for its z values again.
    CP1->Recalculate();
}

void TForm1::RGPivotNumClick(TObject*) {
    static constexpr int kResolutions[] = {10, 20, 50, 100, 200, 500, 1000, 2000};
    const int item = RGPivotNum->ItemIndex();
    // Item 3 gives 100; with no item selected the index is outside the table and 10 is used.
    CP1->SetPivotResolution(item >= 0 && item < 8 ? kResolutions[item] : 10);
}

void TForm1::RadioGroup1Click(TObject*) {
    const int item = RadioGroup1->ItemIndex();
    // An index outside the enumeration leaves the mode alone. The switch below then goes by the
    // mode the plot reports, so the visible controls match the plot and not merely the click.
    if (item >= cpmDots && item <= cpmColorSurfNoIpTransp)
        CP1->SetPlotMode(static_cast<TContourPlotMode>(item));
    switch (CP1->PlotMode()) {
    case cpmDots:
        SBarIsoDist->SetVisible(true);
        NLabIsoDist->SetVisible(true);
        ColScl->SetVisible(true);
        break;
    // Monochrome dots are the one case that hides the colour legend; the iso distance controls
    // stay, as for coloured dots.
    case cpmMonoDots:
        SBarIsoDist->SetVisible(true);
        NLabIsoDist->SetVisible(true);
        ColScl->SetVisible(false);
        break;
    case cpmColorSurface:
        SBarIsoDist->SetVisible(false);
        NLabIsoDist->SetVisible(false);
        ColScl->SetVisible(true);
        break;
    default:
        break;
    }
}

void TForm1::RGColorMapClick(TObject*) {
    static constexpr TColor kGray[] = {clBlack, clWhite};
    TColorArray* colors = CP1->ColorArray();
    // Rainbow and Spectrum use the same colour table and differ only in the first argument, 10
    // against 0. Gray is built from just two entries, black and white.
    switch (RGColorMap->ItemIndex()) {
    case 0:
        colors->BuildColorMap(10, kGray);
        break;
    case 1:
        colors->BuildColorMap(10, ColorMapGeo1);
        break;
    case 2:
        colors->BuildColorMap(10, ColorMapGeo2);
        break;
    case 3:
        colors->BuildColorMap(10, ColorMapRainbow);
        break;
    case 4:
        colors->BuildColorMap(0, ColorMapRainbow);
        break;
    default:
        break;
    }
}

void TForm1::RGMouseActionClick(TObject*) {
    // Switched off first for every choice, so leaving Drag Crosshair removes the crosshair; only
    // case 3 turns it on again.
    CP1->CrossHair()->SetMode(chOff);
    switch (RGMouseAction->ItemIndex()) {
    case 0:
        CP1->SetMouseAction(maPan);
        break;
    case 1:
        CP1->SetMouseAction(maZoomWindPos);
        break;
    case 2:
        CP1->SetMouseAction(maZoomDrag);
        break;
    case 3:
        CP1->CrossHair()->SetMode(chBoth);
        CP1->SetMouseAction(maDragCrossH);
        break;
    default:
        break;
    }
}

void TForm1::SBarIsoStartChange(TObject*) {
    // Tenths to iso value: position -100 becomes -10. The divisor is a double, so that 55 gives
    // 5.5 and not 5.
    CP1->SetIsoLow(SBarIsoStart->Position() / 10.0);
    NLabLowCol->SetValue(CP1->IsoLow());
}

void TForm1::SBarIsoHighChange(TObject*) {
    CP1->SetIsoHigh(SBarIsoHigh->Position() / 10.0);
    NLabHighCol->SetValue(CP1->IsoHigh());
}

void TForm1::SBarIsoDistChange(TObject*) {
    // Hundredths here, not tenths as for the other two bars: 50 becomes 0.5.
    CP1->SetIsoDist(SBarIsoDist->Position() / 100.0);
    NLabIsoDist->SetValue(CP1->IsoDist());
}

void TForm1::SpeedButton1Click(TObject*) {
    // Sets both axes to -5 to 5, an equal span of 10 each, whereas the stored x range of -5.2 to
    // 20 is wider than that of y.
    CP1->SetRange(-5, -5, 5, 5);
}

} // namespace demo
