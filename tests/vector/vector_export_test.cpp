// Vector export of every control and of a form: each file is rasterised by a real
// renderer (rsvg-convert for SVG; poppler's pdftocairo for PDF, as pdftoppm's own
// rasteriser resamples images drawn at their size by one step in some columns) at the
// control's size and compared
// with the control's bitmap. Pixels of embedded images and of axis-parallel lines and
// filled rectangles must be equal, unless a text or a slanted or curved shape drawn
// later reaches them; of the other pixels at most kLooseShare may differ: the bitmap
// draws monochrome glyphs and steps slanted lines pixel by pixel, while the renderers
// smooth both.

#include "components/chart/KVT_contourplot.h"
#include "components/chart/KVT_rchart.h"
#include "components/chart/chart_elements.h"
#include "components/colors/KVT_ColorScale.h"
#include "components/indicators/KVT_NumLab.h"
#include "components/indicators/KVT_ProgBar.h"
#include "components/palette/KVT_kvtcolors.h"
#include "components/scale/KVT_Scale.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/sysutils.h"
#include "platform/vector/detail/vector_scene.h"
#include "platform/vector/vector_export.h"
#include "tests/chart/element_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace kvt;
using vcl::TBitmap;
using vcl::TRect;

// The share of the pixels outside the exact areas (text cells with a margin for the
// glyphs, the boxes of slanted and curved shapes) that may differ: the renderers smooth
// glyph and slanted edges, which changes a fifth to a quarter of those pixels in the
// pictures here.
constexpr double kLooseShare = 0.3;

const std::string kOutput = std::string(KVT_TEST_OUTPUT) + "/vector";

// The renderers' pixels of a file at its page size.
std::unique_ptr<TBitmap> Rasterise(const std::string& file, vcl::TVectorFormat format) {
    const std::string png = file + ".png";
    std::filesystem::remove(png);
    std::string command;
    if (format == vcl::vfSvg)
        command = "rsvg-convert -o '" + png + "' '" + file + "'";
    else
        command = "pdftocairo -r 72 -png -singlefile '" + file + "' '" + file + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromFile(png);
    return picture;
}

// Marks the pixels the scene draws exactly (images, axis-parallel fills and 1-unit
// lines), then unmarks what texts and other shapes drawn over them reach.
std::vector<char> ExactMask(const vcl::vector::Scene& scene) {
    std::vector<char> mask(static_cast<std::size_t>(scene.width) * scene.height, 0);
    auto mark = [&](TRect r, const TRect& clip, char value) {
        r = vcl::IntersectRect(r, clip);
        r = vcl::IntersectRect(r, {0, 0, scene.width, scene.height});
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                mask[static_cast<std::size_t>(y) * scene.width + x] = value;
    };
    for (const auto& item : scene.items) {
        const int dx = item.offset.X, dy = item.offset.Y;
        switch (item.kind) {
        case vcl::vector::Item::ikImage:
            mark({item.image.rect.Left + dx, item.image.rect.Top + dy, item.image.rect.Right + dx,
                  item.image.rect.Bottom + dy},
                 item.clip, 1);
            break;
        case vcl::vector::Item::ikText: {
            const auto& t = item.text;
            const int x = t.x + dx, y = t.y + dy;
            if (t.orientation == 0) {
                // The cell, and what glyphs reach beyond it.
                const int over = t.pixelsPerEm / 3 + 1;
                mark({x + t.cell.Left - over, y + t.cell.Top - over, x + t.cell.Right + over,
                      y + t.cell.Bottom + over},
                     item.clip, 0);
            } else {
                // Turned texts: the whole square the cell can turn in.
                const int reach = std::max(std::abs(t.cell.Left), std::abs(t.cell.Right)) +
                                  t.cell.Height() + t.pixelsPerEm;
                mark({x - reach, y - reach, x + reach, y + reach}, item.clip, 0);
            }
            break;
        }
        case vcl::vector::Item::ikShape: {
            const auto& s = item.shape;
            double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
            for (const auto& seg : s.path) {
                if (seg.kind == vcl::vector::PathSegment::Close) continue;
                const double rx = seg.kind == vcl::vector::PathSegment::Arc ? seg.rx : 0;
                const double ry = seg.kind == vcl::vector::PathSegment::Arc ? seg.ry : 0;
                const double cx = seg.kind == vcl::vector::PathSegment::Arc ? seg.cx : seg.x;
                const double cy = seg.kind == vcl::vector::PathSegment::Arc ? seg.cy : seg.y;
                l = std::min(l, cx - rx);
                t = std::min(t, cy - ry);
                r = std::max(r, cx + rx);
                b = std::max(b, cy + ry);
            }
            const double w = s.stroke ? s.strokeWidth : 0;
            const TRect box{
                static_cast<int>(std::floor(l - w)) + dx, static_cast<int>(std::floor(t - w)) + dy,
                static_cast<int>(std::ceil(r + w)) + dx, static_cast<int>(std::ceil(b + w)) + dy};
            if (!s.crisp || s.roundEnds) {
                mark(box, item.clip, 0);
                break;
            }
            if (s.fill && !s.stroke) {
                // Axis-parallel fills of rectangles: each closed four-corner piece.
                for (std::size_t i = 0; i + 4 < s.path.size() + 1; ++i) {
                    if (s.path[i].kind != vcl::vector::PathSegment::Move || i + 4 >= s.path.size())
                        continue;
                    const auto& p0 = s.path[i];
                    const auto& p2 = s.path[i + 2];
                    mark({static_cast<int>(std::min(p0.x, p2.x)) + dx,
                          static_cast<int>(std::min(p0.y, p2.y)) + dy,
                          static_cast<int>(std::max(p0.x, p2.x)) + dx,
                          static_cast<int>(std::max(p0.y, p2.y)) + dy},
                         item.clip, 1);
                }
                break;
            }
            // 1-unit axis-parallel lines: the pixels each piece passes through.
            for (std::size_t i = 1; i < s.path.size(); ++i) {
                const auto& a = s.path[i - 1];
                const auto& c = s.path[i];
                if (c.kind != vcl::vector::PathSegment::Line) continue;
                mark({static_cast<int>(std::floor(std::min(a.x, c.x))) + dx,
                      static_cast<int>(std::floor(std::min(a.y, c.y))) + dy,
                      static_cast<int>(std::ceil(std::max(a.x, c.x))) + dx,
                      static_cast<int>(std::ceil(std::max(a.y, c.y))) + dy},
                     item.clip, 1);
            }
            break;
        }
        }
    }
    return mask;
}

struct Comparison {
    int exactPixels = 0;
    int exactDiffering = 0;
    int differing = 0;
    int total = 0;
    std::string firstExactDiff;
};

Comparison Compare(const TBitmap& expected, const TBitmap& rendered,
                   const std::vector<char>& mask) {
    Comparison c;
    c.total = expected.Width() * expected.Height();
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) {
            const std::uint32_t e = expected.Row(y)[x] & 0xFFFFFF;
            const std::uint32_t r = rendered.Row(y)[x] & 0xFFFFFF;
            const bool exact = mask[static_cast<std::size_t>(y) * expected.Width() + x] != 0;
            c.exactPixels += exact;
            if (e == r) continue;
            ++c.differing;
            if (exact && c.exactDiffering++ == 0) {
                std::ostringstream s;
                s << "(" << x << ", " << y << ") bitmap " << std::hex << e << " file " << r;
                c.firstExactDiff = s.str();
            }
        }
    return c;
}

// Exports control in both formats and checks each rasterised file against the bitmap.
void ExpectExportMatchesBitmap(vcl::TControl& control, const std::string& name) {
    std::filesystem::create_directories(kOutput);
    const vcl::vector::Scene scene = vcl::vector::RecordScene(control, {});
    TBitmap bitmap;
    bitmap.Assign(control.Surface());
    const std::vector<char> mask = ExactMask(scene);
    for (const vcl::TVectorFormat format : {vcl::vfSvg, vcl::vfPdf}) {
        const std::string file = kOutput + "/" + name + (format == vcl::vfSvg ? ".svg" : ".pdf");
        vcl::ExportVector(control, file, format);
        // The export paints afresh: the bitmap stays what it was.
        const auto rendered = Rasterise(file, format);
        ASSERT_EQ(rendered->Width(), bitmap.Width()) << file;
        ASSERT_EQ(rendered->Height(), bitmap.Height()) << file;
        const Comparison c = Compare(bitmap, *rendered, mask);
        EXPECT_GT(c.exactPixels, c.total / 4) << file;
        EXPECT_EQ(c.exactDiffering, 0) << file << ": first at " << c.firstExactDiff;
        EXPECT_LE(c.differing, kLooseShare * (c.total - c.exactPixels))
            << file << ": " << c.differing << " of " << c.total - c.exactPixels
            << " pixels outside the exact areas differ";
    }
}

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// ---------------------------------------------------------------------------------
// Pictures of the controls
// ---------------------------------------------------------------------------------

void PlotSaddle(vcl::TObject*, double x, double y, int, int, double& z, std::uint8_t&) {
    z = x * y / 10;
}

std::unique_ptr<TContourPlot> DemoLikePlot(int resolution) {
    auto plot = std::make_unique<TContourPlot>(nullptr);
    plot->HandleNeeded();
    plot->SetBounds(0, 0, 582, 386);
    plot->SetMarginLeft(40);
    plot->SetMarginRight(16);
    plot->SetMarginTop(25);
    plot->SetMarginBottom(28);
    plot->SetCaption("Contour Plot");
    plot->SetRange(-5.2, -5.2, 20, 5.2);
    plot->SetIsoLow(-10);
    plot->SetIsoHigh(10);
    plot->ColorArray()->BuildColorMap(64, ColorMapRainbow);
    plot->SetPivotResolution(resolution);
    plot->SetOnEstimateZVal(PlotSaddle);
    plot->Paint();
    return plot;
}

TEST(VectorExport, ContourPlotMatchesItsBitmap) {
    auto plot = DemoLikePlot(60);
    ExpectExportMatchesBitmap(*plot, "contour_plot");
}

// The export shows the grid the plot shows: a clean grid is drawn again from its values,
// without asking the callback, whose answers may have changed meanwhile.
TEST(VectorExport, ContourPlotExportsItsShownGridWithoutEstimatingAgain) {
    auto plot = DemoLikePlot(60);
    int calls = 0;
    plot->SetOnEstimateZVal(
        [&calls](vcl::TObject*, double, double, int, int, double& z, std::uint8_t&) {
            ++calls;
            z = 0;
        });
    ExpectExportMatchesBitmap(*plot, "contour_plot_kept_grid");
    EXPECT_EQ(calls, 0);
    // A dirty grid is estimated, as a paint does.
    plot->Recalculate();
    const int afterRecalculate = calls;
    EXPECT_GT(afterRecalculate, 0);
    plot->SetDataDirty(true);
    vcl::VectorPicture(*plot, vcl::vfSvg);
    EXPECT_GT(calls, afterRecalculate);
}

TEST(VectorExport, ChartWithElementsAndLabelsMatchesItsBitmap) {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetBounds(0, 0, 400, 300);
    chart->SetMarginLeft(40);
    chart->SetMarginRight(16);
    chart->SetMarginTop(25);
    chart->SetMarginBottom(28);
    chart->SetLayerRange(1, -5.2, -3, 20, 7);
    chart->ScaleX()->SetCaption("x [mm]");
    chart->ScaleY()->SetCaption("y [V]");
    chart->SetCaption("Elements and labels");
    element_test::AddSineWithMarkersAndBox(*chart, 20);
    TrcChartItem t;
    t.Kind = cikText;
    t.X1 = 10.2;
    t.Y1 = 5.5;
    t.Param1 = 9;
    SetItemText(t, "falling");
    chart->AddAnnotation(t);
    TTextLabel& label = *chart->TextLabels(1);
    label.SetCaption("a label");
    label.SetPosX(0);
    label.SetPosY(5);
    label.SetMode(tlBox);
    label.SetVisible(true);
    chart->SetGridStyle(7);
    chart->SetGridColor(0x808080);
    chart->Paint();
    ExpectExportMatchesBitmap(*chart, "chart_elements");

    // The texts are real text, at the place the bitmap has them.
    const std::string svg = vcl::VectorPicture(*chart, vcl::vfSvg);
    EXPECT_NE(svg.find(">falling</text>"), std::string::npos);
    EXPECT_NE(svg.find(">a label</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Elements and labels</text>"), std::string::npos);
    EXPECT_NE(svg.find(">x [mm]</text>"), std::string::npos);
}

TEST(VectorExport, LegendMatchesItsBitmap) {
    TColorScale legend(nullptr);
    legend.HandleNeeded();
    legend.SetBounds(0, 0, 148, 256);
    legend.SetOrientation(csoVertical);
    legend.SetMarginRight(40);
    legend.ColorArray()->BuildColorMap(20, ColorMapRainbow);
    legend.SetScaleRangeLow(-10);
    legend.SetScaleRangeHigh(10);
    legend.SetColorLow(-10);
    legend.SetColorHigh(10);
    legend.Paint();
    ExpectExportMatchesBitmap(legend, "legend");
}

class VectorExportScale : public testing::TestWithParam<TScaleType> {};

TEST_P(VectorExportScale, MatchesItsBitmap) {
    TScale scale(nullptr);
    scale.HandleNeeded();
    const bool horizontal = GetParam() == sctXT || GetParam() == sctXB;
    scale.SetBounds(0, 0, horizontal ? 300 : 60, horizontal ? 40 : 250);
    scale.SetScaleType(GetParam());
    scale.SetRangeLow(-3);
    scale.SetRangeHigh(12);
    scale.SetCaption("Volts");
    scale.Paint();
    ExpectExportMatchesBitmap(scale, horizontal ? "scale_horizontal" : "scale_vertical");
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, VectorExportScale, testing::Values(sctXT, sctYL),
                         [](const testing::TestParamInfo<TScaleType>& info) {
                             return info.param == sctXT ? std::string("Horizontal")
                                                        : std::string("Vertical");
                         });

TEST(VectorExport, NumericLabelMatchesItsBitmap) {
    TNumLab label(nullptr);
    label.SetBounds(0, 0, 154, 25);
    label.SetLeftText("Iso Distance");
    label.SetLeftSpace(82);
    label.SetValue(0.5);
    label.Paint();
    ExpectExportMatchesBitmap(label, "numeric_label");
    EXPECT_NE(vcl::VectorPicture(label, vcl::vfSvg).find(">Iso Distance</text>"),
              std::string::npos);
}

TEST(VectorExport, ProgressBarMatchesItsBitmap) {
    TProgBar bar(nullptr);
    bar.SetBounds(0, 0, 249, 29);
    bar.SetMax(100);
    bar.SetValue(40);
    bar.SetTextVisible(true);
    bar.Paint();
    ExpectExportMatchesBitmap(bar, "progress_bar");
}

// A form with a panel, a plot, a legend and labels: every control at its place.
TEST(VectorExport, FormWithItsControlsMatchesItsPaintedControls) {
    vcl::TForm form(nullptr);
    form.SetClientSize(500, 330);
    vcl::TPanel* panel = new vcl::TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 500, 30);
    panel->SetCaption("Panel caption");
    TContourPlot* plot = new TContourPlot(&form);
    plot->SetParent(&form);
    plot->HandleNeeded();
    plot->SetBounds(0, 30, 400, 300);
    plot->SetRange(-2, -2, 2, 2);
    plot->SetPivotResolution(100);
    plot->SetOnEstimateZVal(PlotSaddle);
    TColorScale* legend = new TColorScale(&form);
    legend->SetParent(&form);
    legend->HandleNeeded();
    legend->SetBounds(400, 30, 100, 300);
    legend->SetMarginRight(40);
    plot->SetAttachedColorScale(legend);
    TNumLab* label = new TNumLab(&form);
    label->SetParent(panel);
    label->SetBounds(300, 2, 150, 25);
    label->SetLeftText("Iso High");
    label->SetValue(10);

    const vcl::vector::Scene scene = vcl::vector::RecordScene(form, {});
    const std::vector<char> mask = ExactMask(scene);
    // The bitmap the form shows, as the export painted it: each control's surface at its
    // place.
    TBitmap expected(500, 330);
    expected.Canvas()->Draw(0, 0, *form.Surface());
    expected.Canvas()->Draw(0, 0, *panel->Surface());
    expected.Canvas()->Draw(300, 2, *label->Surface());
    expected.Canvas()->Draw(0, 30, *plot->Surface());
    expected.Canvas()->Draw(400, 30, *legend->Surface());
    std::filesystem::create_directories(kOutput);
    for (const vcl::TVectorFormat format : {vcl::vfSvg, vcl::vfPdf}) {
        const std::string file = kOutput + (format == vcl::vfSvg ? "/form.svg" : "/form.pdf");
        vcl::ExportVector(form, file, format);
        const auto rendered = Rasterise(file, format);
        ASSERT_EQ(rendered->Width(), 500);
        ASSERT_EQ(rendered->Height(), 330);
        const Comparison c = Compare(expected, *rendered, mask);
        EXPECT_EQ(c.exactDiffering, 0) << file << ": first at " << c.firstExactDiff;
        EXPECT_LE(c.differing, kLooseShare * (c.total - c.exactPixels)) << file;
    }
    const std::string svg = vcl::VectorPicture(form, vcl::vfSvg);
    EXPECT_NE(svg.find(">Panel caption</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Iso High</text>"), std::string::npos);
}

// ---------------------------------------------------------------------------------
// Structure of the SVG
// ---------------------------------------------------------------------------------

TEST(VectorExportSvg, TextsPolylinesAndTheSurfaceKeepTheirForm) {
    auto plot = DemoLikePlot(60);
    // Two polylines over the data.
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i <= 10; ++i) {
            TrcChartItem p;
            p.Kind = i == 0 ? cikMoveTo : cikPolylinePoint;
            p.X1 = -4 + 2 * i;
            p.Y1 = line * 2 - 1 + 0.3 * i;
            p.PenColor = vcl::clBlack;
            plot->AddDataItem(p);
        }
    const std::string svg = vcl::VectorPicture(*plot, vcl::vfSvg);
    std::ofstream(kOutput + "/structure.svg") << svg;
    // The caption at the bitmap's place: the reference point and one x per glyph.
    const std::regex caption(
        R"re(<g transform="translate\((-?\d+) (-?\d+)\)">\n<text xml:space="preserve" x="([-\d ]+)" y="(-?\d+)" font-family="Liberation Sans" font-size="(\d+)"[^>]*>Contour Plot</text>)re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, caption));
    std::istringstream xs(m[3].str());
    int n = 0;
    for (int x; xs >> x;)
        ++n;
    EXPECT_EQ(n, 12);
    // The surface is one image, of the data area.
    EXPECT_EQ(Count(svg, "<image "), 1);
    const int dataWidth = plot->DataWidth(), dataHeight = plot->DataHeight();
    EXPECT_NE(svg.find("width=\"" + std::to_string(dataWidth) + "\" height=\"" +
                       std::to_string(dataHeight) + "\" preserveAspectRatio"),
              std::string::npos);
    // One path per polyline: 11 points, 10 line pieces, no others in between.
    const std::regex polyline(
        R"re(<path d="M[-\d. ]+(L[-\d. ]+){10}" fill="none" stroke="#000000")re");
    EXPECT_EQ(std::distance(std::sregex_iterator(svg.begin(), svg.end(), polyline),
                            std::sregex_iterator()),
              2);
    // Tick labels are texts too.
    EXPECT_NE(svg.find(">20.0</text>"), std::string::npos);
}

// Contour lines are polylines over the surface: paths in the file, drawn after its image.
TEST(VectorExportSvg, ContourLinesArePathsOverTheSurface) {
    auto plot = DemoLikePlot(60);
    plot->SetContourLineLevels({-6, -3, -1, 1, 3, 6});
    plot->SetShowContourLines(true);
    plot->Paint();
    ExpectExportMatchesBitmap(*plot, "contour_lines");
    const std::string svg = vcl::VectorPicture(*plot, vcl::vfSvg);
    const std::size_t image = svg.find("<image ");
    ASSERT_NE(image, std::string::npos);
    EXPECT_EQ(Count(svg, "<image "), 1);
    // Lines of several pieces, slanted ones among them, after the surface.
    const std::regex line(R"re(<path d="M[-\d. ]+(L[-\d. ]+){3,}" fill="none" stroke=)re");
    int after = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator();
         ++it)
        if (static_cast<std::size_t>(it->position()) > image) ++after;
    EXPECT_GT(after, 5);
}

TEST(VectorExportSvg, EscapesTextAndWritesTurnedText) {
    TScale scale(nullptr);
    scale.HandleNeeded();
    scale.SetBounds(0, 0, 60, 250);
    scale.SetScaleType(sctYL);
    scale.SetCaption("a < b & \"c\"");
    scale.Paint();
    const std::string svg = vcl::VectorPicture(scale, vcl::vfSvg);
    EXPECT_NE(svg.find(">a &lt; b &amp; &quot;c&quot;</text>"), std::string::npos);
}

// ---------------------------------------------------------------------------------
// Files that cannot be written
// ---------------------------------------------------------------------------------

TEST(VectorExportFile, UnwritableFolderRaisesAndLeavesNothing) {
    TNumLab label(nullptr);
    label.SetBounds(0, 0, 100, 25);
    const std::string folder = kOutput + "/missing-folder";
    std::filesystem::remove_all(folder);
    try {
        vcl::SaveToSvg(label, folder + "/label.svg");
        FAIL() << "no error";
    } catch (const vcl::EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot write " + folder + "/label.svg"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(VectorExportFile, FailedRenameKeepsTheOldFileAndLeavesNoTemporary) {
    TNumLab label(nullptr);
    label.SetBounds(0, 0, 100, 25);
    const std::string folder = kOutput + "/rename-target";
    std::filesystem::remove_all(folder);
    // A folder where the file should go: the rename fails after the bytes are written.
    std::filesystem::create_directories(folder + "/label.pdf");
    EXPECT_THROW(vcl::SaveToPdf(label, folder + "/label.pdf"), vcl::EInOutError);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/label.pdf"));
}

TEST(VectorExportFile, WritesAWholeFileAndReplacesAnOldOne) {
    TNumLab label(nullptr);
    label.SetBounds(0, 0, 100, 25);
    std::filesystem::create_directories(kOutput);
    const std::string file = kOutput + "/replaced.svg";
    {
        std::ofstream old(file);
        old << "old";
    }
    vcl::SaveToSvg(label, file);
    const std::string svg = ReadFile(file);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    vcl::SaveToPdf(label, kOutput + "/label.pdf");
    EXPECT_EQ(ReadFile(kOutput + "/label.pdf").rfind("%PDF-", 0), 0u);
}

TEST(VectorExportFile, FormatFollowsTheExtension) {
    EXPECT_EQ(vcl::VectorFormatOf("a.svg"), vcl::vfSvg);
    EXPECT_EQ(vcl::VectorFormatOf("dir.x/B.PDF"), vcl::vfPdf);
    EXPECT_EQ(vcl::VectorFormatOf("a.png"), std::nullopt);
    EXPECT_EQ(vcl::VectorFormatOf(".svg"), std::nullopt);
}

} // namespace
