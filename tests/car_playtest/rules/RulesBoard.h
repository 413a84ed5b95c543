/*
 * Holds a small board in memory and plays car parkings on it by calling the CarRules functions on
 * plain state. A deque owns the pieces and a map from cell key to pointer says which cells are
 * occupied, so a parked car leaves the map while references to it stay readable. A test adds its
 * pieces, calls TestAll once the board is complete, then calls Park and checks the returned report
 * and the pieces' flags. Reachability is tested from occupancy in the map, which is why the order
 * of map changes within a parking matters.
 */
#pragma once
// A board of rule states only, parked through the same calls, in the same order, as the scene node
// makes them: the car's flag set, its key removed, every piece of a snapshot told of the parking (its
// elements react, a storage releases into the freed cell), the pieces around the freed area re-tested,
// the car put on its slot. Used by the rules tests to play small boards without a scene.

#include "car_playtest/rules/BoardPaths.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "car_playtest/rules/PieceRules.h"

#include <deque>
#include <queue>
#include <string>
#include <unordered_set>
#include <vector>

namespace CarRulesTesting {

struct Piece {
    CarRules::PieceState state;
    std::vector<CarRules::ElementState> elements;
    CarRules::StorageState storage;
    std::vector<BlockColor> stored;
    TargetDirection direction = TargetDirection::None;
    /// Element types whose entry is in force (ice, lock and question clear theirs).
    std::vector<BlockElementType> activeEntries;

    // Gives the first element of the type, or null. The pointer aims into the elements vector, so
    // adding or clearing elements invalidates it.
    CarRules::ElementState* Element(BlockElementType type)
    {
        for (CarRules::ElementState& element : elements) {
            if (element.elementType == type) {
                return &element;
            }
        }
        return nullptr;
    }
    bool HasActiveEntry(BlockElementType type) const
    {
        return std::find(activeEntries.begin(), activeEntries.end(), type) != activeEntries.end();
    }
    void ClearEntry(BlockElementType type)
    {
        const auto found = std::find(activeEntries.begin(), activeEntries.end(), type);
        if (found != activeEntries.end()) {
            activeEntries.erase(found);
        }
    }
};

/// What one parking did, for the tests to read.
struct ParkingReport {
    // A piece listed here went through a melting step; its ice may remain, since the entry leaves
    // activeEntries only when the melt also reports cleared.
    std::vector<Piece*> melted;
    std::vector<Piece*> locksOpened;
    std::vector<Piece*> questionsOpened;
    std::vector<Piece*> released;
    std::vector<Piece*> skippedStorages;
};

class RulesBoard {
public:
    RulesBoard(int width, int height) : m_Width(width), m_Height(height) {}

    Piece& AddCar(int row, int col, BlockColor color, std::vector<CarRules::ElementState> elements = {})
    {
        Piece& piece = Insert(row, col, BlockType::Block, color);
        for (CarRules::ElementState element : elements) {
            piece.elements.push_back(element);
            piece.activeEntries.push_back(element.elementType);
        }
        // The inits run on the elements stored in the piece, not on the loop copies above, so
        // whatever they change stays on the board.
        for (CarRules::ElementState& element : piece.elements) {
            if (element.elementType == BlockElementType::Ice) {
                CarRules::IceInit(element, piece.state);
            } else if (element.elementType == BlockElementType::Lock) {
                CarRules::LockInit(element, piece.state);
            }
        }
        return piece;
    }
    Piece& AddBarrier(int row, int col) { return Insert(row, col, BlockType::Barrier, BlockColor::Red); }
    Piece& AddStorage(int row, int col, TargetDirection direction, std::vector<BlockColor> stored)
    {
        Piece& piece = Insert(row, col, BlockType::Storage, BlockColor::Red);
        piece.direction = direction;
        piece.stored = std::move(stored);
        CarRules::StorageRefresh(piece.storage, piece.state, static_cast<int>(direction));
        return piece;
    }
    /// The set-up's reachability of every piece.
    void TestAll()
    {
        for (auto& [key, piece] : m_Map) {
            piece->state.CanMoveOut = CanMoveOutNow(*piece);
        }
    }

    // Only pieces in the map are reported as occupied, and the last test accepts every key, so
    // this board has no holes. Height goes in before width, the reverse of the constructor.
    bool CanMoveOutNow(const Piece& piece) const
    {
        return CarRules::CanReachTop(
            piece.state.Row, piece.state.Col, m_Height, m_Width,
            [this](const std::string& key) { return m_Map.contains(key); }, [](const std::string&) { return true; });
    }
    bool Tappable(const Piece& car) const { return CarRules::CarClickAble(car.state) && car.state.CanMoveOut; }
    Piece* At(int row, int col)
    {
        const auto found = m_Map.find(CarRules::CellKey(row, col));
        return found == m_Map.end() ? nullptr : found->second;
    }

    ParkingReport Park(Piece& car)
    {
        ParkingReport report;
        car.state.CanMoveOut = true;
        // The cell must be free before the pieces react: question tests and storage releases both
        // look at the map.
        m_Map.erase(CarRules::CellKey(car.state.Row, car.state.Col));
        // Release can add a car to the map during the loop below. Walking a copy keeps that
        // insertion from disturbing the walk and stops the new car from reacting to the parking
        // that made it.
        std::vector<Piece*> snapshot;
        for (auto& [key, piece] : m_Map) {
            snapshot.push_back(piece);
        }
        // Null when the car carries no key. It points into car.elements, which is why those are
        // cleared only at the end.
        const CarRules::ElementState* parkedKey = car.Element(BlockElementType::Key);
        for (Piece* piece : snapshot) {
            if (piece->state.blockType == BlockType::Storage) {
                Release(*piece, car, report);
            } else if (piece->state.blockType == BlockType::Block && piece->state.BlockEnable) {
                React(*piece, parkedKey, report);
            }
        }
        OpenAround(car.state.Row, car.state.Col);
        car.state.IsOnSlot = true;
        car.elements.clear();
        return report;
    }

private:
    Piece& Insert(int row, int col, BlockType type, BlockColor color)
    {
        // A deque keeps references to existing elements valid when it grows at the end; the map,
        // the reports and the callers' Piece references rely on that.
        Piece& piece = m_Pieces.emplace_back();
        piece.state.Row = row;
        piece.state.Col = col;
        piece.state.blockType = type;
        piece.state.blockColor = color;
        m_Map.try_emplace(CarRules::CellKey(row, col), &piece);
        return piece;
    }

    void React(Piece& piece, const CarRules::ElementState* parkedKey, ParkingReport& report)
    {
        for (CarRules::ElementState& element : piece.elements) {
            if (!element.ElementEnabled) {
                continue;
            }
            switch (element.elementType) {
            case BlockElementType::Ice:
                if (const CarRules::IceMelt melt = CarRules::IceOnOtherParked(element, piece.state); melt.melted) {
                    report.melted.push_back(&piece);
                    if (melt.cleared) {
                        piece.ClearEntry(BlockElementType::Ice);
                    }
                }
                break;
            case BlockElementType::Lock:
                if (CarRules::LockOnOtherParked(element, piece.state, parkedKey)) {
                    report.locksOpened.push_back(&piece);
                }
                break;
            case BlockElementType::Question:
                // Tests the map afresh because the stored flag is updated by OpenAround, which
                // runs only after the whole snapshot has been told.
                if (CarRules::QuestionOnOtherParked(element, CanMoveOutNow(piece))) {
                    report.questionsOpened.push_back(&piece);
                    piece.ClearEntry(BlockElementType::Question);
                }
                break;
            default: break;
            }
        }
    }

    void Release(Piece& storage, const Piece& parked, ParkingReport& report)
    {
        const CarRules::StorageRelease release = CarRules::StorageOnOtherParked(
            storage.storage, storage.state, static_cast<int>(storage.stored.size()), parked.state,
            [this](const std::string& key) { return m_Map.contains(key); });
        if (release.kind == CarRules::StorageRelease::Kind::SkipOccupied) {
            report.skippedStorages.push_back(&storage);
        } else if (release.kind == CarRules::StorageRelease::Kind::Release) {
            // The stored list is not shortened by a release; the rule's index picks the colour.
            // The storage reference stays valid although AddCar grows the deque.
            Piece& made = AddCar(release.cell.row, release.cell.col,
                                 storage.stored[static_cast<std::size_t>(release.storedIndex)]);
            // Needed here: when the car fills the freed cell, OpenAround starts from that cell
            // already marked visited and never tests it.
            made.state.CanMoveOut = CanMoveOutNow(made);
            report.released.push_back(&made);
        }
    }

    /// The freed area's bordering pieces that can now leave are switched on; nothing is switched off.
    void OpenAround(int row, int col)
    {
        std::queue<CarRules::Cell> open;
        std::unordered_set<std::string> visited{CarRules::CellKey(row, col)};
        // The start is expanded without checking for a piece, so its neighbours are re-tested even
        // if a storage has just refilled it.
        open.push({row, col});
        while (!open.empty()) {
            const CarRules::Cell cell = open.front();
            open.pop();
            for (const CarRules::Cell step : {CarRules::Cell{1, 0}, {-1, 0}, {0, -1}, {0, 1}}) {
                const int r = cell.row + step.row, c = cell.col + step.col;
                const std::string key = CarRules::CellKey(r, c);
                // Bounds are checked first, so outside cells never enter visited; the insert fails
                // for a cell seen before, so a piece is tested at most once.
                if (r < 0 || r >= m_Height || c < 0 || c >= m_Width || !visited.insert(key).second) {
                    continue;
                }
                // A piece ends the fill in its direction, while an empty cell carries it on. With
                // 1_1 freed, 0_1 empty and a car on 0_0, the fill can reach that car through 0_1
                // though it does not touch 1_1.
                if (Piece* piece = At(r, c)) {
                    if (!piece->state.CanMoveOut && CanMoveOutNow(*piece)) {
                        piece->state.CanMoveOut = true;
                    }
                    continue;
                }
                open.push({r, c});
            }
        }
    }

    int m_Width;
    int m_Height;
    std::deque<Piece> m_Pieces;
    CarRules::InsertionOrderedMap<std::string, Piece*> m_Map;
};

inline CarRules::ElementState Ice() { return {BlockElementType::Ice}; }
inline CarRules::ElementState Question() { return {BlockElementType::Question}; }
inline CarRules::ElementState Key(BlockColor color) { return {BlockElementType::Key, color}; }
inline CarRules::ElementState Lock(BlockColor color) { return {BlockElementType::Lock, color}; }

} // namespace CarRulesTesting
