/*
 * Keeps the packages by name in one process-wide Library that the functions here share through
 * The(). The library owns its packages, and callers get raw pointers that stay good until
 * DestroyPackage or Destroy. Initialize must come before CreatePackage, which is the one function
 * that refuses to work without it.
 */
#include "engine/assets/AssetPackages.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <map>
#include <memory>

namespace engine::assets::AssetPackages {

namespace {

struct Library {
    bool initialized = false;
    std::map<std::string, std::unique_ptr<ResourcePackage>, std::less<>> packages;
    // Not owned; DestroyPackage resets it when it points to the package being removed.
    ResourcePackage* defaultPackage = nullptr;
    int timeSlice = 30;
    std::filesystem::path root;
};

Library& The()
{
    static Library library;
    return library;
}

} // namespace

void Initialize()
{
    if (The().initialized) {
        return;
    }
    The().initialized = true;
    Log::Info("AssetPackages: initialised, built-in packages under " + BuildinRoot().string());
}

bool Initialized() { return The().initialized; }

void Destroy()
{
    // The built-in root is left as set, while the time slice returns to its default of 30.
    Library& library = The();
    library.packages.clear();
    library.defaultPackage = nullptr;
    library.initialized = false;
    library.timeSlice = 30;
}

ResourcePackage* CreatePackage(std::string_view packageName)
{
    Library& library = The();
    if (!library.initialized) {
        Log::Error("AssetPackages: CreatePackage before Initialize");
        return nullptr;
    }
    if (packageName.empty() || library.packages.count(packageName) > 0) {
        return nullptr;
    }
    auto package = std::make_unique<ResourcePackage>(std::string(packageName));
    // Taken before the move; moving the unique_ptr leaves the package at the same address.
    ResourcePackage* made = package.get();
    library.packages.emplace(std::string(packageName), std::move(package));
    return made;
}

ResourcePackage* TryGetPackage(std::string_view packageName)
{
    Library& library = The();
    const auto found = library.packages.find(packageName);
    return found == library.packages.end() ? nullptr : found->second.get();
}

bool ContainsPackage(std::string_view packageName) { return TryGetPackage(packageName) != nullptr; }

void DestroyPackage(std::string_view packageName)
{
    Library& library = The();
    const auto found = library.packages.find(packageName);
    if (found == library.packages.end()) {
        return;
    }
    // Must run before the erase, which frees the package and would leave the default pointer
    // dangling.
    if (library.defaultPackage == found->second.get()) {
        library.defaultPackage = nullptr;
    }
    library.packages.erase(found);
}

void SetDefaultPackage(ResourcePackage* package) { The().defaultPackage = package; }

ResourcePackage* DefaultPackage() { return The().defaultPackage; }

void SetOperationSystemMaxTimeSlice(int milliseconds) { The().timeSlice = milliseconds; }

int OperationSystemMaxTimeSlice() { return The().timeSlice; }

std::filesystem::path BuildinRoot()
{
    // Worked out on each call, so a later SetBuildinRoot takes effect at once, and an empty root
    // falls back to the resources folder.
    const Library& library = The();
    return library.root.empty() ? Resources::Root() / kBuildinFolderName : library.root;
}

void SetBuildinRoot(std::filesystem::path root) { The().root = std::move(root); }

} // namespace engine::assets::AssetPackages
