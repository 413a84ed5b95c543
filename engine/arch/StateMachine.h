#pragma once
// A finite-state machine over state ids: AddState, StartState (enters without conditions), and
// ChangeState, which is ignored before a state was started, for the current state, an unknown state,
// or a target whose condition says no, and otherwise runs exit of the old state, switches, then enter
// of the new one.

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace engine {

/// One state's behaviour; override what the state needs.
class IState {
public:
    virtual ~IState() = default;
    /// Whether the machine may change into this state now.
    virtual bool Condition() { return true; }
    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
};

/// A state made of callbacks.
class CustomState final : public IState {
public:
    CustomState& OnCondition(std::function<bool()> f)
    {
        m_Condition = std::move(f);
        return *this;
    }
    CustomState& OnEnter(std::function<void()> f)
    {
        m_Enter = std::move(f);
        return *this;
    }
    CustomState& OnExit(std::function<void()> f)
    {
        m_Exit = std::move(f);
        return *this;
    }
    CustomState& OnUpdate(std::function<void()> f)
    {
        m_Update = std::move(f);
        return *this;
    }
    CustomState& OnFixedUpdate(std::function<void()> f)
    {
        m_FixedUpdate = std::move(f);
        return *this;
    }

    bool Condition() override { return !m_Condition || m_Condition(); }
    void Enter() override
    {
        if (m_Enter) {
            m_Enter();
        }
    }
    void Exit() override
    {
        if (m_Exit) {
            m_Exit();
        }
    }
    void Update() override
    {
        if (m_Update) {
            m_Update();
        }
    }
    void FixedUpdate() override
    {
        if (m_FixedUpdate) {
            m_FixedUpdate();
        }
    }

private:
    std::function<bool()> m_Condition;
    std::function<void()> m_Enter;
    std::function<void()> m_Exit;
    std::function<void()> m_Update;
    std::function<void()> m_FixedUpdate;
};

/// States by id of type Key (an enum or number).
template <class Key>
class StateMachine {
public:
    /// Adds (or replaces) a state.
    void AddState(Key id, std::unique_ptr<IState> state) { m_States[id] = std::move(state); }
    /// Adds a callback state and returns it for set-up: machine.State(Key::Home).OnEnter(...).
    CustomState& State(Key id)
    {
        auto state = std::make_unique<CustomState>();
        CustomState& ref = *state;
        m_States[id] = std::move(state);
        return ref;
    }

    /// Enters a state unconditionally (no exit runs); ignored for an unknown state.
    void StartState(Key id)
    {
        IState* state = Find(id);
        if (state == nullptr) {
            return;
        }
        m_Current = id;
        state->Enter();
    }

    /// Changes state; false when ignored (nothing started, current, unknown, or condition false).
    bool ChangeState(Key id)
    {
        if (!m_Current || *m_Current == id) {
            return false;
        }
        IState* next = Find(id);
        if (next == nullptr || !next->Condition()) {
            return false;
        }
        if (IState* current = Find(*m_Current)) {
            current->Exit();
        }
        m_Previous = m_Current;
        m_Current = id;
        next->Enter();
        return true;
    }

    /// The current state's per-frame work.
    void Update()
    {
        if (IState* state = CurrentState()) {
            state->Update();
        }
    }
    void FixedUpdate()
    {
        if (IState* state = CurrentState()) {
            state->FixedUpdate();
        }
    }

    std::optional<Key> CurrentStateId() const { return m_Current; }
    std::optional<Key> PreviousStateId() const { return m_Previous; }
    IState* CurrentState() const { return m_Current ? Find(*m_Current) : nullptr; }
    bool HasState(Key id) const { return m_States.count(id) > 0; }

private:
    IState* Find(Key id) const
    {
        const auto it = m_States.find(id);
        return it == m_States.end() ? nullptr : it->second.get();
    }

    std::map<Key, std::unique_ptr<IState>> m_States;
    std::optional<Key> m_Current;
    std::optional<Key> m_Previous;
};

} // namespace engine
