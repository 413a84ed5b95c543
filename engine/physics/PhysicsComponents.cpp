/*
 * Ties the name of each collider and 2D simulation component in templates to its C++ type, in one
 * call to RegisterPhysicsComponents. Templates refer to the strings, so renaming a class must
 * leave its string alone.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics2d/Physics2DSpace.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents()
{
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<Physics2DSpace>("Physics2DSpace");
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
}

} // namespace engine
