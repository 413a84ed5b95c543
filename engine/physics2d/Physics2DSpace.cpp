/*
 * Runs a Box2D world for the objects below one space and keeps the two in line. Each Step first
 * reconciles bodies and fixtures with the Rigidbody2D and Collider2D components, then advances the
 * simulation, writes the new poses back to the transforms, and finally hands out the contacts that
 * began. State holds the world and the records that link components to Box2D objects; those
 * records mark what was seen in a pass so that the rest can be dropped. Positions are in the
 * space's local units outside Box2D and in metres inside it.
 */
#include "engine/physics2d/Physics2DSpace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/ConvexPieces.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/resources/ComponentRegistry.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr float kUnits = Physics2DSpace::kUnitsPerMeter;
// Box2D angles are in radians, while transforms are written in degrees.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
// The iteration counts the Box2D manual suggests; higher ones give stiffer stacks and joints at
// more cost per step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Shorter edges than the simulation's slop (0.005 m) cannot make a polygon it accepts.
constexpr float kMinEdge = 0.5f;
// Compared with twice the area, so pieces under 0.25 square units are left out.
constexpr float kMinArea2 = 0.5f;

// A 2D affine map: columns (a, b) and (c, d), then (tx, ty).
struct Affine2 {
    // The defaults are the identity map, which Chain starts from and WriteBack uses for an object
    // without a parent.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vector2 Apply(const Vector2& p) const { return Vector2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    Affine2 operator*(const Affine2& o) const
    {
        // The right operand acts first: (m * o).Apply(p) is m.Apply(o.Apply(p)).
        return Affine2{a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                       b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const
    {
        const float det = a * d - b * c;
        // A zero scale on one axis flattens the map and leaves nothing to invert; the identity
        // avoids a division by zero.
        if (det == 0.0f) {
            return Affine2{};
        }
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The inverse must undo the move as well, so its translation is the old one sent through
        // the inverted columns and negated.
        return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Measured on the x axis alone, so a negative x scale reads as a half turn.
    float Angle() const { return std::atan2(b, a); }
    // Length of the longer axis after mapping: scales of 2 and 3 without rotation give 3.
    float MaxScale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }
};

Affine2 LocalOf(const Transform& t)
{
    const Quaternion& q = t.LocalRotation();
    const Vector3& s = t.LocalScale();
    // The columns are the images of the scaled x and y axes with z dropped, so a tilt out of the
    // plane shortens them.
    const Vector3 x = q * Vector3(s.x, 0.0f, 0.0f);
    const Vector3 y = q * Vector3(0.0f, s.y, 0.0f);
    const Vector3 p = t.LocalPosition();
    return Affine2{x.x, x.y, y.x, y.y, p.x, p.y};
}

// From the object's local space into the local space of ancestor (the space itself is left out, so
// that its scale on screen changes nothing in it).
Affine2 Chain(const Transform& from, const Transform* ancestor)
{
    Affine2 result;
    for (const Transform* t = &from; t != nullptr && t != ancestor; t = t->Parent()) {
        // The parent goes on the left because a point passes through the child's transform before
        // the parent's.
        result = LocalOf(*t) * result;
    }
    return result;
}

struct Pose {
    // Position in the space's local units, angle in radians. Equality is exact, since its job is
    // to notice a transform that was written to, however slightly.
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    bool operator==(const Pose&) const = default;
};

Pose PoseOf(const Transform& t, const Transform& space)
{
    const Affine2 m = Chain(t, &space);
    return Pose{m.tx, m.ty, m.Angle()};
}

b2Vec2 Meters(const Vector2& v) { return b2Vec2(v.x / kUnits, v.y / kUnits); }
Vector2 Units(const b2Vec2& v) { return Vector2(v.x * kUnits, v.y * kUnits); }

bool Alive(const Ref<Collider2D>& collider)
{
    return collider && !collider->IsDestroying() && collider->IsActiveAndEnabled();
}

} // namespace

struct Physics2DSpace::State {
    struct BodyRecord {
        // The map key is a bare address that a later rigidbody may reuse; this reference turns
        // empty when the original is gone and so tells the two apart.
        Ref<Rigidbody2D> owner;
        b2Body* body = nullptr;
        // The pose last agreed between object and body. A transform that differs from it was
        // changed outside the simulation.
        Pose pose;
        bool seen = false;
        // Set when fixtures, type or fixed rotation change, since Box2D then works out the mass
        // from the shapes and the rigidbody's own value must be put back.
        bool massDirty = true;
        bool fixedRotation = false;
    };
    struct FixtureRecord {
        Ref<Collider2D> collider;
        // Used for comparing and for map lookups; rigidbodyRef tells whether the object behind the
        // address still exists.
        Rigidbody2D* rigidbody = nullptr;
        Ref<Rigidbody2D> rigidbodyRef;
        b2Body* body = nullptr;
        // True when the collider has no rigidbody and sits on a static body made for it alone,
        // which must go when the fixtures go.
        bool ownBody = false;
        std::vector<b2Fixture*> fixtures;
        std::uint32_t shapeVersion = 0;
        std::uint32_t materialVersion = 0;
        Pose pose;
        bool seen = false;
    };
    struct Pending {
        // Events wait until the step is over, so they hold references that turn empty, not record
        // pointers that may be erased by then.
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> bodyA, bodyB;
        // Tells a collider that had no rigidbody from one whose rigidbody has gone since; an empty
        // reference looks the same in both cases.
        bool hadBodyA = false, hadBodyB = false;
        Vector2 point;
        Vector2 velocityA, velocityB;
    };
    struct Listener : b2ContactListener {
        State* state = nullptr;
        void BeginContact(b2Contact* contact) override { state->Begin(contact); }
        void EndContact(b2Contact* contact) override { state->End(contact); }
    };

    explicit State(const b2Vec2& gravity) : world(gravity)
    {
        // The listener keeps a plain pointer to this State, and the world one to the listener, so
        // a State must stay where it was built.
        listener.state = this;
        world.SetContactListener(&listener);
    }

    static FixtureRecord* RecordOf(b2Fixture* fixture)
    {
        return reinterpret_cast<FixtureRecord*>(fixture->GetUserData().pointer);
    }
    static std::pair<FixtureRecord*, FixtureRecord*> Key(FixtureRecord* a, FixtureRecord* b)
    {
        // Box2D may report the two fixtures in either order; sorting the addresses gives each pair
        // of colliders one counter.
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }

    // Several fixtures of one collider (a cut polygon) touching one thing are one touch.
    void Begin(b2Contact* contact)
    {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Triggers make no collision events. End skips them by the same test, which keeps the
        // counters balanced.
        if (fa->IsSensor() || fb->IsSensor()) {
            return;
        }
        FixtureRecord* a = RecordOf(fa);
        FixtureRecord* b = RecordOf(fb);
        // With a polygon cut into two pieces resting on one box, the first contact raises the
        // count to 1 and makes an event, and the second raises it to 2 and makes none. A new event
        // needs the count to fall back to zero first.
        if (++touching[Key(a, b)] != 1) {
            return;
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // Without manifold points there is no contact position to read, so the body's origin
        // serves instead.
        const b2Vec2 at = contact->GetManifold()->pointCount > 0 ? manifold.points[0] : fa->GetBody()->GetPosition();
        Pending event;
        event.a = a->collider;
        event.b = b->collider;
        event.bodyA = a->rigidbodyRef;
        event.bodyB = b->rigidbodyRef;
        event.hadBodyA = a->rigidbody != nullptr;
        event.hadBodyB = b->rigidbody != nullptr;
        event.point = Units(at);
        // Read now, because the rest of the step may change the velocities before Deliver runs.
        event.velocityA = Units(fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
        event.velocityB = Units(fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
        pending.push_back(std::move(event));
    }

    void End(b2Contact* contact)
    {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) {
            return;
        }
        const auto it = touching.find(Key(RecordOf(fa), RecordOf(fb)));
        if (it != touching.end() && --it->second <= 0) {
            touching.erase(it);
        }
    }

    // Bringing the simulation in line with the objects below the space, before each step.
    void ReconcileBodies(Physics2DSpace& space);
    void ReconcileColliders(Physics2DSpace& space);
    void DropUnseenColliders();
    void SuspendUnseenBodies();
    void ApplyMassAndForces();

    void ForgetBody(std::map<Rigidbody2D*, BodyRecord>::iterator it);
    BodyRecord& AddBody(Rigidbody2D& rb, const Pose& pose, Physics2DSpace& space);
    static void SyncBody(BodyRecord& record, const Rigidbody2D& rb, const Pose& pose);
    Rigidbody2D* BodyAbove(Collider2D& collider, const GameObject& root) const;
    FixtureRecord& AddFixtures(Collider2D& collider, Rigidbody2D* rb, const Transform& space);
    static void RefreshMaterial(FixtureRecord& record, const Collider2D& collider);

    void DropFixtures(FixtureRecord& record)
    {
        // The record must have a body and still be in the map: destroying a touching fixture makes
        // Box2D call EndContact, which reaches this record through the fixture's user data.
        // Destroying a body takes its fixtures with it, so an own body needs no loop.
        if (record.ownBody) {
            world.DestroyBody(record.body);
        } else {
            for (b2Fixture* fixture : record.fixtures) {
                record.body->DestroyFixture(fixture);
            }
            // The rigidbody's body now has fewer shapes, so its mass data must be worked out
            // again.
            if (const auto it = bodies.find(record.rigidbody); it != bodies.end()) {
                it->second.massDirty = true;
            }
        }
        record.fixtures.clear();
        record.body = nullptr;
    }

    b2World world;
    Listener listener;
    std::map<Rigidbody2D*, BodyRecord> bodies;
    std::map<Collider2D*, FixtureRecord> fixtures;
    // Number of fixture pairs now in contact for each pair of colliders. Keys are record
    // addresses, which hold because std::map does not move its elements.
    std::map<std::pair<FixtureRecord*, FixtureRecord*>, int> touching;
    // Filled by Begin during the world's step, emptied by Deliver after it.
    std::vector<Pending> pending;
};

namespace {

void ApplyMaterial(b2Fixture& fixture, const Collider2D& collider)
{
    // A collider without a material gets the default friction and bounciness of PhysicsMaterial2D.
    const PhysicsMaterial2D material = collider.SharedMaterial() ? *collider.SharedMaterial() : PhysicsMaterial2D{};
    fixture.SetFriction(material.friction);
    fixture.SetRestitution(material.bounciness);
}

// The outlines of a collider in the body's local units (circles answer through the radius).
struct Outline {
    bool circle = false;
    Vector2 center;
    float radius = 0.0f;
    std::vector<std::vector<Vector2>> polygons;
};

Outline OutlineOf(const Collider2D& collider, const Transform& space, const Pose& bodyPose)
{
    const Affine2 full = Chain(collider.GetTransform(), &space);
    const float cosA = std::cos(-bodyPose.angle);
    const float sinA = std::sin(-bodyPose.angle);
    // Takes a collider point to the space, then undoes the body's position and rotation. Scale
    // stays in the result, because a Box2D body has none. With the body at (100, 0) turned by 90
    // degrees, the space point (100, 50) becomes (50, 0).
    const auto toBody = [&](const Vector2& local) {
        const Vector2 p = full.Apply(local + collider.Offset());
        const float dx = p.x - bodyPose.x;
        const float dy = p.y - bodyPose.y;
        return Vector2(cosA * dx - sinA * dy, sinA * dx + cosA * dy);
    };
    Outline outline;
    if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
        outline.circle = true;
        outline.center = toBody(Vector2());
        // Box2D circles cannot be stretched into ellipses, so under uneven scale the larger axis
        // decides: radius 10 under scales 2 and 3 gives 30.
        outline.radius = circle->Radius() * full.MaxScale();
    } else if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        const Vector2 h(box->Size().x * 0.5f, box->Size().y * 0.5f);
        // The corners are mapped one by one, so rotation and uneven scale carry over. A mirroring
        // scale reverses their order, which ConvexPieces turns round again.
        outline.polygons.push_back({toBody(Vector2(-h.x, -h.y)), toBody(Vector2(h.x, -h.y)), toBody(Vector2(h.x, h.y)),
                                    toBody(Vector2(-h.x, h.y))});
    } else if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(&collider)) {
        for (std::size_t i = 0; i < polygon->PathCount(); ++i) {
            std::vector<Vector2> path;
            for (const Vector2& p : polygon->GetPath(i)) {
                path.push_back(toBody(p));
            }
            outline.polygons.push_back(std::move(path));
        }
    }
    // A collider of another type leaves with no polygons, which AddFixtures reports as having no
    // shape.
    return outline;
}

std::vector<b2Fixture*> MakeFixtures(b2Body& body, const Collider2D& collider, const Outline& outline, void* user)
{
    b2FixtureDef def;
    // Any equal positive density will do: it sets how mass is spread over the shapes, and
    // ApplyMassAndForces scales the total to the rigidbody's mass.
    def.density = 1.0f;
    def.isSensor = collider.IsTrigger();
    // user must be the record's final address, since RecordOf casts it back in every contact
    // callback.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(user);
    std::vector<b2Fixture*> made;
    const auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        // CreateFixture clones the shape, so callers may pass one that lives on the stack.
        b2Fixture* fixture = body.CreateFixture(&def);
        ApplyMaterial(*fixture, collider);
        made.push_back(fixture);
    };
    if (outline.circle) {
        if (outline.radius > 0.0f) {
            b2CircleShape shape;
            shape.m_p = Meters(outline.center);
            shape.m_radius = outline.radius / kUnits;
            add(shape);
        }
        return made;
    }
    for (const std::vector<Vector2>& path : outline.polygons) {
        // The vertex limit is Box2D's own for one polygon, so a larger or concave path becomes
        // several fixtures of the same collider.
        for (const std::vector<Vector2>& piece : physics2d::ConvexPieces(path, b2_maxPolygonVertices, kMinEdge)) {
            if (std::fabs(physics2d::SignedArea2(piece)) < kMinArea2) {
                continue;
            }
            std::vector<b2Vec2> points;
            for (const Vector2& p : piece) {
                points.push_back(Meters(p));
            }
            b2PolygonShape shape;
            shape.Set(points.data(), static_cast<int32>(points.size()));
            add(shape);
        }
    }
    return made;
}

void Hand(GameObject& object, const Collision2D& collision)
{
    for (Component* component : object.GetAllComponents()) {
        auto* handler = dynamic_cast<ICollision2DHandler*>(component);
        // Checked for each component just before its call, because an earlier handler may have
        // disabled or destroyed it.
        if (handler == nullptr || component->IsDestroying() || !component->IsActiveAndEnabled()) {
            continue;
        }
        // A handler that throws is logged and the next ones still run; otherwise the exception
        // would cut off the rest of the step's events.
        try {
            handler->OnCollisionEnter2D(collision);
        } catch (const std::exception& e) {
            Log::Error("OnCollisionEnter2D of " + object.Path() + " threw: " + e.what());
        }
    }
}

} // namespace

GameObject* Collision2D::gameObject() const { return collider ? &collider->GetGameObject() : nullptr; }

Physics2DSpace::Physics2DSpace() = default;
// Out of line, where State is complete; a copy starts without a simulation.
Physics2DSpace::Physics2DSpace(const Physics2DSpace& other) = default;

Physics2DSpace::~Physics2DSpace() = default;

void Physics2DSpace::ReadTemplate(TemplateReader& /*reader*/, Physics2DSpace& /*space*/) {}

void Physics2DSpace::Awake()
{
    Physics2DWorld* world = Physics2DWorld::Get();
    // Without a world this fallback, in local units per second squared, applies. Step takes over
    // the world's value whenever there is one.
    const Vector2 gravity = world != nullptr ? world->Gravity() : Vector2(0.0f, -981.0f);
    m_Runtime.state = std::make_unique<State>(Meters(gravity));
    if (world != nullptr) {
        world->Add(*this);
    }
}

void Physics2DSpace::OnDestroy()
{
    // Without a state no body was made here, so there are no rigidbodies to detach.
    if (!m_Runtime.state) {
        return;
    }
    for (auto& [key, record] : m_Runtime.state->bodies) {
        if (record.owner) {
            // Rigidbodies hold plain pointers to Box2D bodies. These must be cleared before the
            // reset below frees the world and all its bodies.
            record.owner->m_Runtime.body = nullptr;
            record.owner->m_Runtime.space = Ref<Physics2DSpace>();
        }
    }
    m_Runtime.state.reset();
}

void Physics2DSpace::Step(float dt)
{
    if (!m_Runtime.state) {
        return;
    }
    if (Physics2DWorld* world = Physics2DWorld::Get()) {
        // Read again at each step, so a change of gravity reaches a running space.
        m_Runtime.state->world.SetGravity(Meters(world->Gravity()));
    }
    Reconcile();
    // Box2D locks its world during this call and refuses to create or destroy bodies. Contacts are
    // therefore queued, and handlers run from Deliver, where they may change objects and see the
    // positions already written back.
    m_Runtime.state->world.Step(dt, kVelocityIterations, kPositionIterations);
    ++m_Runtime.stepCount;
    WriteBack();
    Deliver();
}

void Physics2DSpace::Reconcile()
{
    // The order matters. Colliders look for bodies marked as seen, so bodies come first. Fixtures
    // are dropped before the bodies under them are destroyed, or records would point at freed
    // bodies. Mass comes last, because both adding and dropping fixtures mark it dirty.
    State& s = *m_Runtime.state;
    s.ReconcileBodies(*this);
    s.ReconcileColliders(*this);
    s.DropUnseenColliders();
    s.SuspendUnseenBodies();
    s.ApplyMassAndForces();
}

// Bodies: made for new ones, moved where code put them, out of the simulation while hidden.
void Physics2DSpace::State::ReconcileBodies(Physics2DSpace& space)
{
    const Transform& spaceTransform = space.GetTransform();
    for (auto& [key, record] : bodies) {
        record.seen = false;
    }
    for (Rigidbody2D* rb : space.GetGameObject().GetComponentsInChildren<Rigidbody2D>(false)) {
        // The search also reaches objects below a nested space; those belong to the nearest space
        // above them and are left to it.
        if (!rb->Enabled() || rb->IsDestroying() ||
            rb->GetGameObject().GetComponentInParent<Physics2DSpace>() != &space) {
            continue;
        }
        auto it = bodies.find(rb);
        if (it != bodies.end() && !it->second.owner) {
            ForgetBody(it);
            it = bodies.end();
        }
        const Pose pose = PoseOf(rb->GetTransform(), spaceTransform);
        BodyRecord& record = it == bodies.end() ? AddBody(*rb, pose, space) : it->second;
        record.seen = true;
        SyncBody(record, *rb, pose);
    }
}

// Another body took the address of one that is gone: the old body goes, and the fixtures on it.
void Physics2DSpace::State::ForgetBody(std::map<Rigidbody2D*, BodyRecord>::iterator it)
{
    for (auto& [ckey, fixture] : fixtures) {
        // Records are detached before the body is destroyed, since that frees their fixtures. They
        // stay in the map, because EndContact still reads them during DestroyBody; the null body
        // tells ReconcileColliders there is nothing left to drop.
        if (fixture.body == it->second.body) {
            fixture.body = nullptr;
            fixture.fixtures.clear();
            fixture.seen = false;
        }
    }
    world.DestroyBody(it->second.body);
    bodies.erase(it);
}

// A body for a rigidbody new to the simulation, with the velocities code gave it before.
Physics2DSpace::State::BodyRecord& Physics2DSpace::State::AddBody(Rigidbody2D& rb, const Pose& pose,
                                                                  Physics2DSpace& space)
{
    b2BodyDef def;
    def.position.Set(pose.x / kUnits, pose.y / kUnits);
    def.angle = pose.angle;
    BodyRecord record;
    record.owner = Ref<Rigidbody2D>(&rb);
    record.body = world.CreateBody(&def);
    record.pose = pose;
    // The reference stays valid while other bodies are added, as std::map does not move its
    // elements.
    BodyRecord& added = bodies.emplace(&rb, std::move(record)).first->second;
    rb.m_Runtime.body = added.body;
    rb.m_Runtime.space = Ref<Physics2DSpace>(&space);
    rb.m_Runtime.body->SetLinearVelocity(Meters(rb.m_Runtime.pendingVelocity));
    rb.m_Runtime.body->SetAngularVelocity(rb.m_Runtime.pendingAngularVelocity / kDegrees);
    rb.m_Runtime.pendingVelocity = Vector2();
    rb.m_Runtime.pendingAngularVelocity = 0.0f;
    return added;
}

// The body takes the rigidbody's settings, and the pose where code put its object.
void Physics2DSpace::State::SyncBody(BodyRecord& record, const Rigidbody2D& rb, const Pose& pose)
{
    b2Body& body = *record.body;
    const b2BodyType type = rb.m_Fields.bodyType == RigidbodyType2D::Static      ? b2_staticBody
                            : rb.m_Fields.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                                 : b2_dynamicBody;
    if (body.GetType() != type) {
        body.SetType(type);
        // SetType makes Box2D compute the mass from the shapes again, which overwrites the value
        // set earlier.
        record.massDirty = true;
    }
    // A body that was suspended while hidden comes back here, the first time its rigidbody is seen
    // again.
    if (!body.IsEnabled()) {
        body.SetEnabled(true);
    }
    body.SetLinearDamping(rb.m_Fields.drag);
    body.SetAngularDamping(rb.m_Fields.angularDrag);
    body.SetGravityScale(rb.m_Fields.gravityScale);
    // A bullet is also swept against other moving bodies, so that fast ones do not pass through
    // each other between steps.
    body.SetBullet(rb.m_Fields.collisionDetection == CollisionDetectionMode2D::Continuous);
    if (record.fixedRotation != rb.m_Fields.freezeRotation) {
        record.fixedRotation = rb.m_Fields.freezeRotation;
        body.SetFixedRotation(record.fixedRotation);
        // SetFixedRotation recomputes the mass data as SetType does.
        record.massDirty = true;
    }
    // After a step WriteBack stores the pose it wrote, so an object left alone compares equal and
    // its body is not placed anew. SetTransform does not wake a sleeping body, hence the explicit
    // call.
    if (!(pose == record.pose)) {
        body.SetTransform(b2Vec2(pose.x / kUnits, pose.y / kUnits), pose.angle);
        body.SetAwake(true);
        record.pose = pose;
    }
}

// Colliders: fixtures of the nearest body above them, or of a static body of their own.
void Physics2DSpace::State::ReconcileColliders(Physics2DSpace& space)
{
    const Transform& spaceTransform = space.GetTransform();
    for (auto& [key, record] : fixtures) {
        record.seen = false;
    }
    for (Collider2D* collider : space.GetGameObject().GetComponentsInChildren<Collider2D>(false)) {
        if (!collider->Enabled() || collider->IsDestroying() ||
            collider->GetGameObject().GetComponentInParent<Physics2DSpace>() != &space) {
            continue;
        }
        Rigidbody2D* const rb = BodyAbove(*collider, space.GetGameObject());
        auto it = fixtures.find(collider);
        if (it != fixtures.end()) {
            FixtureRecord& old = it->second;
            // Fixtures are kept only while the collider, its body and its shape are the same. The
            // references guard against reused addresses: an empty one means the pointer now names
            // another object.
            const bool same = old.collider && old.rigidbody == rb && old.shapeVersion == collider->ShapeVersion() &&
                              (rb == nullptr || old.rigidbodyRef);
            if (!same) {
                if (old.body != nullptr) {
                    DropFixtures(old);
                }
                fixtures.erase(it);
                it = fixtures.end();
            }
        }
        FixtureRecord& record = it == fixtures.end() ? AddFixtures(*collider, rb, spaceTransform) : it->second;
        record.seen = true;
        if (record.materialVersion != collider->MaterialVersion()) {
            RefreshMaterial(record, *collider);
        }
        // Fixtures on a rigidbody move with its body; a static body made for one collider has to
        // be placed from that collider's transform.
        if (record.ownBody) {
            const Pose pose = PoseOf(collider->GetTransform(), spaceTransform);
            if (!(pose == record.pose)) {
                record.body->SetTransform(b2Vec2(pose.x / kUnits, pose.y / kUnits), pose.angle);
                record.pose = pose;
            }
        }
    }
}

// The rigidbody of the nearest object from the collider's up to the space's that has one, when it is
// in this step; null for a collider of no body.
Rigidbody2D* Physics2DSpace::State::BodyAbove(Collider2D& collider, const GameObject& root) const
{
    for (GameObject* object = &collider.GetGameObject(); object != nullptr && object != &root;
         object = object->Parent()) {
        if (Rigidbody2D* rb = object->GetComponent<Rigidbody2D>()) {
            // The nearest rigidbody decides, with no search further up. If it is disabled, the
            // collider gets a static body of its own, as if it had no rigidbody.
            if (const auto found = bodies.find(rb); found != bodies.end() && found->second.seen) {
                return rb;
            }
            return nullptr;
        }
    }
    return nullptr;
}

// Fixtures for a collider new to the simulation (or changed), on the body rb or on a static body of its own.
Physics2DSpace::State::FixtureRecord& Physics2DSpace::State::AddFixtures(Collider2D& collider, Rigidbody2D* rb,
                                                                         const Transform& space)
{
    FixtureRecord fresh;
    fresh.collider = Ref<Collider2D>(&collider);
    fresh.rigidbody = rb;
    fresh.rigidbodyRef = Ref<Rigidbody2D>(rb);
    fresh.shapeVersion = collider.ShapeVersion();
    fresh.materialVersion = collider.MaterialVersion();
    // The record goes into the map before any fixture is made, because its address there becomes
    // the fixtures' user data. The caller has erased any earlier record, so this inserts a new
    // one.
    FixtureRecord& record = fixtures.emplace(&collider, std::move(fresh)).first->second;
    Pose bodyPose;
    if (rb != nullptr) {
        BodyRecord& body = bodies.at(rb);
        record.body = body.body;
        // The pose SyncBody has just put on the body, so the outline is measured from where the
        // body really is.
        bodyPose = body.pose;
        body.massDirty = true;
    } else {
        bodyPose = PoseOf(collider.GetTransform(), space);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(bodyPose.x / kUnits, bodyPose.y / kUnits);
        def.angle = bodyPose.angle;
        record.body = world.CreateBody(&def);
        record.ownBody = true;
        record.pose = bodyPose;
    }
    const Outline outline = OutlineOf(collider, space, bodyPose);
    record.fixtures = MakeFixtures(*record.body, collider, outline, &record);
    // The record stays even without fixtures, so the warning comes once and not at every step,
    // until the collider is rebuilt.
    if (record.fixtures.empty()) {
        Log::Warning("[Physics2D] " + collider.GetGameObject().Path() + " has no shape to simulate");
    }
    return record;
}

// Touching contacts take the new mix at once, not from their next begin.
void Physics2DSpace::State::RefreshMaterial(FixtureRecord& record, const Collider2D& collider)
{
    record.materialVersion = collider.MaterialVersion();
    for (b2Fixture* fixture : record.fixtures) {
        ApplyMaterial(*fixture, collider);
    }
    // A Box2D contact stores its mixed friction and restitution when it is made. The list covers
    // the whole body, so contacts of other colliders on it are passed over.
    for (b2ContactEdge* edge = record.body->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (RecordOf(contact->GetFixtureA()) == &record || RecordOf(contact->GetFixtureB()) == &record) {
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
}

// Colliders no longer below the space, or hidden, lose their fixtures.
void Physics2DSpace::State::DropUnseenColliders()
{
    for (auto it = fixtures.begin(); it != fixtures.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.body != nullptr) {
            // Must run before the erase: the EndContact calls it sets off remove this record's
            // address from touching while the record still exists.
            DropFixtures(it->second);
        }
        it = fixtures.erase(it);
    }
}

// A hidden rigidbody's body leaves the simulation (the force of its step taken back); the body of one
// that is gone is destroyed.
void Physics2DSpace::State::SuspendUnseenBodies()
{
    for (auto it = bodies.begin(); it != bodies.end();) {
        BodyRecord& record = it->second;
        if (record.seen) {
            ++it;
            continue;
        }
        // The colliders' fixtures were dropped earlier in the pass, so no record still refers to
        // this body.
        if (!record.owner) {
            world.DestroyBody(record.body);
            it = bodies.erase(it);
            continue;
        }
        if (record.body->IsEnabled()) {
            Rigidbody2D& rb = *record.owner;
            // Box2D offers no way to clear one body's force, so the opposite force is added to
            // bring this share to zero.
            if (rb.m_Runtime.stepForce.x != 0.0f || rb.m_Runtime.stepForce.y != 0.0f) {
                record.body->ApplyForceToCenter(Meters(Vector2(-rb.m_Runtime.stepForce.x, -rb.m_Runtime.stepForce.y)),
                                                true);
                rb.m_Runtime.stepForce = Vector2();
            }
            // Disabled, not destroyed, so the body still exists when the rigidbody is shown again.
            record.body->SetEnabled(false);
        }
        ++it;
    }
}

// The mass the rigidbody asks for, once its fixtures or type changed, and the forces and impulses code
// added since the last step.
void Physics2DSpace::State::ApplyMassAndForces()
{
    for (auto& [rb, record] : bodies) {
        // Hidden rigidbodies keep their pending forces and impulses until they take part again.
        if (!record.seen || !record.owner) {
            continue;
        }
        if (record.massDirty && record.body->GetType() == b2_dynamicBody) {
            b2MassData mass;
            // ResetMassData finds the centre and inertia from the shapes, and inertia grows in
            // step with mass. If the shapes give mass 4 and inertia 2 and the rigidbody asks for
            // 1, inertia becomes 0.5 and the centre stays.
            record.body->ResetMassData();
            record.body->GetMassData(&mass);
            const float wanted = rb->m_Fields.mass;
            if (mass.mass > 0.0f) {
                mass.I *= wanted / mass.mass;
            }
            mass.mass = wanted;
            record.body->SetMassData(&mass);
        }
        record.massDirty = false;
        // Cleared once applied, so a force acts for one step unless code adds it again.
        if (rb->m_Runtime.pendingForce.x != 0.0f || rb->m_Runtime.pendingForce.y != 0.0f) {
            record.body->ApplyForceToCenter(Meters(rb->m_Runtime.pendingForce), true);
            rb->m_Runtime.pendingForce = Vector2();
        }
        // An impulse changes velocity at once by impulse over mass, so the wanted mass has to be
        // set before this point.
        if (rb->m_Runtime.pendingImpulse.x != 0.0f || rb->m_Runtime.pendingImpulse.y != 0.0f) {
            record.body->ApplyLinearImpulseToCenter(Meters(rb->m_Runtime.pendingImpulse), true);
            rb->m_Runtime.pendingImpulse = Vector2();
        }
    }
}

void Physics2DSpace::WriteBack()
{
    State& s = *m_Runtime.state;
    const Transform& space = GetTransform();
    for (auto& [rb, record] : s.bodies) {
        // The step that used this force is over, so SuspendUnseenBodies must not take it back
        // later.
        if (record.owner) {
            rb->m_Runtime.stepForce = Vector2();
        }
        if (!record.seen || !record.owner || !record.body->IsEnabled() || record.body->GetType() == b2_staticBody) {
            continue;
        }
        Transform& t = rb->GetTransform();
        const Transform* parent = t.Parent();
        const Affine2 up = parent != nullptr ? Chain(*parent, &space) : Affine2{};
        // Box2D gives a position in the space, while the transform wants one relative to its
        // parent. With the parent at (100, 0) and scale 2, a body at (140, 0) gets local position
        // (20, 0).
        const Vector2 local = up.Inverse().Apply(Units(record.body->GetPosition()));
        const Vector3 old = t.LocalPosition();
        // Depth has no part in the simulation, so z is carried over.
        t.SetLocalPosition(Vector3(local.x, local.y, old.z));
        if (!rb->m_Fields.freezeRotation) {
            t.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, (record.body->GetAngle() - up.Angle()) * kDegrees));
        }
        // Read back from the transform and not taken from the body: rounding in the conversions
        // would otherwise make the next SyncBody see a move and reset the body.
        record.pose = PoseOf(t, space);
    }
}

void Physics2DSpace::Deliver()
{
    if (!m_Runtime.state || m_Runtime.state->pending.empty()) {
        return;
    }
    // Moved into a local, so the events outlive the state if a handler destroys this space;
    // nothing below touches the state once handlers run. A moved-from vector has no promised
    // content, hence the clear.
    std::vector<State::Pending> events = std::move(m_Runtime.state->pending);
    m_Runtime.state->pending.clear();
    // A handler may hide a body or a collider: what is gone hears nothing more of this step.
    const auto alive = [](const State::Pending& e) {
        const auto bodyAlive = [](const Ref<Rigidbody2D>& body, bool had) {
            return !had || (body && !body->IsDestroying() && body->IsActiveAndEnabled());
        };
        return Alive(e.a) && Alive(e.b) && bodyAlive(e.bodyA, e.hadBodyA) && bodyAlive(e.bodyB, e.hadBodyB);
    };
    const auto side = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other, const Ref<Rigidbody2D>& selfBody,
                         const Ref<Rigidbody2D>& otherBody, const Vector2& point, const Vector2& selfVelocity,
                         const Vector2& otherVelocity) {
        Collision2D collision;
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = otherBody;
        collision.point = point;
        // Each side sees the other's motion. If a moves at (3, 0) and b rests, a is told (-3, 0)
        // and b is told (3, 0).
        collision.relativeVelocity = otherVelocity - selfVelocity;
        GameObject& object = self->GetGameObject();
        Hand(object, collision);
        // The body's object hears the contact too, but not twice when it is also the collider's
        // object. self is tested again because the first handlers may have destroyed the collider.
        if (selfBody && &selfBody->GetGameObject() != &object && self) {
            Hand(selfBody->GetGameObject(), collision);
        }
    };
    for (const State::Pending& e : events) {
        if (!alive(e)) {
            continue;
        }
        side(e.a, e.b, e.bodyA, e.bodyB, e.point, e.velocityA, e.velocityB);
        // Handlers on the first side may have hidden or destroyed either party, in which case the
        // second side is not told.
        if (!alive(e)) {
            continue;
        }
        side(e.b, e.a, e.bodyB, e.bodyA, e.point, e.velocityB, e.velocityA);
    }
}

} // namespace engine
