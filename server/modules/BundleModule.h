#pragma once
// The content server of the decoration bundles: GET "/CDN/Game_Resource/" (and the debug folder
// "/CDN/Game_Resource_Test/") followed by "/Wimbrelle/Android/" and a bundle name answers that file of
// the bundle folder (the manifest bundle "Android" and the bundles it lists, as `antdesign bundles`
// writes them). Only plain names are served, and only files inside the folder.

#include "server/modules/ServerModule.h"

namespace gameserver {

class BundleModule final : public ServerModule {
public:
    explicit BundleModule(ServerContext& context) : m_Context(context) {}
    void Register(Router& routes) override;

    static constexpr const char* kRoot = "/CDN/Game_Resource/";
    static constexpr const char* kDebugRoot = "/CDN/Game_Resource_Test/";
    static constexpr const char* kProductFolder = "Wimbrelle/Android/";
    /// Bundles larger than this are not served.
    static constexpr std::uintmax_t kMaxBundleBytes = 64u * 1024u * 1024u;

private:
    ServerReply Serve(const ServerRequest& request, const char* root) const;

    ServerContext& m_Context;
};

} // namespace gameserver
