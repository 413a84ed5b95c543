/*
 * Answers GET requests under two roots with files from one bundle folder. Both routes lead to
 * Serve, which narrows the path from root to product folder to bare name, then resolves links and
 * checks the size before it reads the file whole into memory. A path, name, folder or size that
 * does not fit gives 404; a file that cannot be opened gives 500.
 */
#include "server/modules/BundleModule.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace gameserver {

void BundleModule::Register(Router& routes)
{
    for (const char* root : {kRoot, kDebugRoot}) {
        // The route keeps this pointer, so the module must outlive the use of its routes.
        routes.AddTree("GET", root, [this, root](const ServerRequest& request) { return Serve(request, root); });
    }
}

ServerReply BundleModule::Serve(const ServerRequest& request, const char* root) const
{
    std::string rest = Router::RouteRest(request.path, root);
    // The game joins its folders with a doubled slash; any number of them is the same folder.
    while (!rest.empty() && rest.front() == '/') {
        rest.erase(0, 1);
    }
    const std::string_view folder = kProductFolder;
    // A rest shorter than the folder compares unequal too, so the substr below stays in range.
    // "Wimbrelle/Android/Android" leaves the name "Android".
    if (rest.compare(0, folder.size(), folder) != 0) {
        return ServerReply::Error(404, "no bundle at " + request.path);
    }
    const std::string name = rest.substr(folder.size());
    if (!IsPlainName(name)) {
        return ServerReply::Error(404, "not a bundle name: " + name);
    }
    if (m_Context.bundlesDir.empty()) {
        return ServerReply::Error(404, "this server has no bundle folder (antserver --bundles DIR)");
    }
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::canonical(m_Context.bundlesDir, ec);
    const std::filesystem::path file = std::filesystem::weakly_canonical(m_Context.bundlesDir / name, ec);
    // Links are resolved in both paths, so a target outside the folder shows as a relative path
    // that starts with "..".
    const std::filesystem::path relative = file.lexically_relative(dir);
    // A link inside the folder may not lead out of it.
    if (ec || relative.empty() || *relative.begin() == ".." || !std::filesystem::is_regular_file(file, ec)) {
        return ServerReply::Error(404, "no bundle " + name);
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxBundleBytes) {
        return ServerReply::Error(404, "bundle " + name + " cannot be served");
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit, which tells it apart from an empty file.
    if (!in && !in.eof()) {
        return ServerReply::Error(500, "bundle " + name + " cannot be read");
    }
    return ServerReply::Bytes(std::move(bytes));
}

} // namespace gameserver
