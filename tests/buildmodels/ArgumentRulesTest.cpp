// VBA's order of arguments as the builders apply it to a new argument: the
// required ones, then Optional ones or one ParamArray, nothing after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/buildmodels/ArgumentRules.h"

using namespace quorvix;

namespace {

// The list as letters: r required, o Optional, p ParamArray.
std::vector<ArgumentShape> shapes(const std::string& letters) {
    std::vector<ArgumentShape> out;
    for (const char c : letters) out.push_back({c == 'o', c == 'p'});
    return out;
}

TEST(ArgumentRules, WhatANewArgumentMayBeAtItsPlace) {
    const struct {
        const char* list;
        std::size_t place;
        // afterParamArray, optionalRequired, optionalAllowed, paramArrayAllowed
        const char* rules;
    } cases[] = {
        {"", 0, "0011"},     // the first argument may be anything
        {"rr", 2, "0011"},   // appended to required ones
        {"rr", 1, "0000"},   // before a required one: required
        {"ro", 2, "0110"},   // after an Optional one: Optional, no ParamArray
        {"ro", 1, "0010"},   // before the Optional one: either
        {"roo", 2, "0110"},  // between two Optional ones
        {"rp", 2, "1000"},   // after the ParamArray: nothing fits
        {"rp", 1, "0000"},   // before the ParamArray: required only
        {"rr", 9, "0011"},   // beyond the end appends
        {"or", 2, "0010"},   // a list VBA refuses already: the last one decides, no ParamArray
    };
    for (const auto& c : cases) {
        const ArgumentRules r = argumentRulesAt(shapes(c.list), c.place);
        std::string got;
        for (const bool b : {r.afterParamArray, r.optionalRequired, r.optionalAllowed, r.paramArrayAllowed})
            got += b ? '1' : '0';
        EXPECT_EQ(got, c.rules) << c.list << " at " << c.place;
    }
}

}  // namespace
