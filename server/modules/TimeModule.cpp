/*
 * Answers the clock's milliseconds, read afresh for each request, in the common envelope.
 */
#include "server/modules/TimeModule.h"

namespace gameserver {

void TimeModule::Register(Router& routes)
{
    routes.Add("GET", kPath,
               [this](const ServerRequest&) { return ServerReply::Envelope(m_Context.clock.NowMilliseconds()); });
}

} // namespace gameserver
