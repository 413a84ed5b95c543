/*
 * Hands out cell objects by kind name and takes them back for reuse, making a new one only when no
 * idle one is left. SetLoopContent and RegisterCell come first; GetObject then takes from the
 * kind's queue or falls back to CreateObject. Creation stamps the name on the cell, and
 * ReturnObject uses that stamp to find the queue again. Objects are held through references that
 * can turn null, so they are checked before use.
 */
#include "foundation/scroll_list/LoopObjectPool.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"

void LoopObjectPool::SetLoopContent(engine::RectTransform* content)
{
    _contentTrans = content;
    // A later call changes the content but keeps the existing holder, and with it the idle cells
    // parked there.
    if (_objectPoolContainer || content == nullptr) {
        return;
    }
    engine::GameObject* contentParent = content->GetGameObject().Parent();
    engine::RectTransform& holder = engine::RectTransform::CreateObject("ObjectPoolContainer", contentParent);
    holder.SetLocalPosition(engine::Vector3::Zero());
    holder.SetLocalScale(engine::Vector3::One());
    _objectPoolContainer = holder.GetGameObject();
}

bool LoopObjectPool::RegisterCell(const std::string& cellName, engine::GameObject& cellTemplate, LoopCellType cellType)
{
    // Refusing a known name keeps the first template and class, so idle cells of one kind never
    // come from two different templates.
    if (_templateDic.contains(cellName) || _cellTypeDic.contains(cellName)) {
        engine::Log::Error("LoopObjectPool: the cell \"" + cellName + "\" is already registered");
        return false;
    }
    _templateDic.emplace(cellName, engine::Ref<engine::GameObject>(cellTemplate));
    _cellTypeDic.emplace(cellName, std::move(cellType));
    return true;
}

engine::GameObject* LoopObjectPool::GetObject(const std::string& cellName)
{
    // The lookup creates the queue on the first request for a name. ReturnObject depends on this,
    // since it parks only cells whose queue exists.
    auto& queue = _poolDic[cellName];
    engine::GameObject* cell = nullptr;
    while (!queue.empty() && cell == nullptr) {
        // An idle cell destroyed from outside is skipped.
        cell = queue.front().Get();
        queue.pop_front();
        if (cell != nullptr && cell->IsDestroying()) {
            cell = nullptr;
        }
    }
    if (cell == nullptr) {
        cell = CreateObject(cellName);
        if (cell == nullptr) {
            return nullptr;
        }
    }
    // Reused cells were parked inactive under the holder, so they are activated and moved back to
    // the content here; new cells take the same path.
    cell->SetActive(true);
    if (engine::RectTransform* content = _contentTrans.Get()) {
        cell->SetParent(&content->GetGameObject(), false);
    }
    cell->GetTransform().SetLocalScale(engine::Vector3::One());
    return cell;
}

void LoopObjectPool::ReturnObject(engine::GameObject& cellObject)
{
    BaseCell* cell = cellObject.GetComponent<BaseCell>();
    if (cell == nullptr) {
        engine::Log::Warning("LoopObjectPool: \"" + cellObject.Name() + "\" is not a cell and stays where it is");
        return;
    }
    // The reset comes before the queue lookup, so a cell whose kind has no queue is still reset,
    // but is neither moved nor deactivated.
    cell->OnReset();
    const auto queue = _poolDic.find(cell->CellName);
    if (queue == _poolDic.end()) {
        return;
    }
    cellObject.SetParent(_objectPoolContainer.Get(), false);
    cellObject.SetActive(false);
    // Cells join at the back and leave from the front. The queue is not searched for duplicates,
    // so a caller must return each taken cell only once, or the same object would be handed out
    // twice.
    queue->second.emplace_back(cellObject);
}

engine::GameObject* LoopObjectPool::CreateObject(const std::string& cellName)
{
    const auto found = _templateDic.find(cellName);
    // An unregistered name and a template that no longer exists both end as null and are reported
    // alike.
    engine::GameObject* cellTemplate = found == _templateDic.end() ? nullptr : found->second.Get();
    if (cellTemplate == nullptr) {
        engine::Log::Error("没有声明枚举类型为" + cellName + "的预制");
        return nullptr;
    }
    // The class is checked before copying, so that a kind without one leaves no stray copy behind.
    const LoopCellType* cellType = GetCellType(cellName);
    if (cellType == nullptr) {
        return nullptr;
    }
    // Without a content the copy is made with no parent.
    engine::GameObject* parent = _contentTrans ? &_contentTrans->GetGameObject() : nullptr;
    engine::GameObject* copy = engine::Instantiate(*cellTemplate, parent);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->GetTransform().SetLocalScale(engine::Vector3::One());
    copy->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    BaseCell& cell = cellType->Attach(*copy);
    // Without this name ReturnObject could not tell which queue the cell belongs to.
    cell.CellName = cellName;
    return copy;
}

const LoopCellType* LoopObjectPool::GetCellType(const std::string& cellName) const
{
    const auto found = _cellTypeDic.find(cellName);
    if (found == _cellTypeDic.end()) {
        engine::Log::Error("请求了没有声明的cell");
        return nullptr;
    }
    // Catches a kind registered with a default-constructed type, whose empty function Attach could
    // not call.
    if (!found->second) {
        engine::Log::Error("所获取的cell类型非继承自BaseCell");
        return nullptr;
    }
    return &found->second;
}

std::vector<engine::GameObject*> LoopObjectPool::GetAllTemplates() const
{
    std::vector<engine::GameObject*> templates;
    for (const auto& [name, cellTemplate] : _templateDic) {
        if (engine::GameObject* object = cellTemplate.Get()) {
            templates.push_back(object);
        }
    }
    return templates;
}

void LoopObjectPool::ClearPool()
{
    // Only idle cells are destroyed; cells in use and the holder stay. With the queues gone, a
    // cell returned afterwards is reset but not parked, unless its name has been requested again.
    _contentTrans.Reset();
    _templateDic.clear();
    for (auto& [name, queue] : _poolDic) {
        for (const auto& idle : queue) {
            if (engine::GameObject* object = idle.Get()) {
                engine::Destroy(*object);
            }
        }
    }
    _poolDic.clear();
    _cellTypeDic.clear();
}

std::size_t LoopObjectPool::IdleCount(const std::string& cellName) const
{
    // Uses find so that asking for a count creates no queue. The count can include idle cells
    // destroyed elsewhere, because only GetObject drops those.
    const auto found = _poolDic.find(cellName);
    return found == _poolDic.end() ? 0 : found->second.size();
}
