#pragma once
// The roles in automatic layout: elements report sizes (computed children first), controllers set
// sizes and positions (parents first); a group places its children, a self controller sizes itself.

namespace engine {

/// Reports minimum, preferred and flexible sizes (negative: no opinion).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Computes the horizontal sizes (children have done theirs).
    virtual void CalculateLayoutInputHorizontal() {}
    /// Computes the vertical sizes (after every horizontal layout is set).
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    /// Among several elements on one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

/// Sets rectangles from the layout inputs.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller that places its children.
class ILayoutGroup : public ILayoutController {};

/// A controller that sizes its own rectangle.
class ILayoutSelfController : public ILayoutController {};

/// An object its parent's layout group leaves alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace engine
