// What the writer holds for the history: the pages it can still come back
// to, within a bound in bytes that lets the oldest go first.

#include "HeldPages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace vocab;

namespace {

// One scenario for the bound: pages named 1, 2, ... are put with the given sizes under limit, then
// pruned by keepOnly and keepWithinLimit, and held is what must survive both.
struct Case {
    const char *what;
    std::vector<qsizetype> sizes; // of pages 1, 2, ..., written in turn
    qsizetype limit;
    QSet<quint64> reachable;
    // Kept through both calls: keepOnly keeps a pinned page the history does not reach, and
    // keepWithinLimit never drops one for the bound.
    QSet<quint64> pinned;
    QSet<quint64> held; // after keepOnly and keepWithinLimit
};

class HeldPagesBound : public ::testing::TestWithParam<Case> {};

TEST_P(HeldPagesBound, KeepsWhatTheHistoryReachesWithinTheBound)
{
    const Case &c = GetParam();
    HeldPages pages;
    pages.setLimit(c.limit);
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
        pages.put(i + 1, QByteArray(c.sizes[i], 'x'));
    // keepOnly first drops what the history does not reach; only then does keepWithinLimit trim
    // the rest to the bound.
    pages.keepOnly(c.reachable, c.pinned);
    pages.keepWithinLimit(c.pinned);
    qsizetype bytes = 0;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        const quint64 name = i + 1;
        const QByteArray *html = pages.find(name);
        EXPECT_EQ(html != nullptr, c.held.contains(name)) << "page " << name;
        if (html) {
            EXPECT_EQ(html->size(), c.sizes[i]);
            bytes += html->size();
        }
    }
    // bytes() must equal the sizes of exactly the pages still found, so a dropped page's bytes are
    // taken off the total.
    EXPECT_EQ(pages.bytes(), bytes);
    EXPECT_EQ(pages.count(), c.held.size());
}

// Worked numbers: sizes 100, 5, 100, 5, 100 total 310. Under a bound of 205, dropping page 1
// leaves 210, still over, and dropping page 2 leaves 205, so {3, 4, 5} stay. Under 210, page 1
// alone goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldPagesBound,
    ::testing::Values(
        Case{"all reachable, within the bound", {100, 5, 100}, 1000, {1, 2, 3}, {3}, {1, 2, 3}},
        Case{"out of the history's reach", {100, 5, 100}, 1000, {1, 3}, {3}, {1, 3}},
        Case{"the oldest go first past the bound", {100, 5, 100, 5, 100}, 205, {1, 2, 3, 4, 5}, {5}, {3, 4, 5}},
        Case{"only as many as needed go", {100, 5, 100, 5, 100}, 210, {1, 2, 3, 4, 5}, {5}, {2, 3, 4, 5}},
        Case{"pinned pages stay whatever their size", {500, 5, 900}, 100, {1, 2, 3}, {1, 3}, {1, 3}},
        Case{"a page on its way is no history entry yet", {5, 5}, 1000, {1}, {2}, {1, 2}}),
    [](const ::testing::TestParamInfo<Case> &param) {
        // gtest allows only letters, digits and underscores in a parameter's name, so every other
        // character of the description becomes '_'.
        std::string name = param.param.what;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(HeldPages, OnlyTheBoundLetsGoOfPagesTheHistoryReaches)
{
    HeldPages pages;
    pages.setLimit(10);
    pages.put(1, QByteArray(8, 'a'));
    pages.put(2, QByteArray(8, 'b'));
    // Both pages are reachable, so keepOnly keeps their 16 bytes despite the limit of 10;
    // keepWithinLimit then lets page 1, the older and unpinned one, go, leaving 8.
    pages.keepOnly({1, 2}, {2});
    EXPECT_EQ(pages.count(), 2) << "past the bound, but the history reaches both";
    pages.keepWithinLimit({2});
    EXPECT_EQ(pages.find(1), nullptr);
    EXPECT_NE(pages.find(2), nullptr);
}

TEST(HeldPages, APageWrittenAgainUnderItsNameIsCountedOnce)
{
    HeldPages pages;
    pages.put(1, QByteArray(10, 'a'));
    // A second put under the same name replaces the page, so bytes counts only its 4, not 10 + 4.
    pages.put(1, QByteArray(4, 'b'));
    EXPECT_EQ(pages.bytes(), 4);
    EXPECT_EQ(*pages.find(1), QByteArray(4, 'b'));
    EXPECT_EQ(pages.find(2), nullptr);
}

} // namespace
