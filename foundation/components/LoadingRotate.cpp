/*
 * Turns the object in proportion to each frame's length: at speed 200, a frame of 0.05 s adds 10
 * degrees.
 */
#include "foundation/components/LoadingRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

void LoadingRotate::ReadTemplate(engine::TemplateReader& reader, LoadingRotate& rotate)
{
    reader("speed", rotate.speed);
}

void LoadingRotate::Update()
{
    GetTransform().Rotate(engine::Vector3(0.0f, 0.0f, speed * engine::Time::DeltaTime()), engine::Space::Self);
}
