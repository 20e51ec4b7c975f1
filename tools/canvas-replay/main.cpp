// canvas-replay: draws a script of the GDI reference renderer's language with the
// library's canvas and dumps the pixels in the same formats (see --help).

#include "tools/canvas-replay/script_player.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

const char* kHelp =
    "usage: canvas-replay [--ppm|--text|--list|--ascii] [--raw32] [--bg COLOR]\n"
    "                     [-i SCRIPT] [-o OUTFILE | OUTFILE]\n"
    "Reads a drawing script (stdin, or -i SCRIPT), draws it with the library's canvas\n"
    "on a 32-bit bitmap and writes the final pixels (default: binary PPM on stdout).\n"
    "  --text   'size W H', then H lines of W space-separated rrggbb values\n"
    "  --list   'size W H bg rrggbb', then 'x y rrggbb' for each pixel != bg\n"
    "  --ascii  character map ('.' = background) with rulers and a colour legend\n"
    "  --raw32  text/list/ascii show the whole 32-bit pixel as xxrrggbb\n"
    "  --bg C   background colour for --list/--ascii (default: the size fill)\n"
    "Colours are hex 0xRRGGBB. Commands: size W H [FILL], pen COLOR WIDTH STYLE [MODE],\n"
    "brush COLOR solid|clear, moveto X Y, lineto X Y, polyline X1 Y1 ..., polygon X1 Y1\n"
    "..., rectangle L T R B, ellipse L T R B, arc L T R B X3 Y3 X4 Y4, pixel X Y COLOR,\n"
    "fillrect L T R B COLOR, framerect L T R B COLOR, blit OP SRCW SRCH FILL DX DY,\n"
    "font NAME HEIGHT [ESCAPEMENT] [bold] [italic] [underline] [strikeout],\n"
    "textalign left|center|right top|baseline|bottom, textcolor COLOR, text X Y STRING,\n"
    "textextent STRING, peninfo, echo TEXT; '#' starts a comment line.\n"
    "Pen STYLE: solid dash dot dashdot dashdotdot null insideframe; MODE: copy xor notxor\n"
    "not black white nop merge mask notcopy notmerge notmask mergepennot maskpennot\n"
    "mergenotpen masknotpen. Blit OP: copy and or xor notcopy dstinvert blackness\n"
    "whiteness (or their hex ROP3 codes). Other commands of the reference renderer\n"
    "(clip, bkmode, fillmode, pie, ...) are refused with status 2.\n"
    "Exit status: 0 ok, 1 bad command line, 2 script error, 4 I/O error.\n";

// Hands the status back, so a caller can report and leave main in a single return statement.
int Fail(int status, const std::string& message) {
    std::cerr << "canvas-replay: " << message << "\n";
    return status;
}

} // namespace

int main(int argc, char** argv) {
    using namespace canvas_replay;
    PlayOptions options;
    std::string outName;
    std::string inName;
    for (int i = 1; i < argc; ++i) {
        // Options with a value are matched only while another argument follows. A trailing -o, -i
        // or --bg therefore falls through to the unknown option message.
        const std::string a = argv[i];
        if (a == "--ppm")
            options.format = OutputFormat::Ppm;
        else if (a == "--text")
            options.format = OutputFormat::Text;
        else if (a == "--list")
            options.format = OutputFormat::List;
        else if (a == "--ascii")
            options.format = OutputFormat::Ascii;
        else if (a == "--raw32")
            options.raw32 = true;
        else if (a == "--bg" && i + 1 < argc) {
            if (!ParseRgb(argv[++i], true, &options.background))
                return Fail(kExitUsage,
                            std::string("--bg needs a colour 0xRRGGBB, not '") + argv[i] + "'");
            // Without this flag the player uses the fill colour of the script's size command as
            // background.
            options.haveBackground = true;
        } else if (a == "-o" && i + 1 < argc)
            outName = argv[++i];
        else if (a == "-i" && i + 1 < argc)
            inName = argv[++i];
        else if (a == "-h" || a == "--help") {
            // Help ends the program at once; arguments after it are not looked at.
            std::cout << kHelp;
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            return Fail(kExitUsage, "unknown option '" + a + "' (see --help)");
        } else if (outName.empty()) {
            // A lone "-" has length 1, passes the option test above and arrives here as a name. It
            // stands for standard output.
            outName = a;
        } else {
            return Fail(kExitUsage, "more than one output file given");
        }
    }

    // Both file streams are declared outside the if blocks that open them, because script and out
    // keep pointing to them until the end of main.
    std::ifstream scriptFile;
    std::istream* script = &std::cin;
    if (!inName.empty()) {
        scriptFile.open(inName, std::ios::binary);
        if (!scriptFile) return Fail(kExitIo, "cannot open script '" + inName + "'");
        script = &scriptFile;
    }
    std::ofstream outFile;
    std::ostream* out = &std::cout;
    if (!outName.empty() && outName != "-") {
        // Opened before the script is played, so a bad path is reported without drawing anything.
        // Opening also empties an existing file, even if the script then fails.
        outFile.open(outName, std::ios::binary);
        if (!outFile) return Fail(kExitIo, "cannot create output file '" + outName + "'");
        out = &outFile;
    }
    // Lines from peninfo, textextent and echo must not get into the binary PPM data. With PPM on
    // standard output they go to standard error, with PPM in a file to standard output. The text
    // formats take them in the same stream, ahead of the pixels.
    std::ostream& info = options.format != OutputFormat::Ppm ? *out
                         : out == &std::cout                 ? std::cerr
                                                             : std::cout;
    const PlayResult result = PlayScript(*script, *out, info, options);
    // The player's status becomes the exit status of the program unchanged.
    if (result.status != kExitOk) return Fail(result.status, result.error);
    // Flushed before the test, since a write error such as a full disk may show up only when the
    // buffer is emptied.
    out->flush();
    if (!*out) return Fail(kExitIo, "error writing the output");
    return 0;
}
