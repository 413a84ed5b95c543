// Every label the game's templates hold says where its text sits, in which colour and at which size:
// the label's own defaults (upper left, white, 14) put text in the corner of its button and white on
// cream, so the generators set all three on every label they write.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

void CollectMissing(const Json& node, const std::string& path, std::vector<std::string>& missing)
{
    const std::string here = path + "/" + node.value("name", std::string("?"));
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const Json& component : *components) {
            const std::string type = component.value("type", std::string());
            if (type != "Label" && type != "RichLabel" && type != "SceneTextLabel") {
                continue;
            }
            for (const char* field : {"alignment", "color", "fontSize"}) {
                if (!component.contains(field)) {
                    missing.push_back(here + " (" + type + "): no " + field);
                }
            }
        }
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const Json& child : *children) {
            CollectMissing(child, here, missing);
        }
    }
}

TEST(TemplateLabels, EveryLabelOfEveryTemplateSetsItsAlignmentColourAndSize)
{
    std::vector<std::string> missing;
    int templatesWithLabels = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ANT_RESOURCES_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        const std::string file = std::filesystem::relative(entry.path(), ANT_RESOURCES_DIR).generic_string();
        if (file.rfind("Configs/", 0) == 0 || file.rfind("Packages/", 0) == 0) {
            continue; // tables and packaged bundles, no templates
        }
        std::ifstream stream(entry.path());
        const Json document = Json::parse(stream, nullptr, false);
        if (!document.is_object() || !document.contains("name")) {
            continue; // a table or a material, not a template
        }
        CollectMissing(document, file + ":", missing);
        templatesWithLabels += static_cast<int>(document.dump().find("Label\"") != std::string::npos);
    }
    EXPECT_GT(templatesWithLabels, 50) << "the templates were not found";
    std::string report;
    for (const std::string& line : missing) {
        report += line + "\n";
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " label field(s) left to the defaults:\n" << report;
}

} // namespace
