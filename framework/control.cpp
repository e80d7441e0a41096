/*
 * Implements the control object: each property is kept in a field and pushed to the window
 * whenever the window exists, and the window itself is made lazily by Handle through
 * CreateWindowNow. Every window the layer makes or subclasses runs ControlWindowProc, which finds
 * the object and calls its WindowProc. WindowProc answers the layer's own messages first, then
 * offers each message to MessageHook, then to LayerHandles (input, child messages, focus, sizing,
 * painting), and passes the rest to the default or subclassed procedure. Public members go through
 * Owned, so calls from other threads run on the creating thread; text from elsewhere can be handed
 * over and applied by a posted message. WM_NCDESTROY detaches the object, and destroying the
 * object destroys its window.
 */
#include "control.h"

#include <windowsx.h>

#include <algorithm>

#include "application.h"
#include "base/alignLayout.h"
#include "childMessages.h"
#include "inputMessages.h"
#include "screen.h"
#include "wideText.h"

namespace fw {

namespace {

// Window property under which each attached window stores its control object; FromHandle reads it
// and Detach removes it.
constexpr const char* ControlProperty = "QuarnelviskControl";
// Added to every child control's style so that a window does not paint over its siblings or
// children.
constexpr DWORD ClipBits = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Child identifiers start at 100 and grow by one for each child control made; top-level windows
// take none.
int nextControlId = 100;

// Registers a layer class at most once: an existing class returns at once. The class uses
// ControlWindowProc, so the object pointer passed to CreateWindowExW reaches it with WM_NCCREATE;
// CS_DBLCLKS lets the window receive double-click messages.
void RegisterOwnClass(const std::wstring& name) {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &wc)) return;
    // GetClassInfoExW may have written into wc on failure; start again from zero before filling
    // it.
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name.c_str();
    RegisterClassExW(&wc);
}

}  // namespace

// The object is found through the window property. A window of the layer's own classes has no
// property before WM_NCCREATE, so the object comes from the creation parameters then; messages
// before that, and windows with no object, go to DefWindowProcW.
LRESULT CALLBACK ControlWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TControl* control = TControl::FromHandle(window);
    if (!control && msg == WM_NCCREATE) {
        // Windows of the layer's own classes: attach before the first message
        // that the object handles.
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        control = static_cast<TControl*>(create->lpCreateParams);
        if (control) control->Attach(window);
    }
    if (!control) return DefWindowProcW(window, msg, wParam, lParam);
    return control->WindowProc(msg, wParam, lParam);
}

// ---- construction ----------------------------------------------------------

TControl::TControl(TControl* parent, const TKindTable& kind, DWORD style, bool want3D)
    : kind_(kind), parent_(parent), ownerThread_(GetCurrentThreadId()) {
    // WS_VISIBLE and WS_DISABLED live in visible_ and enabled_, not in style_; CreateWindowNow and
    // Style put them back from the current state.
    visible_ = (style & WS_VISIBLE) != 0;
    enabled_ = (style & WS_DISABLED) == 0;
    style_ = (style & ~(WS_VISIBLE | WS_DISABLED)) | ClipBits;
    width_ = kind.DefaultWidth;
    height_ = kind.DefaultHeight;
    id_ = nextControlId++;
    // A child copies its parent's colour and font at construction.
    if (parent_) {
        color_ = parent_->color_;
        font_ = parent_->font_;
        // The sunken client edge replaces a plain border, so the control does not get both.
        if (want3D && parent_->ctl3D_) {
            exStyle_ |= WS_EX_CLIENTEDGE;
            style_ &= ~DWORD(WS_BORDER);
        }
        // The parent keeps a plain pointer; the destructor takes it out again through RemoveChild.
        parent_->children_.push_back(this);
        // Add returns this control's number in the parent's tab order, which TabOrderNumber
        // reports.
        tabOrder_ = parent_->tabOrderOfChildren_.Add(this);
    }
}

// A top-level window: no parent, no child identifier and no clip bits; owner_ only decides whose
// window becomes the owner window.
TControl::TControl(const TKindTable& kind, TControl* owner, DWORD style, DWORD exStyle, std::string text)
    : kind_(kind), owner_(owner), ownerThread_(GetCurrentThreadId()) {
    visible_ = (style & WS_VISIBLE) != 0;
    enabled_ = (style & WS_DISABLED) == 0;
    style_ = style & ~(WS_VISIBLE | WS_DISABLED);
    exStyle_ = exStyle;
    text_ = std::move(text);
    width_ = kind.DefaultWidth;
    height_ = kind.DefaultHeight;
}

// Clearing the slots first means the messages DestroyWindow sends reach no handler while the
// object is being torn down.
TControl::~TControl() {
    // Nothing may reach the element any more while the window goes.
    OnMouseDown = OnMouseUp = OnMouseMove = OnDblClick = OnMouseWheel = nullptr;
    OnKeyDown = OnKeyUp = OnChar = nullptr;
    OnClick = OnChange = OnSelChange = OnResize = OnShow = OnHide = OnDestroy = OnCloseUp = nullptr;
    OnPaint = nullptr;
    OnItemHeight = nullptr;
    OnDrawItem = nullptr;
    MessageHook = nullptr;
    // Children outliving this object must not call RemoveChild on it later; their windows go with
    // this window, and each one's WM_NCDESTROY detaches its object.
    for (TControl* child : children_) child->parent_ = nullptr;
    // DestroyWindow runs WM_NCDESTROY through WindowProc, which detaches the window; OnDestroy is
    // already empty, so it is not called.
    if (HWND window = handle_.load()) DestroyWindow(window);
    if (parent_) parent_->RemoveChild(this);
    // Font and brush belong to this object and are freed only after the window, which could still
    // use them while being destroyed, is gone.
    if (hfont_) DeleteObject(hfont_);
    if (brush_) DeleteObject(brush_);
    // The application is told last, after the window is destroyed and the object unlinked from its
    // parent.
    Application().ControlGone(this);
}

// Removes every entry of child, from the child list and from the tab order.
void TControl::RemoveChild(TControl* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    tabOrderOfChildren_.Remove(child);
}

// Null for a null window and for any window the layer neither made nor subclassed.
TControl* TControl::FromHandle(HWND window) {
    return window ? static_cast<TControl*>(GetPropA(window, ControlProperty)) : nullptr;
}

// The window is made on the owning thread on first use; the result is still null if creation
// failed or the parent has no window.
HWND TControl::Handle() {
    return Owned([this] {
        if (!handle_.load()) CreateWindowNow();
        return handle_.load();
    });
}

// Ancestors are made first, recursively through Handle, so making one child makes its whole chain
// of parents. A child whose parent cannot get a window is not made; an owned window whose owner is
// missing is made unowned.
void TControl::CreateWindowNow() {
    HWND parentWindow = nullptr;
    if (parent_)
        parentWindow = parent_->Handle();
    else if (owner_)
        parentWindow = owner_->Handle();
    if (parent_ && !parentWindow) return;
    const std::wstring className = Wide(kind_.ClassName);
    // Own classes get the object through lpCreateParams and attach in WM_NCCREATE; other classes
    // are attached and subclassed after creation, so their creation messages never reach the
    // object.
    if (kind_.OwnClass) RegisterOwnClass(className);
    const DWORD style = style_ | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
    // For a child window the menu parameter carries its identifier.
    HMENU menu = parent_ ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)) : nullptr;
    HWND window = CreateWindowExW(exStyle_, className.c_str(), Wide(text_).c_str(), style, left_, top_, width_, height_,
                                  parentWindow, menu, GetModuleHandleW(nullptr), kind_.OwnClass ? this : nullptr);
    if (!window) return;
    // The previous procedure is kept so DefaultProc can pass on what the layer does not handle and
    // Detach can put it back.
    if (!kind_.OwnClass) {
        Attach(window);
        oldProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlWindowProc)));
    }
    // Properties set before the window existed are applied now; StoreGeometry then reads back what
    // the system made, and AdjustSize resizes an auto-sized control.
    ApplyFont();
    ApplyColor();
    if (icon_) SetIcon(icon_);
    StoreGeometry();
    AdjustSize();
}

// From here FromHandle finds this object, and property setters, which test handle_, reach the
// window.
void TControl::Attach(HWND window) {
    handle_.store(window);
    SetPropA(window, ControlProperty, this);
}

// Undoes Attach on WM_NCDESTROY: restores a subclassed procedure, removes the property and clears
// the handle, so later setters only store. RefreshKnownText then runs without a handle and tells
// textForOthers_ the text is not known.
void TControl::Detach() {
    HWND window = handle_.load();
    if (!window) return;
    if (oldProc_) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
    RemovePropA(window, ControlProperty);
    handle_.store(nullptr);
    RefreshKnownText();
}

// Reads the window rectangle back into the fields, mapped from screen to parent client coordinates
// when the parent has a window: screen (300,200)-(380,221) in a parent whose client origin is at
// (250,150) gives left 50, top 50, width 80, height 21.
void TControl::StoreGeometry() {
    HWND window = handle_.load();
    if (!window) return;
    RECT r;
    GetWindowRect(window, &r);
    if (parent_ && parent_->HandleAllocated())
        MapWindowPoints(nullptr, parent_->HandleIfAllocated(), reinterpret_cast<POINT*>(&r), 2);
    left_ = r.left;
    top_ = r.top;
    // A combo box reports its closed height; keep the height it was given.
    if (!kind_.ComboBox) {
        width_ = r.right - r.left;
        height_ = r.bottom - r.top;
    }
}

// ---- threads ---------------------------------------------------------------

void TControl::RunOnOwner(const std::function<void()>& f) {
    if (IsOwnerThread()) {
        f();
        return;
    }
    // The control's own window is the target, and before it exists the application window's, which
    // also answers WM_QV_INVOKE.
    HWND target = handle_.load();
    if (!target) target = Application().HandleIfAllocated();
    if (!target) {
        f();  // no window on the owning thread yet: nothing to be raced
        return;
    }
    // SendMessageA from another thread blocks until the owning thread has run f, so passing the
    // address of f, and anything f captures by reference, stays valid.
    SendMessageA(target, WM_QV_INVOKE, 0, reinterpret_cast<LPARAM>(&f));
}

// ---- properties ------------------------------------------------------------

void TControl::SetText(const std::string& text) {
    // A text still waiting as a hand-over is dropped first, so its message cannot later overwrite
    // this newer text.
    Owned([&] {
        textForOthers_.Drop();
        SetTextNow(text);
    });
}

// Sets field and window, then refreshes the copy for other threads and, when auto-sizing, the
// size.
void TControl::SetTextNow(const std::string& text) {
    text_ = text;
    if (HWND w = handle_.load()) SetWindowTextW(w, Wide(text).c_str());
    RefreshKnownText();
    AdjustSize();
}

// Another thread first asks textForOthers_ for a copy and returns it without waiting; without one
// it waits for the owning thread, which applies any waiting hand-over before reading the window.
std::string TControl::Text() {
    if (!IsOwnerThread())
        if (std::optional<std::string> text = textForOthers_.ForReader()) return *text;
    return Owned([this] {
        ApplyHandedText();
        return WindowText();
    });
}

void TControl::ApplyHandedText() {
    textForOthers_.ApplyPending([this](const std::string& text) { SetTextNow(text); });
}

// On the owning thread, or with no window to post to, nothing is gained by posting, so SetText
// runs directly.
void TControl::HandTextOver(const std::string& text) {
    if (IsOwnerThread() || !handle_.load()) {
        SetText(text);
        return;
    }
    // One message for any number of texts handed over before it is taken.
    if (textForOthers_.HandOver(text) && !PostMessageA(handle_.load(), WM_QV_APPLY_TEXT, 0, 0)) SetText(text);
}

// Reads the live text as UTF-16 with room for the terminator, cut to the count GetWindowTextW
// returns (0 on failure); with no window the stored text_.
std::string TControl::WindowText() {
    HWND w = handle_.load();
    if (!w) return text_;
    const int length = GetWindowTextLengthW(w);
    std::wstring text(size_t(length) + 1, L'\0');
    const int got = GetWindowTextW(w, text.data(), length + 1);
    text.resize(size_t(std::max(got, 0)));
    return Narrow(text);
}

// A single-line edit tells its parent of every change of its text, whoever
// made it (EN_CHANGE), so a copy taken then and after each SetText is the
// window's text: readers on other threads get it without waiting for this
// thread. Under Wine that wait is most of an upload step. Other kinds, and
// windows whose parent would not pass the notification on, are always read.
void TControl::RefreshKnownText() {
    // The style is read from the window itself; a top-level window has no parent to receive
    // EN_CHANGE.
    HWND w = handle_.load();
    const bool known =
        w && parent_ && kind_.ChangeCode == EN_CHANGE && (GetWindowLongA(w, GWL_STYLE) & ES_MULTILINE) == 0;
    textForOthers_.Know(known ? WindowText() : std::string(), known);
}

// The old brush is deleted; Brush makes a new one of the new colour when next asked.
void TControl::SetColor(uint32_t colorValue) {
    Owned([&] {
        color_ = colorValue;
        if (brush_) DeleteObject(brush_);
        brush_ = nullptr;
        ApplyColor();
    });
}

uint32_t TControl::Color() {
    return Owned([this] { return color_; });
}

// Made lazily from the resolved colour and kept until the colour changes or the object goes.
HBRUSH TControl::Brush() {
    return Owned([this] {
        if (!brush_) brush_ = CreateSolidBrush(ResolveColor(color_));
        return brush_;
    });
}

// Kinds with a ColorMsg are told the colour directly; every window is repainted with its
// background erased.
void TControl::ApplyColor() {
    HWND w = handle_.load();
    if (!w) return;
    if (kind_.ColorMsg) SendMessageA(w, kind_.ColorMsg, 0, LPARAM(ResolveColor(color_)));
    InvalidateRect(w, nullptr, TRUE);
}

void TControl::SetFont(const TFontSpec& font) {
    Owned([&] {
        font_ = font;
        ApplyFont();
        AdjustSize();
    });
}

TFontSpec TControl::Font() {
    return Owned([this] { return font_; });
}

// Made from font_ on first need, for example by MeasureText before any window exists; ApplyFont
// replaces it.
HFONT TControl::FontHandle() {
    if (!hfont_) hfont_ = CreateFontFromSpec(font_);
    return hfont_;
}

// Own-class windows get no WM_SETFONT and keep the font for measuring only. The new font is sent
// before the old one is deleted, since the window uses the old one until then.
void TControl::ApplyFont() {
    HWND w = handle_.load();
    if (!w || kind_.OwnClass) return;
    HFONT old = hfont_;
    hfont_ = CreateFontFromSpec(font_);
    SendMessageA(w, WM_SETFONT, WPARAM(hfont_), TRUE);
    if (old) DeleteObject(old);
    InvalidateRect(w, nullptr, TRUE);
}

// A control that loses the focus by being hidden or disabled hands it to
// the next control of its form that can take it: otherwise the focus is
// nowhere and the keyboard does nothing from then on.
void TControl::PassFocusOn() {
    HWND w = handle_.load();
    HWND focus = GetFocus();
    // Acts only for child controls, and only when the focus is on this window or inside it.
    if (!w || !parent_ || !focus || !(focus == w || IsChild(w, focus))) return;
    // The form is the root window's object; the search starts from this control's ancestor lying
    // directly on the form, since NextTabStop looks at the form's direct children only.
    TControl* form = FromHandle(GetAncestor(w, GA_ROOT));
    TControl* top = this;
    while (top->parent_ && top->parent_ != form) top = top->parent_;
    TControl* next = form ? form->NextTabStop(top, true) : nullptr;
    // When nothing qualifies, or the search comes back to the same top control, the form itself
    // takes the focus.
    if (next && next != top)
        SetFocus(next->Handle());
    else if (form)
        SetFocus(form->Handle());
}

// On a form: the focus is adrift when it rests on the form itself, on a
// hidden or disabled control of it, or nowhere while the form is active.
// The first control that can take it then gets it, so that the keyboard
// works from the first moment and after every change of the controls.
void TControl::FocusFirstIfAdrift() {
    // Only a top-level window that is visible and enabled is considered.
    HWND form = handle_.load();
    if (!form || parent_ || !IsWindowVisible(form) || !IsWindowEnabled(form)) return;
    HWND focus = GetFocus();
    const bool adrift = focus == form || (!focus && GetActiveWindow() == form) ||
                        (focus && IsChild(form, focus) && (!IsWindowVisible(focus) || !IsWindowEnabled(focus)));
    if (!adrift) return;
    // A null current makes NextTabStop return the first tab stop among the form's direct children.
    if (TControl* first = NextTabStop(nullptr, true)) SetFocus(first->Handle());
}

// Finds the form through the root ancestor window and runs its check.
void TControl::FormFocusFirstIfAdrift() {
    HWND w = handle_.load();
    if (TControl* form = w ? FromHandle(GetAncestor(w, GA_ROOT)) : nullptr) form->FocusFirstIfAdrift();
}

void TControl::SetVisible(bool visible) {
    Owned([&] {
        if (!visible) {
            visible_ = false;  // no longer a tab stop
            PassFocusOn();
        }
        visible_ = visible;
        // A top-level window is shown with SW_SHOWNORMAL, which also restores it from minimized or
        // maximized; a child with SW_SHOW.
        if (HWND w = handle_.load()) ShowWindow(w, visible ? (parent_ ? SW_SHOW : SW_SHOWNORMAL) : SW_HIDE);
        // An aligned child takes room from its siblings, so hiding or showing it realigns the
        // parent.
        if (align_ != 0 && parent_) parent_->Realign();
        // A control that appears may be the first one able to take a form's drifting focus.
        if (visible) FormFocusFirstIfAdrift();
    });
}

bool TControl::Visible() {
    return Owned([this] { return visible_; });
}

void TControl::SetEnabled(bool enabled) {
    Owned([&] {
        if (!enabled) {
            enabled_ = false;  // no longer a tab stop
            PassFocusOn();
        }
        enabled_ = enabled;
        // Disabling clears enabled_ before PassFocusOn, so the search skips this control; enabling
        // may give an adrift form its focus.
        if (HWND w = handle_.load()) EnableWindow(w, enabled ? TRUE : FALSE);
        if (enabled) FormFocusFirstIfAdrift();
    });
}

bool TControl::Enabled() {
    return Owned([this] { return enabled_; });
}

// The fields are set even without a window and used when it is made; SWP_NOSIZE moves only.
void TControl::SetPosition(int left, int top) {
    Owned([&] {
        left_ = left;
        top_ = top;
        if (HWND w = handle_.load())
            SetWindowPos(w, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        AlignChanged();
    });
}

void TControl::SetSize(int width, int height) {
    Owned([&] {
        // A 0 keeps the stored dimension, so SetSize(0, 30) changes only the height.
        if (width != 0) width_ = width;
        if (height != 0) height_ = height;
        if (HWND w = handle_.load()) {
            SetWindowPos(w, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Read back, since the system may change the size, and a combo box keeps its given
            // height.
            StoreGeometry();
        }
        AlignChanged();
    });
}

// Two steps, each of which may realign the parent.
void TControl::SetBounds(int left, int top, int width, int height) {
    Owned([&] {
        SetPosition(left, top);
        SetSize(width, height);
    });
}

// The getters refresh the fields from the window first, so moves made by the user or the system
// are reported.
int TControl::Left() {
    return Owned([this] {
        StoreGeometry();
        return left_;
    });
}

int TControl::Top() {
    return Owned([this] {
        StoreGeometry();
        return top_;
    });
}

int TControl::Width() {
    return Owned([this] {
        StoreGeometry();
        return width_;
    });
}

// Reads the window rectangle directly, so a combo box reports its window's height while height_
// keeps the height it was given.
int TControl::Height() {
    return Owned([this] {
        HWND w = handle_.load();
        if (!w) return height_;
        RECT r;
        GetWindowRect(w, &r);
        return int(r.bottom - r.top);
    });
}

// Without a window the rectangle runs from 0,0 to the stored width and height.
RECT TControl::ClientRect() {
    return Owned([this] {
        RECT r{0, 0, width_, height_};
        if (HWND w = handle_.load()) GetClientRect(w, &r);
        return r;
    });
}

void TControl::SetAlign(int align) {
    Owned([&] {
        align_ = align;
        AlignChanged();
    });
}

int TControl::Align() {
    return Owned([this] { return align_; });
}

// Skipped while the parent is aligning, because Realign calls SetBounds on each child, which would
// call Realign again.
void TControl::AlignChanged() {
    if (align_ != align::None && parent_ && !parent_->aligning_) parent_->Realign();
}

// Places each visible aligned child in child-list order through align::Place; aligning_ stops
// reentry from the SetBounds calls and the WM_SIZE they cause.
void TControl::Realign() {
    Owned([this] {
        if (aligning_) return;
        aligning_ = true;
        const RECT client = ClientRect();
        align::TRoom room{int(client.left), int(client.top), int(client.right), int(client.bottom)};
        for (TControl* child : children_) {
            if (child->align_ == align::None || !child->visible_) continue;
            align::TBounds b;
            // Height() is used, not height_, so a combo box is placed by its window height.
            if (align::Place(child->align_, child->width_, child->Height(), room, b))
                child->SetBounds(b.Left, b.Top, b.Width, b.Height);
        }
        aligning_ = false;
    });
}

int TControl::TabOrderNumber() {
    return Owned([this] { return tabOrder_; });
}

// Negative removes WS_TABSTOP; positive sets it and moves the control to that place, so
// SetTabOrder(1) makes it first; 0, or a top-level window, only sets tabStop_.
void TControl::SetTabOrder(int order) {
    Owned([&] {
        if (order < 0) {
            tabStop_ = false;
            SetStyle(style_ & ~DWORD(WS_TABSTOP));
            return;
        }
        tabStop_ = true;
        if (order == 0 || !parent_) return;
        SetStyle(style_ | WS_TABSTOP);
        parent_->tabOrderOfChildren_.MoveTo(this, order);
        tabOrder_ = order;
    });
}

bool TControl::TabStop() {
    return Owned([this] { return tabStop_; });
}

void TControl::SetCursor(HCURSOR cursor) {
    Owned([&] { cursor_ = cursor; });
}

HCURSOR TControl::Cursor() {
    return Owned([this] { return cursor_; });
}

// WM_SETICON returns the previous big icon, which is destroyed unless it is the icon being set.
void TControl::SetIcon(HICON icon) {
    Owned([&] {
        icon_ = icon;
        HWND w = handle_.load();
        if (!w) return;
        HICON old = reinterpret_cast<HICON>(SendMessageA(w, WM_SETICON, ICON_BIG, LPARAM(icon)));
        if (old && old != icon) DestroyIcon(old);
    });
}

HICON TControl::Icon() {
    return Owned([this] { return icon_; });
}

// Visible and disabled bits passed in are dropped; SetVisible and SetEnabled own them.
void TControl::SetStyle(DWORD style) {
    Owned([&] {
        style_ = style & ~DWORD(WS_VISIBLE | WS_DISABLED);
        ApplyStyles();
        AdjustSize();
    });
}

// The live style when the window exists, otherwise composed the way CreateWindowNow composes it.
DWORD TControl::Style() {
    return Owned([this] {
        if (HWND w = handle_.load()) return DWORD(GetWindowLongA(w, GWL_STYLE));
        return style_ | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
    });
}

void TControl::SetExStyle(DWORD exStyle) {
    Owned([&] {
        exStyle_ = exStyle;
        ApplyStyles();
        AdjustSize();
    });
}

DWORD TControl::ExStyle() {
    return Owned([this] {
        if (HWND w = handle_.load()) return DWORD(GetWindowLongA(w, GWL_EXSTYLE));
        return exStyle_;
    });
}

// Keeps the window's live visible and disabled bits; SWP_FRAMECHANGED makes the system recompute
// the frame for the new styles.
void TControl::ApplyStyles() {
    HWND w = handle_.load();
    if (!w) return;
    const DWORD live = DWORD(GetWindowLongA(w, GWL_STYLE));
    SetWindowLongA(w, GWL_STYLE, LONG(style_ | (live & (WS_VISIBLE | WS_DISABLED))));
    SetWindowLongA(w, GWL_EXSTYLE, LONG(exStyle_));
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(w, nullptr, TRUE);
}

// Any value other than 1 or 2 selects left; only the bits of the kind's AlignMask are replaced.
void TControl::SetTextAlignment(int alignment) {
    Owned([&] {
        const DWORD word = alignment == 1 ? kind_.AlignRight : alignment == 2 ? kind_.AlignCenter : kind_.AlignLeft;
        SetStyle((style_ & ~kind_.AlignMask) | word);
    });
}

void TControl::SetAutoSize(bool autoSize) {
    Owned([&] {
        autoSize_ = autoSize;
        AdjustSize();
    });
}

bool TControl::AutoSize() {
    return Owned([this] { return autoSize_; });
}

void TControl::SetCtl3D(bool on) {
    Owned([&] { ctl3D_ = on; });
}

bool TControl::Ctl3D() {
    return Owned([this] { return ctl3D_; });
}

// Only for auto-sized controls: text size plus the kind's sizing margins, grown by the frame of
// style_ and exStyle_, and a space more for italic text. A 40 by 13 text with margins of 4 and an
// edge of 2 per side gives 48 by 21. The alignment decides which dimensions are set.
void TControl::AdjustSize() {
    if (!autoSize_) return;
    std::string text = Text();
    if (font_.Style & FontItalic) text += ' ';
    const SIZE size = MeasureText(text);
    // The text's room is the client area: a border or edge of the control
    // comes on top, or the text would wrap onto a line nobody sees.
    RECT frame{0, 0, size.cx + kind_.SizingWidth, size.cy + kind_.SizingHeight};
    AdjustWindowRectEx(&frame, style_, FALSE, exStyle_);
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    if (align::KeepsWidth(align_)) width_ = w;
    if (align::KeepsHeight(align_)) height_ = h;
    if (HWND window = handle_.load())
        SetWindowPos(window, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    AlignChanged();
}

// Makes the window if needed; visible_ is cleared to match the hidden window.
void TControl::BringToTopHidden() {
    Owned([this] {
        visible_ = false;
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOOWNERZORDER);
    });
}

// ---- messages --------------------------------------------------------------

LRESULT TControl::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Makes the window if needed and sends on the owning thread.
    return Owned([&] { return SendMessageA(Handle(), msg, wParam, lParam); });
}

// The wide copy is made on the calling thread and lives until the synchronous send returns.
LRESULT TControl::SendText(UINT msg, WPARAM wParam, const std::string& text) {
    const std::wstring wide = Wide(text);
    return Owned([&] { return SendMessageW(Handle(), msg, wParam, reinterpret_cast<LPARAM>(wide.c_str())); });
}

// Posted from the calling thread; Handle still makes a missing window on the owning thread.
void TControl::Post(UINT msg, WPARAM wParam, LPARAM lParam) { PostMessageA(Handle(), msg, wParam, lParam); }

// ---- drawing ---------------------------------------------------------------

void TControl::FillRect(HDC dc, const RECT& rect) {
    Owned([&] { ::FillRect(dc, &rect, Brush()); });
}

// Measures on a screen device context with the control's font selected; DT_CALCRECT from an empty
// rectangle counts line breaks but does not wrap.
SIZE TControl::MeasureText(const std::string& text) {
    return Owned([&] {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, FontHandle());
        RECT r{0, 0, 0, 0};
        // Empty text gets zero width and the font's line height, so an empty auto-sized control
        // keeps one line.
        if (text.empty()) {
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            r.bottom = tm.tmHeight;
        } else {
            const std::wstring wide = Wide(text);
            DrawTextW(dc, wide.c_str(), int(wide.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        }
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return SIZE{r.right - r.left, r.bottom - r.top};
    });
}

// ---- navigation ------------------------------------------------------------

TControl* TControl::NextTabStop(TControl* current, bool forward) {
    // Candidates come in the parent's tab order; only those with a window, tabStop_, visible_,
    // enabled_ and a live WS_TABSTOP style qualify.
    return Owned([&] {
        return tabOrderOfChildren_.Next(current, forward, [](TControl& c) {
            HWND w = c.handle_.load();
            return w && c.tabStop_ && c.visible_ && c.enabled_ && (GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP);
        });
    });
}

// ---- the window procedure --------------------------------------------------

LRESULT TControl::DefaultProc(const TMessage& m) {
    // A subclassed window goes back to its original procedure, an own-class window to
    // DefWindowProcW.
    HWND w = handle_.load();
    if (oldProc_) return CallWindowProcW(oldProc_, w, m.Msg, m.WParam, m.LParam);
    return DefWindowProcW(w, m.Msg, m.WParam, m.LParam);
}

LRESULT TControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Layer messages are answered before the hook, so no hook can take them.
    if (msg == WM_QV_APPLY_TEXT) {
        ApplyHandedText();
        return 0;
    }
    if (msg == WM_QV_INVOKE) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    // The default processing runs while still attached; then the object lets go, so the handle is
    // null when OnDestroy runs. This message never reaches MessageHook.
    if (msg == WM_NCDESTROY) {
        TMessage m{msg, wParam, lParam, 0};
        const LRESULT result = DefaultProc(m);
        Detach();
        oldProc_ = nullptr;
        if (OnDestroy) OnDestroy();
        return result;
    }
    TMessage m{msg, wParam, lParam, 0};
    // A hook returning true gives its answer in m.Result and the layer never sees the message.
    if (MessageHook && MessageHook(m)) return m.Result;
    if (LayerHandles(m)) return m.Result;
    return DefaultProc(m);
}

bool TControl::LayerHandles(TMessage& m) {
    // Input goes only to DeliverInput; when it declines, the default procedure gets the message,
    // not the cases below.
    if (IsInputMessage(m.Msg)) return DeliverInput(*this, m);
    if (DeliverChildMessage(*this, m)) return true;
    HWND w = handle_.load();
    switch (m.Msg) {
        case WM_SETFOCUS:
            // Every control records when it took the focus. A child continues to default handling;
            // a form lets the default run first, then moves the focus to a control if it is
            // adrift.
            focusSince_ = GetMessageTime();
            if (parent_) return false;
            m.Result = DefaultProc(m);
            FocusFirstIfAdrift();
            return true;
        case WM_SIZE:
            // Returns false so the default procedure also sees WM_SIZE.
            if (OnResize) OnResize();
            if (!children_.empty()) Realign();
            return false;
        case WM_SHOWWINDOW: {
            // The style still shows the old state here, so OnShow and OnHide fire only on a real
            // change.
            const bool wasVisible = (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0;
            if (m.WParam && !wasVisible && OnShow) OnShow();
            if (!m.WParam && wasVisible && OnHide) OnHide();
            return false;
        }
        // A notification that Notify posted, now handled from the message loop.
        case WM_QV_NOTIFY: DispatchNotification(int(m.WParam)); return true;
        case WM_ERASEBKGND:
            // Other classes erase their own background; own classes fill the client area with the
            // control's brush and report it erased.
            if (!kind_.OwnClass) return false;
            {
                RECT r;
                GetClientRect(w, &r);
                ::FillRect(reinterpret_cast<HDC>(m.WParam), &r, Brush());
            }
            m.Result = 1;
            return true;
        case WM_PAINT:
            // Without OnPaint the default procedure paints; with it, the handler draws between
            // BeginPaint and EndPaint, which validate the area.
            if (!OnPaint) return false;
            {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(w, &ps);
                OnPaint(dc);
                EndPaint(w, &ps);
            }
            m.Result = 0;
            return true;
        case WM_SETCURSOR:
            // cursor_ applies over the client area only; the frame keeps the default cursors.
            if (cursor_ && LOWORD(m.LParam) == HTCLIENT) {
                ::SetCursor(cursor_);
                m.Result = TRUE;
                return true;
            }
            return false;
        // Still attached here; the object lets go of the window only on WM_NCDESTROY.
        case WM_DESTROY: Application().WindowDestroyed(this); return false;
        default: return false;
    }
}

// For a combo box, dropping down records the state and sizes the list; closing posts a
// WM_QV_NOTIFY only when OnCloseUp is set.
void TControl::Notify(int code) {
    if (kind_.ComboBox) {
        switch (code) {
            case CBN_SELCHANGE:
                // Re-posted so that the selection handler runs after the
                // notification has returned, from the message loop.
                Post(WM_QV_NOTIFY, WPARAM(kind_.SelChangeCode), 0);
                return;
            case CBN_DROPDOWN:
                dropped_ = true;
                SizeDropDown();
                return;
            case CBN_CLOSEUP:
                dropped_ = false;
                if (OnCloseUp) Post(WM_QV_NOTIFY, CBN_CLOSEUP, 0);
                return;
            default: break;
        }
    }
    DispatchNotification(code);
}

// The first matching code acts alone; a selection change falls back to OnChange when OnSelChange
// is empty.
void TControl::DispatchNotification(int code) {
    if (kind_.ComboBox && code == CBN_CLOSEUP) {
        if (OnCloseUp) OnCloseUp();
    } else if (code == kind_.ClickCode) {
        if (OnClick) OnClick();
    } else if (code == kind_.ChangeCode) {
        // The copy for other threads is refreshed before OnChange, so readers on any thread see
        // the new text.
        RefreshKnownText();
        if (OnChange) OnChange();
    } else if (code == kind_.SelChangeCode) {
        if (OnSelChange)
            OnSelChange();
        else if (OnChange)
            OnChange();
    }
}

// Sets the combo box window's height to its closed height h times n+1 plus 2, n being the item
// count clamped to 1..8: h 21 with 20 items gives 21*9+2 = 191. It is hidden and shown again, both
// without redraw.
void TControl::SizeDropDown() {
    HWND w = handle_.load();
    if (!w) return;
    const int n = std::clamp(int(SendMessageA(w, CB_GETCOUNT, 0, 0)), 1, 8);
    RECT r;
    GetWindowRect(w, &r);
    const int h = r.bottom - r.top;
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left, h * (n + 1) + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace fw
