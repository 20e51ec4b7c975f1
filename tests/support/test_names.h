#pragma once
// Names of parameterised test cases that say what the case is: CTest registers every
// case under its GoogleTest name, so a name must be readable and the same in every
// build (never an index, never the bytes of the parameter).

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

// A test name made of a readable text: letters and digits are kept, a minus sign of a
// number becomes "Minus", and every other run of characters one underscore, e.g.
// "x -0.5, y 1" gives "x_Minus0_5_y_1" and "rgb-4bit.bmp" gives "rgb_4bit_bmp".
inline std::string TestNameOf(std::string_view text) {
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (alnum(c)) {
            name += c;
        } else if (c == '-' && (i == 0 || !alnum(text[i - 1])) && i + 1 < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            if (!name.empty() && name.back() != '_') name += '_';
            name += "Minus";
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? std::string("Empty") : name;
}

// Name generator of INSTANTIATE_TEST_SUITE_P: the parameter as its PrintTo or
// operator<< writes it, made a test name.
struct PrintedParamName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& info) const {
        return TestNameOf(testing::PrintToString(info.param));
    }
};

} // namespace test_support
