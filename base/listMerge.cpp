#include "listMerge.h"

#include <algorithm>

namespace listmerge {

TPlan Merge(const std::vector<std::string>& shown, int chosen, const std::vector<std::string>& wanted) {
    const size_t n = shown.size();
    const size_t m = wanted.size();
    // common[i][j]: the length of the longest run that shown from i and
    // wanted from j have in common, in order.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[i][j] =
                shown[i] == wanted[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);

    TPlan plan;
    bool chosenStays = false;
    int at = 0;  // where the list being edited stands
    size_t i = 0;
    size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && shown[i] == wanted[j]) {
            // Taking a match is never worse than passing it by.
            if (int(i) == chosen) {
                plan.Chosen = at;
                chosenStays = true;
            }
            ++i;
            ++j;
            ++at;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            plan.Edits.push_back({false, at, {}});
            ++i;
        } else {
            plan.Edits.push_back({true, at, wanted[j]});
            ++j;
            ++at;
        }
    }
    // An item that moved against the others was deleted and inserted again:
    // it is still the one chosen.
    if (!chosenStays && chosen >= 0 && size_t(chosen) < n) {
        const auto again = std::find(wanted.begin(), wanted.end(), shown[size_t(chosen)]);
        if (again != wanted.end()) plan.Chosen = int(again - wanted.begin());
    }
    return plan;
}

}  // namespace listmerge
