#pragma once
// One check for the errors the puzzle model throws, so that a table of error cases carries only data:
// the error's exact type, its parameter name, its message and, for an out-of-range argument, the actual
// value it names. A field left empty is not compared.

#include "ant_logic/game/ModelErrors.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <typeinfo>

namespace modelerror {

struct Expected {
    const std::type_info& Type;
    std::optional<std::string> Param;
    std::optional<std::string> Message;
    std::optional<std::string> Actual;
};

inline std::optional<std::string> ParamOf(const std::exception& e)
{
    if (const auto* argument = dynamic_cast<const AntLogic::ArgumentError*>(&e)) {
        return argument->ParamName();
    }
    if (const auto* index = dynamic_cast<const AntLogic::IndexOutOfRangeError*>(&e)) {
        return index->ParamName();
    }
    if (const auto* operation = dynamic_cast<const AntLogic::InvalidOperationError*>(&e)) {
        return operation->ParamName();
    }
    return std::nullopt;
}

// Calls call(), which must throw the error described; context names the case on failure.
template <class Call>
void ExpectModelError(Call&& call, const Expected& expected, const std::string& context = {})
{
    try {
        call();
        ADD_FAILURE() << context << ": no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(typeid(e) == expected.Type)
            << context << ": threw " << typeid(e).name() << " (" << e.what() << "), not " << expected.Type.name();
        if (expected.Param) {
            EXPECT_EQ(ParamOf(e), expected.Param) << context;
        }
        if (expected.Message) {
            EXPECT_EQ(e.what(), *expected.Message) << context;
        }
        if (expected.Actual) {
            const auto* range = dynamic_cast<const AntLogic::ArgumentOutOfRangeError*>(&e);
            ASSERT_NE(range, nullptr) << context;
            EXPECT_EQ(range->ActualValue(), *expected.Actual) << context;
        }
    }
}

} // namespace modelerror
