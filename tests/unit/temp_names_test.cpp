/*
 * Checks which names the program treats as its own temporary files, its own temporary folders and
 * files inside such a folder, with each case giving the expected answer for all three checks.
 */
#include <gtest/gtest.h>

#include "actions/TempNames.h"

using namespace orb;

TEST(TempNames, OnlyTheNamesWeMakeAreOurs) {
    struct Case {
        const wchar_t* name;
        bool file, folder, inFolder;
    };
    // A file name is orb, one to four hex digits and .tmp. A folder name is orb followed by
    // exactly eight hex digits and nothing else. Inside a folder, only tunecore.dll and
    // orbeject.exe count. Case is ignored throughout, and the empty name matches none of the
    // three.
    const Case cases[] = {
        {L"orb1A2B.tmp", true, false, false},      {L"orbc3d4.TMP", true, false, false},
        {L"orbF.tmp", true, false, false},         {L"ORB0.tmp", true, false, false},
        {L"orbit.tmp", false, false, false},     // another program's: "it" is no number
        {L"orb.tmp", false, false, false},       // no digits at all
        {L"orb12345.tmp", false, false, false},  // more digits than the system's unique names have
        {L"orb1A2B.tmp.exe", false, false, false}, {L"orb1A2B.txt", false, false, false},
        {L"xorb1A2B.tmp", false, false, false},    {L"orb0123ABCD", false, true, false},
        {L"orb0123abcd", false, true, false},      {L"orb0123ABC", false, false, false},
        {L"orb0123ABCDE", false, false, false},    {L"orb0123ABCG", false, false, false},
        {L"orbiting-ab", false, false, false},     {L"orb-not-ours", false, false, false},
        {L"tunecore.dll", false, false, true},     {L"TUNECORE.DLL", false, false, true},
        {L"orbeject.exe", false, false, true},     {L"tunecore.dll.bak", false, false, false},
        {L"notes.txt", false, false, false},       {L"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOurTempFileName(c.name), c.file) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(isOurTempFolderName(c.name), c.folder) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(isOurFolderFileName(c.name), c.inFolder) << testing::PrintToString(std::wstring(c.name));
    }
}
