#pragma once

#include <cstdint>
#include <string>

class AntBox;

// The kind of a queue item (and of an item spec of the queue assembly).
enum class QueueItemKind : std::int32_t { Box = 0, Lock = 1, Hammer = 2, Clamp = 3 };

// "Box", "Lock", "Hammer", "Clamp", or the number for any other value.
std::string ToString(QueueItemKind kind);

// Base of everything that stands in a box column. The kind is told by the item's class; As<T>() gives
// the item as that class, or null.
class QueueItem {
public:
    QueueItemKind Kind() const { return m_Kind; }

    template <class T>
    T* As()
    {
        return m_Kind == T::StaticKind ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* As() const
    {
        return m_Kind == T::StaticKind ? static_cast<const T*>(this) : nullptr;
    }
    template <class T>
    bool Is() const
    {
        return m_Kind == T::StaticKind;
    }

protected:
    explicit QueueItem(QueueItemKind kind) : m_Kind(kind) {}
    ~QueueItem() = default;

private:
    QueueItemKind m_Kind;
};

// A box in a column.
class BoxItem : public QueueItem {
public:
    static constexpr QueueItemKind StaticKind = QueueItemKind::Box;
    explicit BoxItem(AntBox* box) : QueueItem(StaticKind), Box(box) {}
    AntBox* Box;
};

// A lock that opens when KeyCount keys of its colour are collected.
class LockItem : public QueueItem {
public:
    static constexpr QueueItemKind StaticKind = QueueItemKind::Lock;
    LockItem(std::int32_t col, std::int32_t position, std::int32_t color, std::int32_t keyCount)
        : QueueItem(StaticKind), Col(col), Position(position), Color(color), KeyCount(keyCount)
    {}
    std::int32_t Col;
    std::int32_t Position;
    std::int32_t Color;
    std::int32_t KeyCount;
};

// A hammer that breaks a wooden block when it reaches the head.
class HammerItem : public QueueItem {
public:
    static constexpr QueueItemKind StaticKind = QueueItemKind::Hammer;
    HammerItem(std::int32_t col, std::int32_t position) : QueueItem(StaticKind), Col(col), Position(position) {}
    std::int32_t Col;
    std::int32_t Position;
};

// A clamp that releases the blocked slot when it reaches the head.
class ClampItem : public QueueItem {
public:
    static constexpr QueueItemKind StaticKind = QueueItemKind::Clamp;
    ClampItem(std::int32_t col, std::int32_t position) : QueueItem(StaticKind), Col(col), Position(position) {}
    std::int32_t Col;
    std::int32_t Position;
};
