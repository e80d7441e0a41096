// How a list the technician sees is brought to a new list of items with as
// few changes as it takes: the longest run of items that both lists have in
// the same order stays where it is, and only the others are deleted or
// inserted. A list that already holds the new items needs no change at all,
// and the chosen item stays chosen as long as it is still listed.
#pragma once

#include <string>
#include <vector>

namespace listmerge {

struct TEdit {
    bool Insert = false;  // false: the item at Index is deleted
    int Index = 0;        // in the list as the edits before this one left it
    std::string Text;     // the item inserted
};

struct TPlan {
    std::vector<TEdit> Edits;  // in the order they are to be made
    int Chosen = -1;           // the chosen item's index afterwards; -1: none
};

// The edits that turn shown into wanted. chosen is the index in shown of the
// chosen item (-1 or out of range: none); afterwards the item of the same
// text is chosen, or none when wanted does not have it.
TPlan Merge(const std::vector<std::string>& shown, int chosen, const std::vector<std::string>& wanted);

}  // namespace listmerge
