#pragma once
// The asset-package library's entry: packages by name, the default package (used by loads that name
// none), and the built-in folder that offline packages ship in (<resources>/Packages/<package name>/).
// Main thread.

#include "engine/assets/ResourcePackage.h"

#include <filesystem>
#include <string_view>

namespace engine::assets::AssetPackages {

/// The built-in folder's name under the resources.
inline constexpr const char* kBuildinFolderName = "Packages";

/// Starts the library (once; later calls do nothing).
void Initialize();
bool Initialized();
/// Forgets every package and the default one (shutdown, tests).
void Destroy();

/// A new package; null when the library is not started, the name is empty or already taken.
ResourcePackage* CreatePackage(std::string_view packageName);
/// The package of that name, or null.
ResourcePackage* TryGetPackage(std::string_view packageName);
bool ContainsPackage(std::string_view packageName);
void DestroyPackage(std::string_view packageName);
void SetDefaultPackage(ResourcePackage* package);
ResourcePackage* DefaultPackage();

/// The time the library's operations may take per frame (milliseconds).
void SetOperationSystemMaxTimeSlice(int milliseconds);
int OperationSystemMaxTimeSlice();

/// <resources>/Packages unless set; SetBuildinRoot({}) goes back to it.
std::filesystem::path BuildinRoot();
void SetBuildinRoot(std::filesystem::path root);

} // namespace engine::assets::AssetPackages
