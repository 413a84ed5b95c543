#pragma once
// Balloon configuration records and the developer balloon-position files; nothing in the running app
// loads them.

#include "engine/json/JsonRecord.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ChangeColor {
    std::string CoverStyle;
    std::string ChildPos;
};

template <class A>
void JsonFields(A& a, ChangeColor& r)
{
    a("CoverStyle", r.CoverStyle)("ChildPos", r.ChildPos);
}

/// A petal's position and its rotation about the depth axis.
struct PetalPosAngle {
    engine::Vector3 pos;
    engine::Quaternion angle;
};

struct PetalConfig {
    double ChildSize = 0.0;
    /// Points "x,y,z" then "_" and an angle, joined by "#".
    std::string ChildPos;

    /// The points and angles of ChildPos, computed on first read and kept.
    const std::vector<PetalPosAngle>& m_listPetalAnglePos();

    std::optional<std::vector<PetalPosAngle>> listPetalAnglePos;
};

template <class A>
void JsonFields(A& a, PetalConfig& r)
{
    a("ChildSize", r.ChildSize)("ChildPos", r.ChildPos);
}

struct TopBallonConfig {
    double ChildSize = 0.0;
    std::string CoverStyle;
    /// Points of one to three numbers joined by ",", joined by "#".
    std::string ChildPos;

    /// The points of ChildPos, computed on first read and kept.
    const std::vector<engine::Vector3>& m_listTopBallonPos();

    std::optional<std::vector<engine::Vector3>> listTopBallonPos;
};

template <class A>
void JsonFields(A& a, TopBallonConfig& r)
{
    a("ChildSize", r.ChildSize)("CoverStyle", r.CoverStyle)("ChildPos", r.ChildPos);
}

struct BloonTypeModel {
    std::int32_t BloonType = 0;
    ChangeColor changeColor;
    PetalConfig Petal;
    TopBallonConfig TopBallon;
};

template <class A>
void JsonFields(A& a, BloonTypeModel& r)
{
    a("BloonType", r.BloonType)("ChangeColor", r.changeColor)("Petal", r.Petal)("TopBallon", r.TopBallon);
}

/// Developer balloon positions of one level.
struct EditorBloonInfo {
    std::int32_t LevelId = 0;
    std::map<std::string, std::vector<std::string>> PosDic;
    std::map<std::string, std::vector<std::string>> ScaleDic;
    std::vector<std::string> PosKeyList;
};

template <class A>
void JsonFields(A& a, EditorBloonInfo& r)
{
    a("LevelId", r.LevelId)("PosDic", r.PosDic)("ScaleDic", r.ScaleDic)("PosKeyList", r.PosKeyList);
}
