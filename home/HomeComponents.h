#pragma once
// Registers the template component types of the home screen and meta progression.

/// Call before loading templates that use them, after RegisterFoundationComponents().
void RegisterHomeComponents();
