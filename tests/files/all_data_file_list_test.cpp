// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/all_data_file_list.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Writing ends every path with CR LF, the last one included, and reading gives the same list back;
// a folder without the list file reads as an empty list.
TEST(AllDataFileList, WrittenWithCrLfAndReadBackWithoutBlankLines) {
    test::TempFolder folder;
    EXPECT_TRUE(readAllDataFileList(folder.path()).empty());
    const std::vector<std::string> list{"/home/u/a.01w", "/home/u/b.01w"};
    ASSERT_TRUE(writeAllDataFileList(folder.path(), list));
    const Bytes file = test::readBytes(folder / kAllDataListFile);
    EXPECT_EQ(std::string(file.begin(), file.end()), "/home/u/a.01w\r\n/home/u/b.01w\r\n");
    EXPECT_EQ(readAllDataFileList(folder.path()), list);

    // A hand-edited file with bare LF, a blank line and no final newline still reads as two
    // entries, because blank lines are dropped and both line ends are accepted.
    const std::string edited = "/home/u/a.01w\n\n/home/u/c.01w";
    test::writeBytes(folder / kAllDataListFile, Bytes(edited.begin(), edited.end()));
    EXPECT_EQ(readAllDataFileList(folder.path()),
              (std::vector<std::string>{"/home/u/a.01w", "/home/u/c.01w"}));
}

TEST(AllDataFileList, AnEmptyListLeavesTheFileAsItWas) {
    test::TempFolder folder;
    ASSERT_TRUE(writeAllDataFileList(folder.path(), {"/home/u/a.01w"}));
    // Writing an empty list reports success but leaves the earlier one-entry file in place.
    EXPECT_TRUE(writeAllDataFileList(folder.path(), {}));
    EXPECT_EQ(readAllDataFileList(folder.path()), std::vector<std::string>{"/home/u/a.01w"});
}

} // namespace
} // namespace quillon
