#pragma once
// Runs a component hook so that an exception from game code is logged with its object and hook name
// instead of unwinding through the frame loop.

#include "engine/core/Component.h"
#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace engine::detail {

template <class F>
void CallHook(const Component& component, const char* hook, F&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of \"" + component.Name() + "\" failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(hook) + " of \"" + component.Name() + "\" failed");
    }
}

} // namespace engine::detail
