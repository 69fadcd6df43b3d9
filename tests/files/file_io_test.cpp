// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/file_io.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// The file is replaced by two bytes and then by none, and the folder still holds only that one
// file, so no temporary copy is left behind. An empty write gives an empty file.
TEST(FileIo, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    test::TempFolder folder;
    const auto file = folder / "bank.1pb";
    test::writeBytes(file, Bytes{9, 9, 9});
    ASSERT_TRUE(writeFileAtomically(file, Bytes{1, 2}));
    EXPECT_EQ(test::readBytes(file), (Bytes{1, 2}));
    ASSERT_TRUE(writeFileAtomically(file, Bytes{}));
    EXPECT_TRUE(test::readBytes(file).empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(FileIo, FailedWriteKeepsTheOldFile) {
    test::TempFolder folder;
    // A folder in the way of the rename: the write must fail and leave the folder as it was.
    const auto target = folder / "in-the-way";
    std::filesystem::create_directories(target / "child");
    // The call returns false without throwing, and the folder still holds only the directory that
    // is in the way.
    EXPECT_FALSE(writeFileAtomically(target, Bytes{1}));
    EXPECT_TRUE(std::filesystem::is_directory(target / "child"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(FileIo, ReadRespectsTheSizeLimit) {
    test::TempFolder folder;
    test::writeBytes(folder / "f", Bytes(100, 7));
    // The limit is inclusive: a 100-byte file reads with a limit of 100 and is refused with 99. A
    // missing path and a directory both give no value.
    EXPECT_EQ(readWholeFile(folder / "f", 100)->size(), 100u);
    EXPECT_FALSE(readWholeFile(folder / "f", 99));
    EXPECT_FALSE(readWholeFile(folder / "missing"));
    EXPECT_FALSE(readWholeFile(folder.path()));
}

} // namespace
} // namespace quillon
