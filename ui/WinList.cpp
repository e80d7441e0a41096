/*
 * Implements the list element on the control's item wrapper. doAdd and doClear edit the items at
 * once and forward a null to onChange. doUpdate stores the text in waitingItems_, and UpdateItems
 * merges it into the shown items through base/listMerge, waiting while the list is open. ListText
 * gathers the items into WorkList through the overridable CollectItems, and BeginFill and EndFill
 * bracket bulk filling with redraw off.
 */
#include "WinList.h"

#include "base/listMerge.h"

void TZelWinList::doAdd(TData& d, uint16_t) {
    const std::string s = ReadString(d, Str, std::string());
    int index;
    if (AddToTop == 1) {
        index = Items().Insert(0, s);
        if (index == -1) Control->SetText(s + "\r\n" + Control->Text());
    } else {
        index = AddItem(s);
    }
    if (SelectAdded == 1) Items().SetCurrent(index);
    const TData data = ReadData(d, ItemData, nullptr);
    // Only an integer is stored as the item's data; a null or other value leaves the data alone.
    if (IsInteger(data)) Items().SetData(index, data.IntValue);
    ForwardNull(d, onChange);
}

void TZelWinList::doClear(TData& d, uint16_t) {
    Items().Clear();
    ForwardNull(d, onChange);
}

void TZelWinList::doUpdate(TData& d, uint16_t) {
    std::string text = ReadString(d, Str, std::string());
    // The text is stored and merged inside Owned because UpdateItems must run on the control's
    // thread; a newer text replaces one still waiting.
    const bool changed = Control->Owned([&] {
        waitingItems_ = std::move(text);
        return UpdateItems();
    });
    if (changed) ForwardNull(d, onChange);
}

bool TZelWinList::UpdateItems() {
    if (!waitingItems_) return false;
    // A disabled list drops the waiting text, so enabling it later does not bring in an old
    // update.
    if (!Control->Enabled()) {
        waitingItems_.reset();
        return false;
    }
    // The text stays waiting; the combo box calls UpdateItems again from its close-up handler.
    if (ListOpen()) return false;
    fw::TStringList lines;
    lines.SetText(*waitingItems_);
    waitingItems_.reset();
    std::vector<std::string> wanted;
    for (int i = 0; i < lines.Count(); ++i) wanted.push_back(lines.Item(i));
    fw::TListItems items = Items();
    std::vector<std::string> shown;
    for (int i = 0, n = items.Count(); i < n; ++i) shown.push_back(items.Text(i));
    const int chosen = items.Current();
    const listmerge::TPlan plan = listmerge::Merge(shown, chosen, wanted);
    for (const listmerge::TEdit& edit : plan.Edits) {
        if (edit.Insert)
            items.Insert(edit.Index, edit.Text);
        else
            items.Delete(edit.Index);
    }
    // Set again only where it moved or went: setting it writes the item's
    // text over whatever the field shows, and no choice empties the field.
    if (items.Current() != plan.Chosen || (chosen >= 0 && plan.Chosen < 0)) items.SetCurrent(plan.Chosen);
    // True only when an item was inserted or deleted; a selection that merely moved does not fire
    // onChange.
    return !plan.Edits.empty();
}

void TZelWinList::ListText(TData& d, uint16_t) {
    WorkList = std::make_unique<fw::TStringList>();
    CollectItems();
    std::string text = WorkList->GetText();
    const int count = WorkList->Count();
    // Each line ends in CR LF, so the last two characters are cut unless the last item is empty:
    // items A and B give "A\r\nB", while A and an empty item keep "A\r\n\r\n".
    if (count > 0 && !WorkList->Item(count - 1).empty()) text.resize(text.size() - 2);
    WorkList.reset();
    SetStr(d, std::move(text));
}

void TZelWinList::CollectItems() {
    const int count = Items().Count();
    for (int i = 0; i < count; ++i) WorkList->Add(Items().Text(i));
}

void TZelWinList::BeginFill(int) {
    // Redraw stays off while items are added one by one; EndFill turns it on and invalidates the
    // control once.
    Control->Send(WM_SETREDRAW, FALSE, 0);
    Items().Clear();
}

void TZelWinList::EndFill() {
    Control->Send(WM_SETREDRAW, TRUE, 0);
    Control->Owned([&] { InvalidateRect(Control->Handle(), nullptr, FALSE); });
}

int TZelWinList::AddItem(const std::string& text) { return Items().Add(text); }

void TZelWinList::SelectIndex(int index) {
    // An index outside the list becomes -1, which clears the selection instead of pointing at a
    // missing item.
    if (index < 0 || index >= Items().Count()) index = -1;
    Items().SetCurrent(index);
}

void TZelWinList::ReplaceItem(const TData& indexValue, const TData& textValue) {
    const int index = ToIndex(indexValue);
    if (index < 0 || index >= Items().Count()) return;
    Control->Owned([&] {
        // The item keeps its data and, when it was selected, the selection.
        fw::TListItems items = Items();
        const LRESULT data = items.Data(index);
        const bool selected = items.Current() == index;
        // Deleting and inserting at the same index drops the data and selection read just before,
        // so both are put back afterwards.
        items.Delete(index);
        items.Insert(index, ToString(textValue));
        items.SetData(index, data);
        if (selected) items.SetCurrent(index);
    });
}
