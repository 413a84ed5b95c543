#pragma once
// ItemBase: the base of panels, entry buttons and list entries that are shown and hidden in place and
// may be listed among the UI root's open pages.

#include "foundation/ui_base/BaseUI.h"

namespace engine {
class Image;
class Label;
class RichLabel;
class Transform;
} // namespace engine

/// A screen shown and hidden in place.
class ItemBase : public BaseUI {
public:
    /// Activates the item and lists it as an open page.
    virtual void Show();
    /// Deactivates the item; with bDestroy also unlists it and destroys its object.
    virtual void Hide(bool bDestroy);
    /// Close hook; empty in the base.
    virtual void CloseUI() {}

    /// Sets SelfObject for an item used before its creation hook ran.
    void InitTrans(engine::Transform& trans);
    /// The red-dot image at "background/remind" and the time label at "background/time bg/time text".
    void GetReminder(engine::Image*& image, engine::Label*& text) const;
    /// The same with a rich-text time label.
    void GetReminder(engine::Image*& image, engine::RichLabel*& text) const;

protected:
    ItemBase() = default;
    ItemBase(const ItemBase& other) = default;
};
