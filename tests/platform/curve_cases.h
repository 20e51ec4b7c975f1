#pragma once
// Recorded GDI oracle cases of the ellipse and arc tests (tests/data/oracle-curves,
// written by make_cases.py there): each case is a drawing script and the picture the
// oracle drew, as a palette and one line of characters per row. The test plays the
// script with the canvas script player and draws its picture in the same characters.

#include "tools/canvas-replay/script_player.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace curve_cases {

struct Case {
    int line = 0; // where the case starts in its file
    std::string script;
    std::map<std::string, char> palette; // rrggbb -> character
    std::vector<std::string> rows;
};

inline std::vector<Case> ReadCases(const std::string& path) {
    std::vector<Case> cases;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    Case current;
    while (std::getline(in, line)) {
        ++number;
        if (line == "case") {
            current = Case{};
            current.line = number;
        } else if (line.rfind("palette ", 0) == 0) {
            std::istringstream entries(line.substr(8));
            std::string entry;
            while (entries >> entry)
                current.palette[entry.substr(2)] = entry[0];
        } else if (line.rfind("row ", 0) == 0) {
            current.rows.push_back(line.substr(4));
        } else if (line == "end") {
            cases.push_back(current);
        } else {
            current.script += line + "\n";
        }
    }
    return cases;
}

// The picture the canvas draws for a case's script, in the case's characters ('?' for
// a colour the oracle did not draw), or the player's error.
inline std::vector<std::string> Replay(const Case& c, std::string* error) {
    using namespace canvas_replay;
    std::istringstream script(c.script);
    std::ostringstream out;
    PlayOptions options;
    options.format = OutputFormat::Text;
    const PlayResult result = PlayScript(script, out, out, options);
    if (result.status != kExitOk) {
        *error = result.error;
        return {};
    }
    std::vector<std::string> rows;
    std::istringstream text(out.str());
    std::string line;
    std::getline(text, line); // size W H
    while (std::getline(text, line)) {
        std::istringstream pixels(line);
        std::string px, row;
        while (pixels >> px) {
            const auto it = c.palette.find(px);
            row += it == c.palette.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace curve_cases
