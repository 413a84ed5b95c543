/*
 * Binds the figure's parts in Awake and puts the stored colour and hidden state on them in
 * RefreshItem, so a changed field shows only after the next refresh.
 */
#include "car_playtest/pieces/EditTrashItem.h"

#include "car_playtest/pieces/PieceResources.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SceneTextLabel.h"

// Takes over the data but not the bound parts; those stay empty until the copy's own Awake finds
// them below its own object.
EditTrashItem::EditTrashItem(const EditTrashItem& other)
    : engine::Component(other),
      trashConfig(other.trashConfig),
      blockColor(other.blockColor),
      Row(other.Row),
      Col(other.Col)
{}

void EditTrashItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    _collider2D = root.GetComponent<engine::Collider2D>();
    meshRenderer = PieceResources::ChildComponent<engine::MeshRenderer>(root, "Mesh");
    _text = PieceResources::ChildComponent<engine::SceneTextLabel>(root, "Text");
}

void EditTrashItem::InitBlockItem(int row, int col)
{
    Row = row;
    Col = col;
}

void EditTrashItem::RefreshItem()
{
    if (meshRenderer) {
        // A colour that yields no material leaves the present one on the model.
        if (const std::shared_ptr<engine::Material> material = GetMaterial(blockColor)) {
            meshRenderer->SetMaterial(material);
        }
    }
    if (_text) {
        _text->GetGameObject().SetActive(trashConfig.IsHidden);
    }
}

std::shared_ptr<engine::Material> EditTrashItem::GetMaterial(BlockColor color)
{
    return PieceResources::OwnMaterial(CarRules::ShearMaterialPath(color));
}
