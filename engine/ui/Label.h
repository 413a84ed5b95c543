#pragma once
// Label: the plain UI text label.

#include "engine/ui/TextGraphic.h"

namespace engine {

/// A plain text label.
class Label : public TextGraphic {
public:
    Label() = default;
    Label(const Label& other) = default;
};

} // namespace engine
