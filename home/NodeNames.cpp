#include "home/NodeNames.h"

const std::vector<std::string>& NodeNames::NodeList()
{
    static const std::vector<std::string> list{Root, Star, GoldReserve};
    return list;
}

void RedPointManager::CreateTree() { s_HasTree = true; }
