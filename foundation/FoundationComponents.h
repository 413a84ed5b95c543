#pragma once
// Registration of the foundation's component types by the names templates use.

/// Registers every foundation component that templates can name; the program and tests call it once
/// after engine::RegisterUiComponents().
void RegisterFoundationComponents();
