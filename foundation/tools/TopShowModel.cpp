/*
 * Switches a camera and its object on and off through static calls, which act on the instance that
 * Awake stored last. Before any Awake, or once that instance is destroyed, Show and Hide do
 * nothing and Camera gives null.
 */
#include "foundation/tools/TopShowModel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void TopShowModel::Awake()
{
    // A later instance replaces the earlier one.
    mInstance = this;
    mCamera = GetGameObject().GetComponent<engine::Camera>();
}

void TopShowModel::OnDestroy()
{
    // An older instance destroyed after being replaced must not clear the reference to its
    // successor.
    if (mInstance.Get() == this) {
        mInstance.Reset();
    }
}

engine::Camera* TopShowModel::Camera()
{
    TopShowModel* instance = mInstance.Get();
    return instance != nullptr ? instance->mCamera.Get() : nullptr;
}

void TopShowModel::Show()
{
    if (TopShowModel* instance = mInstance.Get()) {
        if (engine::Camera* camera = instance->mCamera.Get()) {
            camera->SetDepth(3.0f);
        }
        instance->GetGameObject().SetActive(true);
    }
}

void TopShowModel::Hide()
{
    if (TopShowModel* instance = mInstance.Get()) {
        if (engine::Camera* camera = instance->mCamera.Get()) {
            camera->SetDepth(-1.0f);
        }
        instance->GetGameObject().SetActive(false);
    }
}
