#pragma once
// EditTrashItem: the level editor's passenger figure: a model in the passenger's colour and a mark
// while the passenger is hidden.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/level/GameLevelConfig.h"

#include <memory>

namespace engine {
class Collider2D;
class Material;
class MeshRenderer;
class SceneTextLabel;
} // namespace engine

/// A passenger in the editor.
class EditTrashItem : public engine::Component {
public:
    EditTrashItem() = default;
    EditTrashItem(const EditTrashItem& other);

    TrashConfig trashConfig;
    BlockColor blockColor = BlockColor::Red;
    int Row = 0;
    int Col = 0;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Collider2D> _collider2D;
    engine::Ref<engine::SceneTextLabel> _text;

    void InitBlockItem(int row, int col);
    /// The model in blockColor; the mark shown while the passenger is hidden.
    void RefreshItem();
    /// An own copy of "Materials/Y_Shear_{0}" with the colour's value; null when there is none.
    std::shared_ptr<engine::Material> GetMaterial(BlockColor color);

protected:
    void Awake() override;
};
