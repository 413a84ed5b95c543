/*
 * Keeps one current scene node: the first registered stays until it unregisters, and other nodes
 * are refused.
 */
#include "car_playtest/ICarPuzzleNode.h"

ICarPuzzleNode* ICarPuzzleNode::Instance() { return s_Instance; }

bool ICarPuzzleNode::Register(ICarPuzzleNode* node)
{
    if (s_Instance == nullptr) {
        s_Instance = node;
    }
    return s_Instance == node;
}

void ICarPuzzleNode::Unregister(ICarPuzzleNode* node)
{
    if (s_Instance == node) {
        s_Instance = nullptr;
    }
}
