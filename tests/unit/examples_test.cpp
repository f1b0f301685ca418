#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/ControlClasses.h"
#include "app/OrbForm.h"
#include "core/ComponentReader.h"
#include "core/TextForm.h"
#include "tools/orbproj/ProjectCheck.h"

using namespace orb;
namespace fs = std::filesystem;

// The demo menus are what a new user runs first, and the reference project
// shows what a project may say: each must compile and check clean.
TEST(Examples, EveryExampleProjectChecksClean) {
    fs::path examples = fs::path(ORB_SOURCE_DIR) / "examples";
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(examples)) {
        // The disc folder holds what a menu opens, not projects.
        if (entry.path().extension() != ".txt" || entry.path().parent_path().filename() == "disc") continue;
        ++seen;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ObjectNode root = parseTextForm(text, entry.path().parent_path());
        for (const auto& problem : checkProject(root))
            ADD_FAILURE() << entry.path().filename() << ":" << problem.line << ": " << problem.message;
    }
    EXPECT_GE(seen, 4) << "the demo variants and the reference project, in " << examples;
}

// The reference project goes to text and back byte for byte, and loads into
// a window of twenty different classes with their properties as written.
TEST(Examples, TheReferenceProjectRoundTripsAndLoadsEveryClass) {
    fs::path file = fs::path(ORB_SOURCE_DIR) / "examples" / "reference" / "every-class.txt";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes = objectTreeToBytes(parseTextForm(text, file.parent_path()));
    MemoryView stream(bytes);
    std::string again = objectTreeToText(parseObjectTree(stream));
    EXPECT_EQ(objectTreeToBytes(parseTextForm(again)), bytes);

    TfrmMain form(nullptr);
    MemoryView read(bytes);
    readComponentStream(read, form, projectClassRegistry());
    std::set<std::string> classes;
    for (const auto& owned : form.components()) classes.insert(owned->classInfo().name);
    EXPECT_EQ(classes.size(), 20u);
    EXPECT_EQ(form.caption(), L"Every class");
    auto* shape = form.findComponent("Shape");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(std::get<int64_t>(shape->classInfo().findProperty("Vectors")->get(*shape)), 5);
    auto* player = form.findComponent("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(std::get<int64_t>(player->classInfo().findProperty("Volume")->get(*player)), 70);
}
