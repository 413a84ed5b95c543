/*
 * Creates each object's number and life token; copies delegate to the default constructor, so they
 * never share a token.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_NextInstanceId{1};
}

Object::Object() : m_Life(std::make_shared<detail::ObjectLife>()), m_InstanceId(g_NextInstanceId.fetch_add(1))
{
    m_Life->object = this;
}

Object::Object(const Object&) : Object() {}

Object::~Object() { m_Life->object = nullptr; }

} // namespace engine
