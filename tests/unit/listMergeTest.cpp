/*
 * Checks listmerge::Merge against a table of cases. For each case, Applied replays the plan's
 * edits on the shown list, and the result must equal the wanted list. The plan must also hold the
 * stated number of edits and move the choice to the stated index, where -1 means nothing is
 * chosen.
 */
#include "base/listMerge.h"

#include <gtest/gtest.h>

namespace {

using TItems = std::vector<std::string>;

// The list as the plan's edits leave it, made one after the other.
TItems Applied(TItems items, const listmerge::TPlan& plan) {
    // Edits apply one after the other, so each Index counts positions in the list as the earlier
    // edits left it, not in the shown list.
    for (const listmerge::TEdit& e : plan.Edits) {
        if (e.Insert)
            items.insert(items.begin() + e.Index, e.Text);
        else
            items.erase(items.begin() + e.Index);
    }
    return items;
}

struct TCase {
    const char* what;
    TItems shown;
    int chosen;
    TItems wanted;
    size_t edits;  // the changes the list sees
    int chosenAfter;
};

// Worked case: shown COM1, COM7 with COM7 chosen at 1, wanted COM1, COM3, COM7; one insert of COM3
// at 1 pushes COM7 to index 2, so the choice becomes 2.
const TCase Cases[] = {
    {"the same ports: nothing is done", {"COM1", "COM3"}, 1, {"COM1", "COM3"}, 0, 1},
    {"a new port goes in its place, the choice stays", {"COM1", "COM7"}, 1, {"COM1", "COM3", "COM7"}, 1, 2},
    {"the chosen port gone: no choice", {"COM1", "COM3", "COM7"}, 1, {"COM1", "COM7"}, 1, -1},
    {"another port gone: the choice follows its item", {"COM1", "COM3", "COM7"}, 2, {"COM3", "COM7"}, 1, 1},
    {"nothing chosen stays so", {"COM1"}, -1, {"COM1", "COM2"}, 1, -1},
    {"to an empty list", {"COM4", "COM2"}, 0, {}, 2, -1},
    {"a port moved in the system's order stays chosen", {"COM1", "COM3", "COM7"}, 2, {"COM7", "COM1", "COM3"}, 2, 0},
    {"a name listed twice is kept twice", {"COM1"}, 0, {"COM1", "COM3", "COM1"}, 2, 0},
};

TEST(ListMerge, TheEditsMakeTheNewListAndKeepTheChoice) {
    for (const TCase& c : Cases) {
        const listmerge::TPlan plan = listmerge::Merge(c.shown, c.chosen, c.wanted);
        EXPECT_EQ(Applied(c.shown, plan), c.wanted) << c.what;
        EXPECT_EQ(plan.Edits.size(), c.edits) << c.what;
        EXPECT_EQ(plan.Chosen, c.chosenAfter) << c.what;
    }
}

}  // namespace
