#pragma once

#include <stdexcept>
#include <string>

// The errors the puzzle model throws on bad arguments and broken invariants. Each carries the name of
// the offending parameter (empty where none applies) and its fixed developer message; what() is that
// message alone, so callers and tests can compare it byte for byte.
namespace AntLogic {

// A bad argument.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName = {});
    const std::string& ParamName() const noexcept { return m_ParamName; }
    std::string Message() const { return what(); }

private:
    std::string m_ParamName;
};

// A required argument that was absent.
class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName, const std::string& message = "Value cannot be null.");
};

// An argument outside its allowed range; carries the actual value in its text form.
class ArgumentOutOfRangeError : public ArgumentError {
public:
    ArgumentOutOfRangeError(std::string paramName, std::string actualValue, const std::string& message);
    const std::string& ActualValue() const noexcept { return m_ActualValue; }

private:
    std::string m_ActualValue;
};

// An index outside the bounds of a collection or grid.
class IndexOutOfRangeError : public std::out_of_range {
public:
    explicit IndexOutOfRangeError(const std::string& message, std::string paramName = {});
    const std::string& ParamName() const noexcept { return m_ParamName; }
    std::string Message() const { return what(); }

private:
    std::string m_ParamName;
};

// An operation called in a state that does not allow it.
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message, std::string paramName = {});
    const std::string& ParamName() const noexcept { return m_ParamName; }
    std::string Message() const { return what(); }

private:
    std::string m_ParamName;
};

} // namespace AntLogic
