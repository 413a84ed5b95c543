/*
 * Turns each create call into either a pool request or a fresh instantiation, with the template
 * path chosen by the kind of object. Picture cells and ants go through Pooled and come back
 * through ReleasePooled with the same path, which keeps each kind in its own pool bucket. Boxes
 * and holes go through Fresh and do not touch the pool.
 */
#include "ant_view/infrastructure/TemplateAntViewFactory.h"

#include "ant_view/infrastructure/AntObjectPool.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"

namespace {

// Logged for an empty template path and also when a pooled object is asked for without a pool.
constexpr const char* MissingTemplate = "[Ant] 工厂缺少 prefab 引用——请在 AntGameNode 上拖入对应 prefab";

} // namespace

// The pool is held as a plain pointer and not owned, so it has to outlive the factory's use of it;
// without one, boxes and holes can still be created.
TemplateAntViewFactory::TemplateAntViewFactory(std::string antTemplate, std::string pixelTemplate,
                                               std::string boxTemplate, std::string holeTemplate, AntObjectPool* pool)
    : _antTemplate(std::move(antTemplate)),
      _pixelTemplate(std::move(pixelTemplate)),
      _antBoxTemplate(std::move(boxTemplate)),
      _antHoleTemplate(std::move(holeTemplate)),
      _pool(pool)
{}

engine::GameObject* TemplateAntViewFactory::Pooled(const std::string& templatePath, const engine::Vector3& position,
                                                   engine::GameObject* parent)
{
    // Both are checked before the pool is reached, so a missing setting gives an error and null
    // instead of a bucket under an empty path.
    if (templatePath.empty() || _pool == nullptr) {
        engine::Log::Error(MissingTemplate);
        return nullptr;
    }
    return _pool->Get(templatePath, position, engine::Quaternion::Identity(), parent);
}

engine::GameObject* TemplateAntViewFactory::Fresh(const std::string& templatePath, const engine::Vector3& position,
                                                  engine::GameObject* parent)
{
    if (templatePath.empty()) {
        engine::Log::Error(MissingTemplate);
        return nullptr;
    }
    return engine::Instantiate(templatePath, position, engine::Quaternion::Identity(), parent);
}

void TemplateAntViewFactory::ReleasePooled(const std::string& templatePath, engine::GameObject* object)
{
    if (object == nullptr) {
        return;
    }
    // Tweens are stopped here as well as in the pool, so they end even when there is no pool or
    // the pool refuses the object.
    engine::Tweens::Kill(object->GetTransform());
    if (_pool != nullptr) {
        _pool->Release(templatePath, object);
    }
}

engine::GameObject* TemplateAntViewFactory::CreatePixel(const engine::Vector3& position, engine::GameObject* parent)
{
    return Pooled(_pixelTemplate, position, parent);
}

engine::GameObject* TemplateAntViewFactory::CreateAnt(const engine::Vector3& position, engine::GameObject* parent)
{
    return Pooled(_antTemplate, position, parent);
}

engine::GameObject* TemplateAntViewFactory::CreateBox(const engine::Vector3& position, engine::GameObject* parent)
{
    return Fresh(_antBoxTemplate, position, parent);
}

engine::GameObject* TemplateAntViewFactory::CreateHole(const engine::Vector3& position, engine::GameObject* parent)
{
    return Fresh(_antHoleTemplate, position, parent);
}

void TemplateAntViewFactory::ReleasePixel(engine::GameObject* object) { ReleasePooled(_pixelTemplate, object); }

void TemplateAntViewFactory::ReleaseAnt(engine::GameObject* object) { ReleasePooled(_antTemplate, object); }

// Boxes are built fresh for each request, so release destroys them; handing one to the pool would
// only draw its warning about foreign objects.
void TemplateAntViewFactory::ReleaseBox(engine::GameObject* object)
{
    if (object != nullptr) {
        engine::Destroy(*object);
    }
}
