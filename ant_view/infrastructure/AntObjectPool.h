#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class GameObject;
}

// Parks scene objects of one level by template and hands them out again, so that picture cells and ants
// are recycled instead of built and destroyed. Parked objects hang inactive under "[AntPool]".
class AntObjectPool {
public:
    AntObjectPool();
    ~AntObjectPool();
    AntObjectPool(const AntObjectPool&) = delete;
    AntObjectPool& operator=(const AntObjectPool&) = delete;

    // A parked object of the template (tweens killed, moved under parent, placed, activated), else a new
    // instance; null when the template does not build.
    engine::GameObject* Get(const std::string& templatePath, const engine::Vector3& position,
                            const engine::Quaternion& rotation, engine::GameObject* parent);
    // Parks an object this pool handed out; a foreign or repeated release only warns.
    void Release(const std::string& templatePath, engine::GameObject* object);
    // Destroys the pool root with every parked object and forgets everything.
    void Dispose();

    // Parked objects of the template (for tests and benchmarks).
    std::size_t ParkedCount(const std::string& templatePath) const;

private:
    struct PoolBucket {
        std::vector<engine::Ref<engine::GameObject>> Stack;
        engine::Ref<engine::GameObject> Root;
        // The template built once, out of the scene: new instances are copies of it, which skips reading
        // the template's text for each of a big picture's cells. Null when it cannot be copied whole.
        std::unique_ptr<engine::GameObject> Prototype;
        bool PrototypeTried = false;
    };

    // A new instance of the bucket's template, from its prototype when it has one.
    engine::GameObject* NewInstance(PoolBucket& bucket, const std::string& templatePath,
                                    const engine::Vector3& position, const engine::Quaternion& rotation,
                                    engine::GameObject* parent);

    PoolBucket& BucketOf(const std::string& templatePath);

    std::map<std::string, PoolBucket> _buckets;
    engine::Ref<engine::GameObject> _poolRoot;
    std::unordered_set<const engine::GameObject*> _out;
};
