/*
 * Plays a drawing script line by line on a 32-bit bitmap and writes the final pixels in one of
 * four formats. PlayScript feeds the lines to one Player; RunLine splits a line into tokens and
 * passes them to the canvas, either directly or through a command method. Bitmap, canvas state and
 * current tokens live in the Player, so commands build on earlier ones, and drawing commands need
 * a preceding size. A malformed command throws ScriptError, which PlayScript turns into a result
 * with the line number; the pixels are written only after the whole script has run.
 */
#include "tools/canvas-replay/script_player.h"

#include "platform/graphics.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <vector>

namespace canvas_replay {

namespace {

using namespace vcl;

// A script error: the message without the "script line N: " prefix.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Maps a script word to an enum value or flag, kept as int so that one lookup, Kw(), serves all
// the tables. Callers cast the value back to the type the table was made from.
struct Keyword {
    const char* name;
    int value;
};

constexpr Keyword kPenStyles[] = {{"solid", psSolid},
                                  {"dash", psDash},
                                  {"dot", psDot},
                                  {"dashdot", psDashDot},
                                  {"dashdotdot", psDashDotDot},
                                  {"null", psClear},
                                  {"insideframe", psInsideFrame}};

constexpr Keyword kPenModes[] = {{"copy", pmCopy},
                                 {"xor", pmXor},
                                 {"notxor", pmNotXor},
                                 {"not", pmNot},
                                 {"black", pmBlack},
                                 {"white", pmWhite},
                                 {"nop", pmNop},
                                 {"merge", pmMerge},
                                 {"mask", pmMask},
                                 {"notcopy", pmNotCopy},
                                 {"mergepennot", pmMergePenNot},
                                 {"maskpennot", pmMaskPenNot},
                                 {"mergenotpen", pmMergeNotPen},
                                 {"masknotpen", pmMaskNotPen},
                                 {"notmerge", pmNotMerge},
                                 {"notmask", pmNotMask}};

constexpr Keyword kBrushStyles[] = {{"solid", bsSolid}, {"clear", bsClear}};

// Two tables because textalign takes one word from each and combines the two flags with a bitwise
// or.
constexpr Keyword kAlignH[] = {{"left", TA_LEFT}, {"center", TA_CENTER}, {"right", TA_RIGHT}};
constexpr Keyword kAlignV[] = {{"top", TA_TOP}, {"baseline", TA_BASELINE}, {"bottom", TA_BOTTOM}};

// Font flags; the rendering-quality ones are accepted and ignored (the canvas draws
// monochrome glyphs).
enum FontFlag {
    kBold,
    kItalic,
    kUnderline,
    kStrikeOut,
    // Shared by mono, aa and cleartype, and skipped by the default case in Font().
    kQuality
};
constexpr Keyword kFontFlags[] = {
    {"bold", kBold},    {"italic", kItalic}, {"underline", kUnderline}, {"strikeout", kStrikeOut},
    {"mono", kQuality}, {"aa", kQuality},    {"cleartype", kQuality}};

// The copy modes the canvas implements, by their script names.
const std::pair<const char*, TCopyMode> kBlitOps[] = {
    {"copy", cmSrcCopy},        {"and", cmSrcAnd},         {"or", cmSrcPaint},
    {"xor", cmSrcInvert},       {"notcopy", cmNotSrcCopy}, {"dstinvert", cmDstInvert},
    {"blackness", cmBlackness}, {"whiteness", cmWhiteness}};

// Wire numbers of the pen styles, as the platform's pen information reports them.
int PlatformPenStyle(TPenStyle style) {
    switch (style) {
    case psSolid:
        return 0;
    case psDash:
        return 1;
    case psDot:
        return 2;
    case psDashDot:
        return 3;
    case psDashDotDot:
        return 4;
    case psClear:
        return 5;
    case psInsideFrame:
        return 6;
    }
    // Reached only by a value that matches none of the cases; it is reported as solid.
    return 0;
}

// 0xRRGGBB (script order) to TColor ($00BBGGRR).
TColor ToColor(std::uint32_t rgb) {
    // Swaps red and blue and drops the top byte: 0x112233 becomes 0x332211.
    return static_cast<TColor>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
}

// State of one script run. It keeps references to the info stream and the options, so both must
// outlive it.
class Player {
public:
    Player(std::ostream& info, const PlayOptions& options) : info_(info), options_(options) {}

    void RunLine(const std::string& line);
    // Needs a bitmap, so HasCanvas() must be true before the call.
    void Write(std::ostream& out) const;
    bool HasCanvas() const { return bitmap_ != nullptr; }

private:
    // --- tokens
    void Tokenize(const std::string& line);
    std::string RestOfLine(std::size_t i) const;
    const std::string& Str(std::size_t i, const char* what) const;
    int Int(std::size_t i, const char* what) const;
    std::uint32_t Rgb(std::size_t i, const char* what, bool allowTop) const;
    int Kw(std::size_t i, const char* what, std::span<const Keyword> table) const;
    void WantArgs(std::size_t n) const;
    void WantCanvas() const;
    std::vector<TPoint> Points(std::size_t first) const;
    // Marked noreturn, which lets Kw() end with it instead of a return value.
    [[noreturn]] void Error(const std::string& message) const { throw ScriptError(message); }

    // --- commands
    void Size();
    void Pen();
    void Brush();
    void FillOrFrame(bool fill);
    void Blit();
    void PenInfo();
    void Font();
    void Text();

    // --- output
    std::string FormatPixel(std::uint32_t v) const;
    // Without raw32 the top byte is removed before pixels are compared, so two that differ only
    // there count as the same colour.
    std::uint32_t Masked(std::uint32_t v) const { return options_.raw32 ? v : (v & 0xFFFFFFu); }
    std::uint32_t At(int x, int y) const { return bitmap_->ScanLine(y)[x]; }
    void WritePpm(std::ostream& out) const;
    void WriteText(std::ostream& out) const;
    void WriteList(std::ostream& out, std::uint32_t bg) const;
    void WriteAscii(std::ostream& out, std::uint32_t bg) const;

    std::ostream& info_;
    const PlayOptions& options_;
    // The unsplit line, from which RestOfLine recovers the spacing that tokenizing loses.
    std::string raw_;
    std::vector<std::string> tokens_;
    // Runs parallel to tokens_: the start of each token in raw_, at the opening quote if it has
    // one.
    std::vector<std::size_t> offsets_;
    std::unique_ptr<TBitmap> bitmap_;
    // Comes from bitmap_ and is null until the size command has run, hence the WantCanvas() calls.
    TCanvas* canvas_ = nullptr;
    // The fill of the size command, also used as background when no --bg was given.
    std::uint32_t fill_ = 0xFFFFFF;
};

void Player::Tokenize(const std::string& line) {
    raw_ = line;
    tokens_.clear();
    offsets_.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n) break;
        // Stored before the quote is skipped, so that RestOfLine still sees the quote and can
        // remove a matching pair.
        offsets_.push_back(i);
        std::size_t begin = i;
        // A quoted token may contain blanks and may be empty. There is no escape for a quote
        // inside it, and without a closing quote it runs to the end of the line.
        if (line[i] == '"') {
            begin = ++i;
            while (i < n && line[i] != '"')
                ++i;
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t')
                ++i;
        }
        tokens_.push_back(line.substr(begin, i - begin));
        // Steps over the closing quote or the blank that ended the token.
        if (i < n) ++i;
    }
}

// Returns the text from token i on with its inner spacing: for "text 10 20 a  b" and i = 3 both
// blanks between a and b survive. A missing token gives an empty string.
std::string Player::RestOfLine(std::size_t i) const {
    std::string s = i < tokens_.size() ? raw_.substr(offsets_[i]) : std::string();
    // Trailing blanks go before the quotes do, so blanks inside a quoted text are kept.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// Token 0 is the command itself, so arguments count from 1. The parameter what names the missing
// argument in the message.
const std::string& Player::Str(std::size_t i, const char* what) const {
    if (i >= tokens_.size()) Error("'" + tokens_[0] + "': missing " + what);
    return tokens_[i];
}

int Player::Int(std::size_t i, const char* what) const {
    const std::string& s = Str(i, what);
    char* end = nullptr;
    // strtoll sets errno only on failure and does not reset it, so an old value could look like an
    // overflow.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // Refuses a token without digits, one with trailing characters such as 12px, and numbers that
    // do not fit 32 bits. The range is tested on the long long, before the cast could cut it.
    if (end == s.c_str() || *end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        Error("'" + tokens_[0] + "': " + what + " must be a decimal integer, not '" + s + "'");
    return static_cast<int>(v);
}

std::uint32_t Player::Rgb(std::size_t i, const char* what, bool allowTop) const {
    const std::string& s = Str(i, what);
    std::uint32_t v = 0;
    if (!ParseRgb(s, allowTop, &v))
        Error("'" + tokens_[0] + "': " + what + " must be hex 0xRRGGBB" +
              (allowTop ? " or 0xXXRRGGBB" : "") + ", not '" + s + "'");
    return v;
}

int Player::Kw(std::size_t i, const char* what, std::span<const Keyword> table) const {
    const std::string& s = Str(i, what);
    for (const Keyword& k : table)
        if (strcasecmp(k.name, s.c_str()) == 0) return k.value;
    // Lists the accepted words of the table, so a new entry appears in the message without further
    // changes.
    std::string message = "'" + tokens_[0] + "': unknown " + what + " '" + s + "'; one of:";
    for (const Keyword& k : table)
        message += std::string(" ") + k.name;
    Error(message);
}

// Counts the arguments without the command word. RunLine returns early on an empty line, so there
// is at least one token and the subtraction cannot wrap around.
void Player::WantArgs(std::size_t n) const {
    if (tokens_.size() - 1 != n)
        Error("'" + tokens_[0] + "' takes " + std::to_string(n) + " arguments, got " +
              std::to_string(tokens_.size() - 1));
}

// Called before any use of canvas_, which is still null at that point if size is missing.
void Player::WantCanvas() const {
    if (!bitmap_) Error("'" + tokens_[0] + "' before 'size': create the canvas first");
}

std::vector<TPoint> Player::Points(std::size_t first) const {
    // Includes all tokens from first on: "polyline 0 0 10 5" has n = 4 and gives two points. An
    // odd count or no pair at all is an error.
    const std::size_t n = tokens_.size() - first;
    if (n < 2 || n % 2) Error("'" + tokens_[0] + "' needs pairs of coordinates X Y");
    std::vector<TPoint> points;
    for (std::size_t i = 0; i < n / 2; ++i)
        points.push_back({Int(first + 2 * i, "X"), Int(first + 2 * i + 1, "Y")});
    return points;
}

void Player::Size() {
    // A second size would replace the bitmap and lose what has been drawn so far.
    if (bitmap_) Error("'size' may be given only once");
    if (tokens_.size() != 3 && tokens_.size() != 4) Error("usage: size W H [FILL]");
    const int w = Int(1, "W");
    const int h = Int(2, "H");
    fill_ = tokens_.size() == 4 ? Rgb(3, "FILL", true) : 0xFFFFFF;
    // Checked before the bitmap is created; at the upper limit the pixels already take 16384 x
    // 16384 x 4 bytes, or 1 GiB.
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        Error("size " + std::to_string(w) + " x " + std::to_string(h) + " out of range 1..16384");
    bitmap_ = std::make_unique<TBitmap>(w, h);
    // Writes the fill straight into the rows, top byte included, which a colour passed through
    // ToColor would lose.
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = bitmap_->ScanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = fill_;
    }
    canvas_ = bitmap_->Canvas();
}

void Player::Pen() {
    WantCanvas();
    if (tokens_.size() != 4 && tokens_.size() != 5) Error("usage: pen COLOR WIDTH STYLE [MODE]");
    // All arguments are read before the pen is touched, so a bad one leaves it as it was.
    const std::uint32_t c = Rgb(1, "COLOR", false);
    const int width = Int(2, "WIDTH");
    const auto style = static_cast<TPenStyle>(Kw(3, "STYLE", kPenStyles));
    // A pen command without MODE goes back to copy, even if an earlier one chose another mode.
    const auto mode =
        tokens_.size() == 5 ? static_cast<TPenMode>(Kw(4, "MODE", kPenModes)) : pmCopy;
    canvas_->Pen()->SetColor(ToColor(c));
    canvas_->Pen()->SetWidth(width);
    canvas_->Pen()->SetStyle(style);
    canvas_->Pen()->SetMode(mode);
}

void Player::Brush() {
    WantCanvas();
    WantArgs(2);
    const std::uint32_t c = Rgb(1, "COLOR", false);
    const auto style = static_cast<TBrushStyle>(Kw(2, "STYLE", kBrushStyles));
    // The colour first: assigning a colour makes a clear brush solid again.
    canvas_->Brush()->SetColor(ToColor(c));
    canvas_->Brush()->SetStyle(style);
}

void Player::FillOrFrame(bool fill) {
    WantCanvas();
    WantArgs(5);
    const TRect r{Int(1, "coordinate"), Int(2, "coordinate"), Int(3, "coordinate"),
                  Int(4, "coordinate")};
    const std::uint32_t c = Rgb(5, "COLOR", false);
    // These draw with a brush of their own; the canvas brush is put back afterwards.
    TBrush saved;
    saved.Assign(canvas_->Brush());
    canvas_->Brush()->SetColor(ToColor(c));
    // Needed when the script's brush is clear, so that the rectangle is still drawn in the given
    // colour.
    canvas_->Brush()->SetStyle(bsSolid);
    if (fill)
        canvas_->FillRect(r);
    else
        canvas_->FrameRect(r);
    canvas_->Brush()->Assign(&saved);
}

void Player::Blit() {
    WantCanvas();
    WantArgs(6);
    std::optional<TCopyMode> mode;
    // OP is looked up as a name first and then, if it has the 0x or # prefix, as a raster
    // operation code. A code is accepted only if it belongs to one of the named modes, so both
    // spellings reach the same set.
    for (const auto& [name, code] : kBlitOps)
        if (strcasecmp(name, tokens_[1].c_str()) == 0) mode = code;
    std::uint32_t code = 0;
    if (!mode && ParseRgb(tokens_[1], true, &code)) {
        for (const auto& op : kBlitOps)
            if (op.second == code) mode = code;
        if (!mode) Error("'blit': ROP3 code '" + tokens_[1] + "' is not supported by the canvas");
    }
    if (!mode) {
        std::string message = "'blit': unknown OP (or hex ROP3 code) '" + tokens_[1] + "'; one of:";
        for (const auto& op : kBlitOps)
            message += std::string(" ") + op.first;
        Error(message);
    }
    const int sw = Int(2, "SRCW");
    const int sh = Int(3, "SRCH");
    const std::uint32_t fill = Rgb(4, "FILL", true);
    const int dx = Int(5, "DX");
    const int dy = Int(6, "DY");
    if (sw < 1 || sh < 1 || sw > 16384 || sh > 16384)
        Error("source size " + std::to_string(sw) + " x " + std::to_string(sh) + " out of range");
    // The source is a bitmap of a single colour, so the result depends only on the mode, the fill
    // and the pixels already on the canvas.
    TBitmap source(sw, sh);
    for (int y = 0; y < sh; ++y) {
        std::uint32_t* row = source.ScanLine(y);
        for (int x = 0; x < sw; ++x)
            row[x] = fill;
    }
    // The copy mode is put back after the draw, so a blit does not affect later commands.
    const TCopyMode saved = canvas_->CopyMode();
    canvas_->SetCopyMode(*mode);
    canvas_->Draw(dx, dy, source);
    canvas_->SetCopyMode(saved);
}

void Player::PenInfo() {
    WantCanvas();
    WantArgs(0);
    const TPen* pen = canvas_->Pen();
    // Turns the TColor back into pixel order, so the colour is printed as rrggbb, the way the
    // script wrote it.
    const std::uint32_t rgb = ColorToPixel(ColorToRGB(pen->Color()));
    char buf[96];
    std::snprintf(buf, sizeof buf, "# peninfo logpen style %d width %d color %06x",
                  PlatformPenStyle(pen->Style()), pen->Width(), rgb);
    info_ << buf << "\n";
}

void Player::Font() {
    WantCanvas();
    if (tokens_.size() < 3) Error("usage: font NAME HEIGHT [ESCAPEMENT] [flags]");
    const std::string name = Str(1, "NAME");
    const int height = Int(2, "HEIGHT");
    std::size_t i = 3;
    int escapement = 0;
    // ESCAPEMENT is optional, so the fourth token is tried as a number. If all of it parses, it is
    // the escapement; otherwise it is left for the flag loop. In "font NAME -12 bold" the
    // escapement stays 0 and bold is read as a flag.
    if (i < tokens_.size()) {
        char* end = nullptr;
        const long e = std::strtol(tokens_[i].c_str(), &end, 10);
        if (end != tokens_[i].c_str() && !*end) {
            escapement = static_cast<int>(e);
            ++i;
        }
    }
    // Starts empty, so flags of an earlier font command do not carry over.
    TFontStyles style;
    for (; i < tokens_.size(); ++i) {
        switch (Kw(i, "font flag", kFontFlags)) {
        case kBold:
            style.Include(fsBold);
            break;
        case kItalic:
            style.Include(fsItalic);
            break;
        case kUnderline:
            style.Include(fsUnderline);
            break;
        case kStrikeOut:
            style.Include(fsStrikeOut);
            break;
        // The rendering-quality words end up here and change nothing.
        default:
            break;
        }
    }
    // The colour is not set here; that is left to the textcolor command.
    TFont* font = canvas_->Font();
    font->SetName(name);
    font->SetHeight(height);
    font->SetOrientation(escapement);
    font->SetStyle(style);
}

void Player::Text() {
    WantCanvas();
    // Only X and Y are required. Without a STRING, RestOfLine returns an empty text.
    if (tokens_.size() < 3) Error("usage: text X Y STRING");
    const int x = Int(1, "X");
    const int y = Int(2, "Y");
    // The reference draws text without moving the current position; TextOut moves it,
    // so it is put back for the lines that follow.
    const TPoint saved = canvas_->PenPos();
    canvas_->TextOut(x, y, RestOfLine(3));
    canvas_->SetPenPos(saved);
}

void Player::RunLine(const std::string& line) {
    Tokenize(line);
    // Skips blank lines and comments. If the first token is an empty quoted string, its [0] is the
    // terminating zero, so the line goes on to the unknown command error.
    if (tokens_.empty() || tokens_[0][0] == '#') return;
    const std::string& c = tokens_[0];
    // Command words are compared without regard to case, like the keywords in the tables.
    auto is = [&](const char* name) { return strcasecmp(c.c_str(), name) == 0; };
    if (is("size")) {
        Size();
    } else if (is("pen")) {
        Pen();
    } else if (is("brush")) {
        Brush();
    } else if (is("moveto") || is("lineto")) {
        WantCanvas();
        WantArgs(2);
        const int x = Int(1, "X");
        const int y = Int(2, "Y");
        if (is("moveto"))
            canvas_->MoveTo(x, y);
        else
            canvas_->LineTo(x, y);
    } else if (is("polyline") || is("polygon")) {
        WantCanvas();
        const std::vector<TPoint> points = Points(1);
        if (is("polyline"))
            canvas_->Polyline(points);
        else
            canvas_->Polygon(points);
    } else if (is("rectangle")) {
        WantCanvas();
        WantArgs(4);
        canvas_->Rectangle(Int(1, "coordinate"), Int(2, "coordinate"), Int(3, "coordinate"),
                           Int(4, "coordinate"));
    } else if (is("ellipse")) {
        WantCanvas();
        WantArgs(4);
        canvas_->Ellipse(Int(1, "coordinate"), Int(2, "coordinate"), Int(3, "coordinate"),
                         Int(4, "coordinate"));
    } else if (is("arc")) {
        WantCanvas();
        WantArgs(8);
        // The order is the bounding box L T R B, followed by the two points X3 Y3 and X4 Y4.
        int a[8];
        for (int i = 0; i < 8; ++i)
            a[i] = Int(static_cast<std::size_t>(1 + i), "coordinate");
        canvas_->Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    } else if (is("pixel")) {
        WantCanvas();
        WantArgs(3);
        const int x = Int(1, "X");
        const int y = Int(2, "Y");
        canvas_->SetPixel(x, y, ToColor(Rgb(3, "COLOR", false)));
    } else if (is("fillrect") || is("framerect")) {
        FillOrFrame(is("fillrect"));
    } else if (is("blit")) {
        Blit();
    } else if (is("peninfo")) {
        PenInfo();
    } else if (is("font")) {
        Font();
    } else if (is("textalign")) {
        WantCanvas();
        WantArgs(2);
        // Sets both directions at once, so neither word may be left out.
        canvas_->SetTextAlign(static_cast<unsigned>(Kw(1, "horizontal alignment", kAlignH)) |
                              static_cast<unsigned>(Kw(2, "vertical alignment", kAlignV)));
    } else if (is("textcolor")) {
        WantCanvas();
        WantArgs(1);
        canvas_->Font()->SetColor(ToColor(Rgb(1, "COLOR", false)));
    } else if (is("text")) {
        Text();
    } else if (is("textextent")) {
        WantCanvas();
        // Takes the rest of the line instead of counting arguments, since the text may contain
        // blanks. It is measured with the current font, and nothing is drawn.
        const std::string text = RestOfLine(1);
        const TSize size = canvas_->TextExtent(text);
        info_ << "# textextent " << size.cx << " " << size.cy << " \"" << text << "\"\n";
    } else if (is("echo")) {
        // Needs no canvas, so echo works before size too. The leading # matches the script's own
        // comment lines.
        info_ << "# " << RestOfLine(1) << "\n";
    } else {
        Error("unknown or unsupported command '" + c + "' (see --help)");
    }
}

// Eight digits with the top byte for raw32, otherwise six. The buffer has room for either and the
// terminating zero.
std::string Player::FormatPixel(std::uint32_t v) const {
    char buf[16];
    if (options_.raw32)
        std::snprintf(buf, sizeof buf, "%08x", v);
    else
        std::snprintf(buf, sizeof buf, "%06x", v & 0xFFFFFFu);
    return buf;
}

void Player::WritePpm(std::ostream& out) const {
    const int w = bitmap_->Width();
    const int h = bitmap_->Height();
    // Binary PPM header: width, height and the highest sample value, 255. One newline ends it and
    // the pixel bytes follow directly.
    out << "P6\n" << w << " " << h << "\n255\n";
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Three bytes per pixel in the order red, green, blue. The top byte is left out,
            // whatever raw32 says.
            const std::uint32_t v = At(x, y);
            bytes.push_back(static_cast<char>((v >> 16) & 0xFF));
            bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(v & 0xFF));
        }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Player::WriteText(std::ostream& out) const {
    out << "size " << bitmap_->Width() << " " << bitmap_->Height() << "\n";
    for (int y = 0; y < bitmap_->Height(); ++y) {
        // The separator goes in front of each value but the first, so rows have no trailing blank.
        for (int x = 0; x < bitmap_->Width(); ++x)
            out << (x ? " " : "") << FormatPixel(At(x, y));
        out << "\n";
    }
}

void Player::WriteList(std::ostream& out, std::uint32_t bg) const {
    out << "size " << bitmap_->Width() << " " << bitmap_->Height() << " bg " << FormatPixel(bg)
        << "\n";
    for (int y = 0; y < bitmap_->Height(); ++y)
        for (int x = 0; x < bitmap_->Width(); ++x) {
            const std::uint32_t v = Masked(At(x, y));
            // Both sides are masked, since bg can carry a top byte from --bg or from the size
            // fill.
            if (v != Masked(bg)) out << x << " " << y << " " << FormatPixel(v) << "\n";
        }
}

void Player::WriteAscii(std::ostream& out, std::uint32_t bg) const {
    // The same letters as the reference renderer: a few fixed colours, then spare
    // characters in order of first appearance.
    static const std::pair<std::uint32_t, char> kFixed[] = {
        {0x000000, '#'}, {0xFFFFFF, 'W'}, {0xFF0000, 'R'}, {0x00FF00, 'G'}, {0x0000FF, 'B'},
        {0xFFFF00, 'Y'}, {0x00FFFF, 'C'}, {0xFF00FF, 'M'}, {0x808080, 'a'}, {0xC0C0C0, 's'}};
    // Contains none of the letters in kFixed and neither '.' nor '?', so a character in the map
    // stands for one colour.
    static const std::string kSpare = "o*+x%@=&$DEFHIJKLNOPQSTUVXZbcdefghijkmnpqrtuvwyz0123456789";
    // Limits the legend and the search below, which goes through the known colours for each
    // non-background pixel.
    constexpr std::size_t kMaxColours = 64;
    std::vector<std::pair<std::uint32_t, char>> seen;
    std::size_t spare = 0;
    bool overflow = false;
    const int w = bitmap_->Width();
    out << "size " << w << " " << bitmap_->Height() << " bg " << FormatPixel(bg) << "\n";
    // Ruler of the tens: a digit above every tenth column, such as 2 above column 20 and 0 above
    // column 100. The five blanks match the width of the row label.
    if (w > 10) {
        out << "     ";
        for (int x = 0; x < w; ++x)
            out << (x % 10 ? ' ' : static_cast<char>('0' + (x / 10) % 10));
        out << "\n";
    }
    out << "     ";
    for (int x = 0; x < w; ++x)
        out << static_cast<char>('0' + x % 10);
    out << "\n";
    for (int y = 0; y < bitmap_->Height(); ++y) {
        char label[16];
        std::snprintf(label, sizeof label, "%4d ", y);
        out << label;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = Masked(At(x, y));
            char ch = '?';
            if (v == Masked(bg)) {
                ch = '.';
            } else {
                // Afterwards i is the index of the colour, or seen.size() if it is new.
                std::size_t i = 0;
                while (i < seen.size() && seen[i].first != v)
                    ++i;
                if (i == seen.size() && seen.size() < kMaxColours) {
                    char c = 0;
                    // Compares the whole masked value, so with raw32 a black pixel whose top byte
                    // is set gets a spare character instead of '#'.
                    for (const auto& [rgb, letter] : kFixed)
                        if (rgb == v) c = letter;
                    if (!c && spare < kSpare.size()) c = kSpare[spare++];
                    // The new entry lands at index i, which equalled the old size, so the lookup
                    // below finds it.
                    if (c) seen.emplace_back(v, c);
                }
                // Still false when no character was left or the limit was reached. The pixel then
                // stays '?' and the legend says so.
                if (i < seen.size())
                    ch = seen[i].second;
                else
                    overflow = true;
            }
            out << ch;
        }
        out << "\n";
    }
    out << "legend: .=" << FormatPixel(bg);
    for (const auto& [v, c] : seen)
        out << " " << c << "=" << FormatPixel(v);
    out << (overflow ? " ?=other colours\n" : "\n");
}

void Player::Write(std::ostream& out) const {
    // An explicit --bg wins over the size fill. Only the list and ascii formats use the value.
    const std::uint32_t bg = options_.haveBackground ? options_.background : fill_;
    switch (options_.format) {
    case OutputFormat::Ppm:
        WritePpm(out);
        break;
    case OutputFormat::Text:
        WriteText(out);
        break;
    case OutputFormat::List:
        WriteList(out, bg);
        break;
    case OutputFormat::Ascii:
        WriteAscii(out, bg);
        break;
    }
}

} // namespace

// Requires a # or 0x prefix followed by one to eight hex digits. The result is written only on
// success, so a caller's value survives a failed parse.
bool ParseRgb(const std::string& text, bool allowTop, std::uint32_t* value) {
    std::size_t start = 0;
    if (!text.empty() && text[0] == '#')
        start = 1;
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        start = 2;
    else
        return false;
    const std::string digits = text.substr(start);
    if (digits.empty() || digits.size() > 8) return false;
    // isxdigit is undefined for negative values, hence the cast. The check also keeps out signs
    // and blanks, which strtoul would accept.
    for (char ch : digits)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    const unsigned long v = std::strtoul(digits.c_str(), nullptr, 16);
    // Tests the value, not the number of digits: 0x00112233 passes even without allowTop.
    if (!allowTop && v > 0xFFFFFFul) return false;
    *value = static_cast<std::uint32_t>(v);
    return true;
}

PlayResult PlayScript(std::istream& script, std::ostream& out, std::ostream& info,
                      const PlayOptions& options) {
    Player player(info, options);
    std::string line;
    int lineNumber = 0;
    while (std::getline(script, line)) {
        // Counts blank lines and comments as well, so the number in a message matches the line in
        // an editor.
        ++lineNumber;
        // Accepts scripts with CRLF line ends; the carriage return would otherwise stick to the
        // last token and spoil numbers and keywords.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            player.RunLine(line);
        } catch (const ScriptError& e) {
            // The first error ends the run before Write(), so no pixels are output. Info lines of
            // earlier commands have already been sent.
            return {kExitScript, "script line " + std::to_string(lineNumber) + ": " + e.what()};
        }
    }
    // getline stops in the same way at the end of the input and on a read error; bad() tells the
    // two apart.
    if (script.bad()) return {kExitIo, "error reading the script"};
    // Write() would dereference the missing bitmap, for example after an empty script.
    if (!player.HasCanvas()) return {kExitScript, "the script has no 'size W H' command"};
    player.Write(out);
    return {};
}

} // namespace canvas_replay
