#pragma once
// engine::testing::Recorder: notes calls and events as lines of text, in order, so a test can assert
// what happened and in which order:
//
//     Recorder rec;
//     button.OnClick().Subscribe(rec.Callback("close"));
//     toggle.OnValueChanged().Subscribe(rec.Listener<bool>("toggle"));   // records "toggle(True)"
//     EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"close", "toggle(True)"}));

#include "engine/text/Format.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

/// An ordered log of named calls.
class Recorder {
public:
    Recorder() : m_Entries(std::make_shared<std::vector<std::string>>()) {}

    void Record(std::string entry) { m_Entries->push_back(std::move(entry)); }
    const std::vector<std::string>& Entries() const { return *m_Entries; }
    /// How many entries are exactly entry.
    int Count(const std::string& entry) const
    {
        return static_cast<int>(std::count(m_Entries->begin(), m_Entries->end(), entry));
    }
    bool Contains(const std::string& entry) const { return Count(entry) > 0; }
    bool Empty() const { return m_Entries->empty(); }
    void Clear() { m_Entries->clear(); }

    /// A callback without arguments that records name.
    std::function<void()> Callback(std::string name) const
    {
        auto entries = m_Entries;
        return [entries, name = std::move(name)] { entries->push_back(name); };
    }
    /// A callback that records "name(arg, arg)" with each argument formatted as "{0}" formats it.
    template <class... Args>
    std::function<void(Args...)> Listener(std::string name) const
    {
        auto entries = m_Entries;
        return [entries, name = std::move(name)](Args... args) {
            std::string text = name + "(";
            bool first = true;
            ((text += (first ? "" : ", ") + Format("{0}", args), first = false), ...);
            entries->push_back(text + ")");
        };
    }

private:
    // Shared, so callbacks stay safe after the recorder is moved.
    std::shared_ptr<std::vector<std::string>> m_Entries;
};

} // namespace engine::testing
