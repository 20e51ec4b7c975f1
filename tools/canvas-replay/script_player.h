#pragma once
// The canvas script player: runs a drawing script in the language of the GDI reference
// renderer on a TCanvas over a TBitmap and writes the resulting pixels in the same
// formats, so that the two outputs can be compared byte for byte.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace canvas_replay {

enum class OutputFormat {
    Ppm,
    Text,
    List,
    Ascii
};

struct PlayOptions {
    OutputFormat format = OutputFormat::Ppm;
    bool raw32 = false; // text formats show the whole 32-bit pixel
    bool haveBackground = false;
    std::uint32_t background = 0; // --list/--ascii background (default: the size fill)
};

// Exit statuses, the same as the reference renderer's.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitScript = 2;
constexpr int kExitIo = 4;

struct PlayResult {
    int status = kExitOk;
    std::string error; // the message for stderr when status != 0
};

// Runs the script read from `script`. Query results ("# ..." lines) and the final
// pixel dump go to `out`; for the PPM format the query lines go to `info` instead.
PlayResult PlayScript(std::istream& script, std::ostream& out, std::ostream& info,
                      const PlayOptions& options);

// Parses 0xRRGGBB / #RRGGBB (up to 8 hex digits when allowTop) into *value.
bool ParseRgb(const std::string& text, bool allowTop, std::uint32_t* value);

} // namespace canvas_replay
