/*
 * Keeps a repeating cycle of shown and hidden levels that survives restarts. The constructor loads
 * the three counters from the saved text, and bLevelShowOrHideGap advances them by one level,
 * draws new lengths at the end of a cycle and saves. The model is held by reference, so it must
 * outlive this object.
 */
#include "home/TaskShowOrHideGap.h"

#include "foundation/tools/StringTools.h"
#include "services/EncryptSet.h"
#include "services/TaskModels.h"

TaskShowOrHideGap::TaskShowOrHideGap(std::string key, const TaskModelJson& model)
    : m_Key(std::move(key)), m_Model(model)
{
    const std::string text = EncryptSet::GetString(m_Key, "");
    // No saved text gives zero lengths, which makes the first counted level draw a cycle.
    const std::string_view saved = text.empty() ? std::string_view("0#0#0") : std::string_view(text);
    std::int32_t* fields[] = {&show, &hide, &total};
    std::size_t start = 0;
    for (std::int32_t* field : fields) {
        if (start > saved.size()) {
            break;
        }
        const std::size_t hash = saved.find('#', start);
        *field = StringTools::String2Int(saved.substr(start, hash - start), 0);
        // After the last field, start moves past the end and stops the loop, so fields absent from
        // a short text keep their 0.
        start = hash == std::string_view::npos ? saved.size() + 1 : hash + 1;
    }
}

void TaskShowOrHideGap::Draw()
{
    const auto [drawnShow, drawnHide] = m_Model.GetShowAndHideGap();
    show = drawnShow;
    hide = drawnHide;
    total = 0;
}

bool TaskShowOrHideGap::bLevelShowOrHideGap()
{
    if (show == 0 || hide == 0) {
        Draw();
        Save();
    }
    total += 1;
    // Both values are copied before a possible Draw, which would replace them, so the answer
    // belongs to the cycle just counted. With show 2 and hide 1, totals 1 and 2 answer true; total
    // 3 answers false and starts a new cycle at total 0.
    const std::int32_t shown = show;
    const std::int32_t counted = total;
    if (total == show + hide) {
        Draw();
    }
    Save();
    return shown >= counted;
}

void TaskShowOrHideGap::Save() const
{
    EncryptSet::SetString(m_Key, std::to_string(show) + "#" + std::to_string(hide) + "#" + std::to_string(total));
}
