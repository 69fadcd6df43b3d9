// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "library/record_library.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

ProgramRecord named(const std::string& name, int seed = 0) {
    ProgramRecord p = test::sampleProgram(seed);
    setRecordName(p, name);
    return p;
}

// Record names are padded with spaces, so trailing spaces are trimmed before comparing. An
// all-space name gives npos, npos + 1 wraps to 0, and the whole string is erased, leaving "".
std::vector<std::string> names(const RecordLibrary<ProgramRecord>& lib) {
    std::vector<std::string> out;
    for (const auto& r : lib.records()) {
        std::string n = recordName(r);
        n.erase(n.find_last_not_of(' ') + 1);
        out.push_back(n);
    }
    return out;
}

// Each entry gets its own seed (0, 1, 2, …), so records differ beyond their names and undo checks
// compare real contents.
RecordLibrary<ProgramRecord> library(const std::vector<std::string>& entries) {
    RecordLibrary<ProgramRecord> lib;
    std::vector<ProgramRecord> records;
    int seed = 0;
    for (const auto& n : entries)
        records.push_back(named(n, seed++));
    lib.reset(std::move(records), "lib.1pl");
    return lib;
}

struct EditCase {
    const char* what;
    std::function<void(RecordLibrary<ProgramRecord>&)> edit;
    std::vector<std::string> after;
};

// Every edit does what it says, takes itself back exactly and comes back on redo.
TEST(RecordLibrary, EveryEditUndoesAndRedoes) {
    const std::vector<std::string> start{"a", "b", "c", "d", "e"};
    // In these cases, insert(99) past the end appends. removeRange(3, 1) given backwards removes
    // entries 1 to 3 inclusive. remove() ignores the repeated 2 and the out-of-range 17. rename
    // truncates to ten characters.
    const std::vector<EditCase> cases{
        {"insert before 2",
         [](auto& l) {
             l.insert(2, {named("x"), named("y"), named("z")});
         },
         {"a", "b", "x", "y", "z", "c", "d", "e"}},
        {"insert past the end appends",
         [](auto& l) { l.insert(99, {named("x")}); },
         {"a", "b", "c", "d", "e", "x"}},
        {"remove a range given backwards", [](auto& l) { l.removeRange(3, 1); }, {"a", "e"}},
        {"remove scattered entries",
         [](auto& l) {
             l.remove({4, 0, 2, 2, 17});
         },
         {"b", "d"}},
        {"swap", [](auto& l) { l.swap(0, 4); }, {"e", "b", "c", "d", "a"}},
        {"rename", [](auto& l) { l.rename(1, "a much longer name"); }, {"a", "a much lon", "c", "d", "e"}},
        {"replace all", [](auto& l) { l.replaceAll({named("q")}); }, {"q"}},
    };
    // Each case starts from a fresh library. One undo must restore the exact records, and redo
    // must bring back the edited ones. A second redo fails, which shows the edit was a single
    // step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto lib = library(start);
        const auto before = lib.records();
        c.edit(lib);
        EXPECT_EQ(names(lib), c.after);
        EXPECT_TRUE(lib.modified());
        const auto after = lib.records();
        ASSERT_TRUE(lib.undo());
        EXPECT_EQ(lib.records(), before);
        ASSERT_TRUE(lib.redo());
        EXPECT_EQ(lib.records(), after);
        EXPECT_FALSE(lib.redo());
    }
}

// None of these edits changes anything. They are a swap with itself, a swap with index 2 past the
// end, a rename to the same name, a range past the end and a sort of sorted names. None may push
// an undo step or set the modified flag.
TEST(RecordLibrary, EditsThatChangeNothingAreNoStep) {
    auto lib = library({"a", "b"});
    EXPECT_FALSE(lib.swap(1, 1));
    EXPECT_FALSE(lib.swap(0, 2));
    EXPECT_FALSE(lib.rename(0, "a"));
    lib.removeRange(5, 7);
    lib.sortByName(); // already in order
    EXPECT_FALSE(lib.canUndo());
    EXPECT_FALSE(lib.modified());
}

TEST(RecordLibrary, SortIgnoresCaseKeepsEqualNamesInOrderAndLosesNoEntry) {
    // Equal names keep their input order: "A" (index 1) before "a" (index 2), and "b" (index 0)
    // before "B" (index 5). The all-space name "" sorts after the 00 byte and before the letters.
    auto lib = library({"b", "A", "a", "C", "", "B"});
    // A name holding a 00 byte sorts first and keeps its whole record.
    ProgramRecord zero = named("x", 77);
    zero[0] = 0;
    lib.insert(3, {zero});
    auto expected = lib.records();
    lib.sortByName();
    EXPECT_EQ(names(lib), (std::vector<std::string>{std::string(1, '\0'), "", "A", "a", "b", "B", "C"}));
    EXPECT_EQ(lib.records()[0], zero);
    auto got = lib.records();
    // Sorting both copies compares them as multisets, which shows the sort neither lost nor
    // duplicated a record.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

TEST(RecordLibrary, SortOfManyEntriesIsOneStepThatHoldsNoRecords) {
    RecordLibrary<ProgramRecord> lib;
    std::vector<ProgramRecord> records;
    // Since 7919 shares no factor with 5000, (i * 7919) % 5000 takes each value from 0 to 4999
    // exactly once. That gives 5000 distinct names in shuffled order.
    for (int i = 0; i < 5000; ++i)
        records.push_back(named(std::to_string((i * 7919) % 5000), i));
    lib.reset(records, {});
    lib.sortByName();
    EXPECT_NE(lib.records(), records);
    ASSERT_TRUE(lib.undo());
    EXPECT_EQ(lib.records(), records);
    // A single undo restores the whole unsorted list and leaves nothing more to undo, so the sort
    // was one step.
    EXPECT_FALSE(lib.canUndo());
}

TEST(RecordLibrary, LoadingStartsAFreshHistoryAndClearsTheFlag) {
    auto lib = library({"a"});
    lib.insert(0, {named("b")});
    // reset() drops the pending insert's history, clears the modified flag and takes the new path.
    lib.reset({named("c")}, "other.1pl");
    EXPECT_FALSE(lib.modified());
    EXPECT_FALSE(lib.canUndo());
    EXPECT_EQ(lib.path(), "other.1pl");
}

TEST(UndoStack, DropsTheOldestStepsPastItsWeightButKeepsTheNewest) {
    // The second argument is the weight limit the comments below test against.
    UndoStack<int> stack(100, 10);
    stack.push(1, 4);
    stack.push(2, 4);
    // The total weight 4 + 4 + 4 = 12 is over 10, so the oldest step is dropped, leaving steps 2
    // and 3 with weight 8.
    stack.push(3, 4);  // 12 > 10: step 1 goes
    stack.push(4, 50); // heavier than the limit alone: it stays, the rest go
    // Only step 4 is left: the first undo returns it, and the second finds the stack empty.
    ASSERT_NE(stack.undo(), nullptr);
    EXPECT_EQ(stack.undo(), nullptr);
}

} // namespace
} // namespace quillon
