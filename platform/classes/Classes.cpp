/*
 * Gives the class library its object base, owned component trees and string lists. An owner keeps
 * its components in a creation-ordered list and in a caseless name index, and every insert,
 * removal or rename updates both. Removals travel as opRemove notifications: an owner handles one
 * itself, then passes it down only to owned components marked as listening. String lists funnel
 * their edits through one change hook, which update blocks hold back until the outermost block
 * ends.
 */
#include "Classes.h"

#include <algorithm>

namespace lanx {

TObject::~TObject() = default;

// The class record is a function-local static, so it is built on the first call and can be used by
// other static initialisers whatever their order.
const TClass& TObject::StaticClass() {
    static const TClass cls("TObject", nullptr, nullptr);
    return cls;
}

// Initialising this constant is what performs the registration; its value is never read.
[[maybe_unused]] static const bool TObject_Registered = RegisterClass(TObject::StaticClass());

// ---------------------------------------------------------------------------

LANX_REGISTER(TPersistent, TObject, b) {}

// Reached when no override accepted the source, so the base case is always an error.
void TPersistent::Assign(const TPersistent& source) {
    throw EConvertError(Format("%s kann nicht zu %s zugewiesen werden", {source.ClassName(), ClassName()}));
}

// ---------------------------------------------------------------------------

namespace {


// Erases the last entry equal to `value`: a component leaves its lists
// mostly from their end (the last created goes first).
template <class T>
bool EraseLast(std::vector<T>& list, const T& value) {
    // Testing before decrementing lets the unsigned index stop at 0 without wrapping, and an empty
    // list never enters the loop.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == value) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

// Accepts ASCII letters, digits and underscore, with no digit in front: "Button1" passes,
// "1Button" and "Größe" do not. The explicit ranges keep the result independent of the locale.
bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s[0])) return false;
    for (char c : s)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

}  // namespace

LANX_REGISTER(TComponent, TPersistent, b) {
    b.Property("Name", &TComponent::Name, &TComponent::SetName);
    b.Property("Tag", &TComponent::Tag, &TComponent::SetTag);
}

TComponent::TComponent(TComponent* owner) {
    if (owner) {
        // Set before the insertion, so that handlers told of the new component already see it in
        // design state. Constructors of derived classes have not run at that point.
        if (owner->FComponentState.Contains(csDesigning)) FComponentState.Include(csDesigning);
        owner->InsertComponent(this);
    }
}

// Links are cut first, then owned components are deleted, and only then does the owner drop this
// one.
TComponent::~TComponent() {
    FComponentState.Include(csDestroying);
    // Tell everyone who asked about us; they forget us.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        // Both sides of the link go before the call, so the loop shrinks with each pass whatever
        // the handler does.
        FFreeNotifies.pop_back();
        auto& theirs = other->FFreeNotifies;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

// An empty name is allowed and any number of siblings may have it; other names must be unique
// within the owner, ignoring case. A change of case alone passes, because the lookup then finds
// this component itself.
void TComponent::SetName(const std::string& name) {
    if (name == FName) return;
    if (!name.empty() && !IsIdentifier(name))
        throw EComponentError(Format("'%s' ist kein gültiger Komponentenname", {name}));
    if (!name.empty() && FOwner) {
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this)
            throw EComponentError(Format("Eine Komponente mit der Bezeichnung %s existiert bereits", {name}));
    }
    // The index entry is found by the hash of the current name, so it must be taken out before
    // FName changes and put back afterwards.
    if (FOwner) FOwner->Unindex(this);
    FName = name;
    if (FOwner) FOwner->Index(this);
}

void TComponent::Index(TComponent* component) {
    if (!component->FName.empty()) FNames.Insert(CaselessHash(component->FName), component);
}

void TComponent::Unindex(TComponent* component) {
    if (component->FName.empty()) return;
    FNames.Erase(CaselessHash(component->FName), [component](TComponent* c) { return c == component; });
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount()) throw EListError();
    return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    const auto& list = FOwner->FComponents;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == this) return static_cast<int>(i);
    return -1;
}

// Looks at directly owned components only. Different names can share a hash, so the text is
// compared as well.
TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    TComponent* const* found =
        FNames.Find(CaselessHash(name), [name](const TComponent* c) { return SameText(c->FName, name); });
    return found ? *found : nullptr;
}

void TComponent::SetComponentStateFlag(TComponentStateFlag flag, bool on) {
    if (on) FComponentState.Include(flag);
    else FComponentState.Exclude(flag);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

// Links both components to each other, so whichever dies first can remove itself from the
// survivor. Repeated calls add no duplicates.
void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    auto& theirs = component->FFreeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
    Listen();
    component->Listen();
}

// Keeps the rule that a listening component is in its owner's FListeners and that its owner
// listens too. If A owns B and B owns C, C.Listen() enters C in B's list and B in A's. The walk
// may stop at the first component already marked, since those above it are marked as well.
void TComponent::Listen() {
    for (TComponent* c = this; c && !c->FListening; c = c->FOwner) {
        c->FListening = true;
        if (c->FOwner) c->FOwner->FListeners.push_back(c);
    }
}

// The component keeps its FListening mark, which lets InsertComponent enter it in the next owner's
// list.
void TComponent::Unlisten(TComponent* component) {
    if (component->FListening) EraseLast(FListeners, component);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component), FFreeNotifies.end());
    auto& theirs = component->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->FOwner == this) return;
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    if (!component->FName.empty() && FindComponent(component->FName))
        throw EComponentError(
            Format("Eine Komponente mit der Bezeichnung %s existiert bereits", {component->FName}));
    FComponents.push_back(component);
    component->FOwner = this;
    Index(component);
    // Listen() on the component would stop at once because it is already marked, so it is listed
    // by hand and the walk starts at this new owner.
    if (component->FListening) {
        FListeners.push_back(component);
        Listen();
    }
    Notification(component, opInsert);
}

// Detaches without deleting. Handlers run last and find the component already out of the list, the
// index and its owner.
void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->FOwner != this || !EraseLast(FComponents, component)) return;
    Unindex(component);
    Unlisten(component);
    component->FOwner = nullptr;
    Notification(component, opRemove);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        Unindex(c);
        Unlisten(c);
        // With the owner cleared, the component's destructor does not call back into
        // RemoveComponent.
        c->FOwner = nullptr;
        Notification(c, opRemove);
        delete c;
    }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component) RemoveFreeNotification(component);
    if (FListeners.empty()) return;
    // Copy: a handler may change the list.
    const std::vector<TComponent*> listeners = FListeners;
    // The owner test passes over listeners that an earlier handler has moved elsewhere.
    for (TComponent* c : listeners)
        if (c != component && c->FOwner == this) c->Notification(component, operation);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TStrings, TPersistent, b) {}

int TStrings::Add(const std::string& s) {
    const int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::IndexOf(const std::string& s) const {
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (SameText(Strings(i), s)) return i;
    return -1;
}

// Each string gets a line feed, the last one too: "a" and "b" give "a\nb\n".
std::string TStrings::Text() const {
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        out += Strings(i);
        out += '\n';
    }
    return out;
}

// Splits at line feeds and drops one carriage return before each: "a\r\nb" gives "a" and "b". A
// final line feed adds no empty string, while "\n\n" gives two.
void TStrings::SetText(const std::string& text) {
    BeginUpdate();
    try {
        Clear();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            size_t stop = end;
            if (stop > start && text[stop - 1] == '\r') --stop;
            Add(text.substr(start, stop - start));
            start = end + 1;
        }
    } catch (...) {
        // Balances BeginUpdate when adding fails; otherwise the list would stay in its update
        // state.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Blocks nest; only the outermost pair reaches SetUpdateState.
void TStrings::BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent& source) {
    if (auto* s = dynamic_cast<const TStrings*>(&source)) {
        if (s == this) return;
        detail::AssignStrings(*this, detail::StringsToVector(*s));
        return;
    }
    TPersistent::Assign(source);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TStringList, TStrings, b) {}

// With allowEnd the index may equal Count(), the position for inserting behind the last string.
void TStringList::CheckIndex(int index, bool allowEnd) const {
    const int limit = Count() + (allowEnd ? 1 : 0);
    if (index < 0 || index >= limit) throw EListError();
}

std::string TStringList::Strings(int index) const {
    CheckIndex(index);
    return FList[static_cast<size_t>(index)];
}

void TStringList::SetStrings(int index, const std::string& s) {
    CheckIndex(index);
    FList[static_cast<size_t>(index)] = s;
    Changed();
}

void TStringList::Insert(int index, const std::string& s) {
    CheckIndex(index, true);
    FList.insert(FList.begin() + index, s);
    Changed();
}

int TStringList::Add(const std::string& s) {
    if (!FSorted) {
        FList.push_back(s);
        Changed();
        return Count() - 1;
    }
    // upper_bound places a string behind its equals: adding "b" to "a", "B" returns 2. Duplicates
    // are kept.
    auto it = std::upper_bound(FList.begin(), FList.end(), s,
                               [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    const int index = static_cast<int>(it - FList.begin());
    FList.insert(it, s);
    Changed();
    return index;
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    FList.erase(FList.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (FList.empty()) return;
    FList.clear();
    Changed();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !FSorted) {
        // Set before sorting, so a change handler called by Sort() already sees the list as
        // sorted.
        FSorted = true;
        Sort();
    }
    FSorted = sorted;
}

void TStringList::Sort() {
    std::stable_sort(FList.begin(), FList.end(),
                     [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    Changed();
}

void TStringList::Changed() {
    if (UpdateCount() > 0) {
        FChangedWhileUpdating = true;
        return;
    }
    if (FOnChange) FOnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
    // EndUpdate has brought the count to 0 by now, so Changed() gets through to the handler: one
    // call for the whole block, and none if nothing changed.
    if (!updating && FChangedWhileUpdating) {
        FChangedWhileUpdating = false;
        Changed();
    }
}

}  // namespace lanx
