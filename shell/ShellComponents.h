#pragma once
// Registers the template component types of the app shell (and of the home screen it opens).

void RegisterShellComponents();
