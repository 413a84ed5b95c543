/*
 * Builds the model's exceptions: the message goes to the standard base class, which serves it
 * through what(), and the parameter name is kept beside it. A handler for std::invalid_argument
 * catches the three argument errors, and one for std::logic_error catches all five types.
 */
#include "ant_logic/game/ModelErrors.h"

#include <utility>

namespace AntLogic {

ArgumentError::ArgumentError(const std::string& message, std::string paramName)
    : std::invalid_argument(message), m_ParamName(std::move(paramName))
{}

// The name comes first here but second in the base class; both are strings, so a swapped call
// would still compile.
ArgumentNullError::ArgumentNullError(std::string paramName, const std::string& message)
    : ArgumentError(message, std::move(paramName))
{}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, std::string actualValue,
                                                 const std::string& message)
    : ArgumentError(message, std::move(paramName)), m_ActualValue(std::move(actualValue))
{}

IndexOutOfRangeError::IndexOutOfRangeError(const std::string& message, std::string paramName)
    : std::out_of_range(message), m_ParamName(std::move(paramName))
{}

InvalidOperationError::InvalidOperationError(const std::string& message, std::string paramName)
    : std::logic_error(message), m_ParamName(std::move(paramName))
{}

} // namespace AntLogic
