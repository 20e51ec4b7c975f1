// Replays the GDI oracle's example scripts, and random scripts recorded with the oracle
// (recorded/: lines, styles, wide pens, fills, blits and pen modes mixed on random
// backgrounds, compared on all 32 bits), with the canvas script player and requires the
// recorded output byte for byte.

#include "platform/graphics.h"
#include "tests/support/test_names.h"
#include "tools/canvas-replay/script_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace canvas_replay;

const fs::path kOracleDir = fs::path(KVT_TEST_DATA) / "oracle";

// Binary mode keeps line ends as they are, which the byte for byte comparison needs. A file that
// cannot be opened gives an empty string rather than an error, so callers have to check for that.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> ScriptNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".gdi") names.push_back(entry.path().stem().string());
    // A directory is listed in no fixed order; sorting keeps the order of the tests the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ExampleNames() {
    return ScriptNames(kOracleDir);
}

std::vector<std::string> RecordedNames() {
    std::vector<std::string> names;
    // The prefix makes the name relative to kOracleDir, so one test body can open both groups. The
    // listing does not descend into subfolders, so these scripts are not among the examples as
    // well.
    for (const std::string& name : ScriptNames(kOracleDir / "recorded"))
        names.push_back("recorded/" + name);
    return names;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    // GoogleTest accepts only letters, digits and underscores here: "recorded/a-1" becomes
    // "recorded_a_1". Names must stay distinct after this, so two scripts may not differ in
    // punctuation alone.
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The output options a script asks for on its first line ("# args: --text --raw32");
// the default is the character map.
PlayOptions OptionsOf(const std::string& script) {
    PlayOptions options;
    options.format = OutputFormat::Ascii;
    const std::string marker = "# args:";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (script.rfind(marker, 0) != 0) return options;
    // Takes the rest of the first line: in "# args: --text" the line break is at 14 and the marker
    // is 7 long, leaving the 7 characters " --text". Without a line break the length becomes huge
    // and substr stops at the end of the script.
    std::istringstream args(script.substr(marker.size(), script.find('\n') - marker.size()));
    std::string arg;
    while (args >> arg) {
        // Unknown words are passed over, and if several formats are given the last one wins.
        if (arg == "--text")
            options.format = OutputFormat::Text;
        else if (arg == "--list")
            options.format = OutputFormat::List;
        else if (arg == "--ascii")
            options.format = OutputFormat::Ascii;
        else if (arg == "--raw32")
            options.raw32 = true;
    }
    return options;
}

class OracleExample : public testing::TestWithParam<std::string> {};

TEST_P(OracleExample, ReplayMatchesRecordedOutput) {
    const std::string script = ReadFile(kOracleDir / (GetParam() + ".gdi"));
    const std::string expected = ReadFile(kOracleDir / (GetParam() + ".out"));
    // Without these checks a missing recording could match a script that prints nothing.
    ASSERT_FALSE(script.empty());
    ASSERT_FALSE(expected.empty());
    std::istringstream in(script);
    std::ostringstream out;
    // The same stream serves for picture and query output, so the recording holds both in the
    // order they were written.
    const PlayResult result = PlayScript(in, out, out, OptionsOf(script));
    ASSERT_EQ(result.status, kExitOk) << result.error;
    EXPECT_EQ(out.str(), expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, OracleExample, testing::ValuesIn(ExampleNames()), TestName);
INSTANTIATE_TEST_SUITE_P(Recorded, OracleExample, testing::ValuesIn(RecordedNames()), TestName);

TEST(OracleExamples, AllScriptsArePresent) {
    // A lost data folder must not pass as "no examples, no failures".
    EXPECT_GE(ExampleNames().size(), 50u);
    EXPECT_GE(RecordedNames().size(), 30u);
}

// Text pixels come from another font engine, so of the text example only the measured
// extent is compared.
TEST(OracleTextExample, TextExtentMatchesRecordedValue) {
    const std::string expected = ReadFile(kOracleDir / "text" / "text-metrics.out");
    const std::string marker = "# textextent ";
    const auto at = expected.find(marker);
    // Must stop here if the marker is missing, as the position is used in the arithmetic below.
    ASSERT_NE(at, std::string::npos);
    std::istringstream fields(expected.substr(at + marker.size()));
    int cx = 0, cy = 0;
    fields >> cx >> cy;
    std::istringstream in("size 40 16\nfont \"Liberation Sans\" -11 mono\ntextextent Ab\n");
    std::ostringstream out;
    PlayOptions options;
    options.format = OutputFormat::List;
    ASSERT_EQ(PlayScript(in, out, out, options).status, kExitOk);
    // Compares the first line only; the list of the picture comes after it.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "# textextent " + std::to_string(cx) + " " + std::to_string(cy) + " \"Ab\"");
}

// --- the player's own contract ---------------------------------------------------------

struct PlayerErrorCase {
    const char* script;
    // Only a part of the message is fixed, so its wording around that part may change.
    const char* messagePart;
};

class PlayerError : public testing::TestWithParam<PlayerErrorCase> {};

TEST_P(PlayerError, ReportsLineAndCommandWithStatus2) {
    std::istringstream in(GetParam().script);
    std::ostringstream out;
    const PlayResult result = PlayScript(in, out, out, {});
    EXPECT_EQ(result.status, kExitScript);
    EXPECT_NE(result.error.find(GetParam().messagePart), std::string::npos) << result.error;
    // Nothing may be written for a failing script, even when the error comes after a valid 'size'
    // line.
    EXPECT_TRUE(out.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PlayerError,
    testing::Values(PlayerErrorCase{"size 4 4\n# fine\nbkmode opaque\n", "script line 3: "},
                    PlayerErrorCase{"size 4 4\nfloodfill 1 1 0x000000 border\n", "'floodfill'"},
                    PlayerErrorCase{"moveto 1 1\n", "before 'size'"},
                    PlayerErrorCase{"size 0 4\n", "out of range"},
                    PlayerErrorCase{"size 4 4\npen red 1 solid\n", "hex 0xRRGGBB"},
                    PlayerErrorCase{"size 4 4\npen 0xff0000 1 wavy\n", "unknown STYLE 'wavy'"},
                    PlayerErrorCase{"size 4 4\nlineto 1\n", "takes 2 arguments"},
                    PlayerErrorCase{"size 4 4\npolyline 1 2 3\n", "pairs of coordinates"},
                    PlayerErrorCase{"size 4 4\nlineto 99999999999 1\n", "decimal integer"},
                    PlayerErrorCase{"size 4 4\nblit 0x00F00021 1 1 0x0 0 0\n", "not supported"},
                    PlayerErrorCase{"# nothing\n", "no 'size W H'"}),
    [](const testing::TestParamInfo<PlayerErrorCase>& info) {
        return test_support::TestNameOf(info.param.messagePart);
    });

TEST(Player, PpmIsBinaryRgbWithQueriesOnTheInfoStream) {
    std::istringstream in("size 2 1 0xaa102030\npixel 1 0 0xff8000\necho hello\n");
    std::ostringstream out, info;
    ASSERT_EQ(PlayScript(in, out, info, {}).status, kExitOk);
    // The length is given because the last byte is zero and would end the string early: 11 bytes
    // of header and two pixels of 3 bytes make 17. The top byte 0xaa of the background does not
    // appear.
    EXPECT_EQ(out.str(), std::string("P6\n2 1\n255\n\x10\x20\x30\xff\x80\x00", 17));
    EXPECT_EQ(info.str(), "# hello\n");
}

TEST(Player, ListUsesTheGivenBackground) {
    std::istringstream in("size 2 1\npixel 0 0 0x123456\n");
    std::ostringstream out;
    PlayOptions options;
    options.format = OutputFormat::List;
    options.haveBackground = true;
    options.background = 0x123456;
    ASSERT_EQ(PlayScript(in, out, out, options).status, kExitOk);
    // The list leaves out pixels equal to the given background, here the one just set at (0, 0).
    // The other kept the white the canvas starts with, so it is listed.
    EXPECT_EQ(out.str(), "size 2 1 bg 123456\n1 0 ffffff\n");
}

} // namespace
