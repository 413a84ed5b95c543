#pragma once

#include "ant_view/infrastructure/IAntViewFactory.h"

#include <string>

class AntObjectPool;

// The factory over the scene node's four templates (resource paths; an empty one is missing): picture
// cells and ants come from the pool, boxes and holes are built fresh and boxes destroyed on release.
class TemplateAntViewFactory : public IAntViewFactory {
public:
    TemplateAntViewFactory(std::string antTemplate, std::string pixelTemplate, std::string boxTemplate,
                           std::string holeTemplate, AntObjectPool* pool);

    engine::GameObject* CreatePixel(const engine::Vector3& position, engine::GameObject* parent) override;
    engine::GameObject* CreateAnt(const engine::Vector3& position, engine::GameObject* parent) override;
    engine::GameObject* CreateBox(const engine::Vector3& position, engine::GameObject* parent) override;
    engine::GameObject* CreateHole(const engine::Vector3& position, engine::GameObject* parent) override;
    void ReleasePixel(engine::GameObject* object) override;
    void ReleaseAnt(engine::GameObject* object) override;
    void ReleaseBox(engine::GameObject* object) override;

private:
    engine::GameObject* Pooled(const std::string& templatePath, const engine::Vector3& position,
                               engine::GameObject* parent);
    engine::GameObject* Fresh(const std::string& templatePath, const engine::Vector3& position,
                              engine::GameObject* parent);
    void ReleasePooled(const std::string& templatePath, engine::GameObject* object);

    std::string _antTemplate;
    std::string _pixelTemplate;
    std::string _antBoxTemplate;
    std::string _antHoleTemplate;
    AntObjectPool* _pool;
};
