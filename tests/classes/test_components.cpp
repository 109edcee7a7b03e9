/*
 * Tests the component tree and the class registry through three small classes, each derived from
 * the one before. Most tests hang heap-allocated components on a root that lives on the stack, so
 * leaving the test frees whatever is still owned. Destruction is observed through a shared log
 * that a test switches on, removal messages through a list kept in each component. The later tests
 * check that name lookup stays right while components are renamed, moved and deleted, one of them
 * by comparing it with a separate map over a long random run.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "Classes.h"

using namespace lanx;

namespace {

// Log of destroyed animals' names; null means that nothing is recorded. It points at a local
// vector of the test that sets it, so that test must clear it before the vector goes out of scope.
std::vector<std::string>* gFreed = nullptr;

// Makes two otherwise invisible things checkable: the order of destruction, through gFreed, and
// the removal messages received, through Notes.
class TAnimal : public TComponent {
    LANX_CLASS(TAnimal)
public:
    using TComponent::TComponent;
    // The name is still readable here because the TComponent part is destroyed only after this
    // body has run.
    ~TAnimal() override {
        if (gFreed) gFreed->push_back(Name());
    }
    int32_t Legs() const { return FLegs; }
    void SetLegs(int32_t v) { FLegs = v; }
    std::vector<std::string> Notes;

protected:
    // The base class handles the message first. A component's own removal is left out, so Notes
    // holds only news about others, recorded by the name they had at that moment.
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove && c && c != this) Notes.push_back("removed " + c->Name());
    }

private:
    int32_t FLegs = 4;
};

class TDog : public TAnimal {
    LANX_CLASS(TDog)
public:
    using TAnimal::TAnimal;
};

class TPuppy : public TDog {
    LANX_CLASS(TPuppy)
public:
    using TDog::TDog;
};

LANX_REGISTER(TAnimal, TComponent, b) { b.Property("Legs", &TAnimal::Legs, &TAnimal::SetLegs); }
// No property of its own: Legs must be found through the parent class, which the registry test
// relies on.
LANX_REGISTER(TDog, TAnimal, b) {}
LANX_REGISTER(TPuppy, TDog, b) {}

}  // namespace

TEST(Classes, MembershipHoldsForTheClassAndItsDescendantsOnly) {
    TComponent root(nullptr);
    auto* puppy = new TPuppy(&root);
    auto* animal = new TAnimal(&root);
    EXPECT_EQ(puppy->ClassName(), "TPuppy");
    EXPECT_TRUE(puppy->InheritsFrom(TDog::StaticClass()));
    EXPECT_TRUE(puppy->InheritsFrom(TAnimal::StaticClass()));
    EXPECT_TRUE(puppy->InheritsFrom(TComponent::StaticClass()));
    EXPECT_TRUE(puppy->Is<TObject>());
    EXPECT_FALSE(animal->Is<TDog>());
    EXPECT_FALSE(TDog::StaticClass().InheritsFrom(TPuppy::StaticClass()));
}

TEST(Classes, RegistryCreatesByNameWithOwner) {
    TComponent root(nullptr);
    const TClass& cls = FindClass("TDog");
    TComponent* dog = cls.Create(&root);
    EXPECT_EQ(dog->Owner(), &root);
    EXPECT_EQ(dog->ClassName(), "TDog");
    // The two lookups differ on an unknown name: GetClass answers null, FindClass throws.
    EXPECT_EQ(GetClass("TCat"), nullptr);
    EXPECT_THROW(FindClass("TCat"), EClassNotFound);
    // Published properties are found up the chain, without regard to case.
    const TPropInfo* legs = cls.FindProperty("legs");
    ASSERT_NE(legs, nullptr);
    TPropValue v;
    // Differs from the initial 4, so reading back 3 proves that the write reached the setter.
    v.Int = 3;
    legs->Write(*dog, v);
    EXPECT_EQ(static_cast<TDog*>(dog)->Legs(), 3);
    const auto props = cls.Properties();
    // Inherited properties come first, the base class's before the derived one's: Name and Tag
    // from TComponent, then Legs from TAnimal.
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[0]->Name, "Name");
    EXPECT_EQ(props[1]->Name, "Tag");
    EXPECT_EQ(props[2]->Name, "Legs");
}

TEST(Components, OwnerListsAndFreesWhatItOwns) {
    std::vector<std::string> freed;
    gFreed = &freed;
    {
        TComponent root(nullptr);
        auto* a = new TAnimal(&root);
        a->SetName("A");
        auto* b = new TDog(&root);
        b->SetName("B");
        // Owned by b, not by root, so root counts two components and c is freed as part of freeing
        // b.
        auto* c = new TPuppy(b);
        c->SetName("C");
        ASSERT_EQ(root.ComponentCount(), 2);
        EXPECT_EQ(root.Components(0), a);
        EXPECT_EQ(root.Components(1), b);
        EXPECT_EQ(b->Components(0), c);
        EXPECT_EQ(root.FindComponent("b"), b);
        EXPECT_THROW(root.Components(2), EListError);
        EXPECT_THROW(root.Components(-1), EListError);
        delete a;  // leaves its owner's list
        EXPECT_EQ(root.ComponentCount(), 1);
        EXPECT_EQ(root.Components(0), b);
    }
    // Cleared only after the inner block, because root's destructor frees B and C there and both
    // must still be logged.
    gFreed = nullptr;
    // B's own destructor runs before the components it owns are freed.
    EXPECT_EQ(freed, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(Components, NamesAreIdentifiersUniqueWithinTheOwner) {
    TComponent root(nullptr);
    auto* a = new TAnimal(&root);
    auto* b = new TAnimal(&root);
    a->SetName("Label1");
    EXPECT_THROW(b->SetName("label1"), EComponentError);
    EXPECT_THROW(b->SetName("1abc"), EComponentError);
    EXPECT_THROW(b->SetName("a b"), EComponentError);
    b->SetName("Label2");
    EXPECT_EQ(b->Name(), "Label2");
}

TEST(Components, DesigningStateComesFromTheOwner) {
    TComponent designer(nullptr);
    designer.SetComponentStateFlag(csDesigning, true);
    auto* child = new TAnimal(&designer);
    // Compares the whole set, so the child must have taken over csDesigning and nothing else.
    EXPECT_TRUE(child->ComponentState() == TComponentState{csDesigning});
    TComponent runtime(nullptr);
    auto* other = new TAnimal(&runtime);
    EXPECT_TRUE(other->ComponentState().Empty());
    other->SetComponentStateFlag(csLoading, true);
    other->Loaded();
    EXPECT_FALSE(other->ComponentState().Contains(csLoading));
}

TEST(Components, FreeNotificationTellsTheOtherSide) {
    TComponent root(nullptr);
    // Without an owner nothing frees it, hence the explicit delete at the end. It also lies
    // outside root's tree, so the single note can come only from its own request.
    auto* watcher = new TAnimal(nullptr);  // owned elsewhere
    auto* watched = new TAnimal(&root);
    watched->SetName("W");
    watcher->FreeNotification(watched);
    delete watched;
    EXPECT_EQ(watcher->Notes, (std::vector<std::string>{"removed W"}));
    delete watcher;
}

TEST(Components, NameChecksFollowRenamesMovesAndRemovals) {
    TComponent root(nullptr);
    TComponent other(nullptr);
    auto* a = new TAnimal(&root);
    a->SetName("Alpha");
    auto* b = new TAnimal(&root);
    b->SetName("Beta");
    EXPECT_EQ(root.FindComponent("ALPHA"), a);
    a->SetName("Gamma");  // the old name is free again
    EXPECT_EQ(root.FindComponent("alpha"), nullptr);
    EXPECT_EQ(root.FindComponent("gamma"), a);
    b->SetName("Alpha");
    EXPECT_THROW(b->SetName("GAMMA"), EComponentError);
    a->SetName("gAMMA");  // another case of its own name
    EXPECT_EQ(root.FindComponent("Gamma"), a);
    other.InsertComponent(a);  // moved: found under its new owner only
    EXPECT_EQ(root.FindComponent("Gamma"), nullptr);
    EXPECT_EQ(other.FindComponent("Gamma"), a);
    EXPECT_EQ(a->ComponentIndex(), 0);
    delete b;
    EXPECT_EQ(root.FindComponent("Alpha"), nullptr);
    auto* c = new TAnimal(&root);
    c->SetName("Alpha");
    EXPECT_EQ(root.FindComponent("Alpha"), c);
    a->SetName("");
    EXPECT_EQ(other.FindComponent("Gamma"), nullptr);
    EXPECT_EQ(other.FindComponent(""), nullptr);
}

// Thousands of components named, renamed and freed at random: every name
// finds the component that holds it now, in any case, and no other name.
TEST(Components, NameChecksHoldOverThousandsOfRenamesAndRemovals) {
    TComponent root(nullptr);
    std::mt19937 random(5);
    // Gives 0 to n - 1, so n must be at least 1; picking from alive is therefore reached only when
    // that list is not empty.
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::map<std::string, TComponent*> holder;  // upper-case name -> component
    std::vector<TComponent*> alive;
    for (int step = 0; step < 20000; ++step) {
        const std::string name = "Name" + std::to_string(pick(4000));
        const std::string upper = UpperCase(name);
        const int what = pick(10);
        // Out of ten draws, 0 to 3 create, 4 to 6 rename and 7 to 9 free. Over 20000 steps that is
        // about 8000 creations against 6000 removals, so the tree keeps growing. An empty list
        // forces a creation.
        if (what < 4 || alive.empty()) {
            auto* c = new TComponent(&root);
            alive.push_back(c);
            if (holder.count(upper)) {
                // A refused name leaves the component alive and unnamed; it stays in alive and
                // counts in the final total.
                EXPECT_THROW(c->SetName(name), EComponentError);
            } else {
                c->SetName(pick(2) ? name : LowerCase(name));
                holder[upper] = c;
            }
        } else if (what < 7) {
            TComponent* c = alive[static_cast<size_t>(pick(static_cast<int>(alive.size())))];
            const auto it = holder.find(upper);
            // Only a name held by another component must be refused; taking its own name again,
            // perhaps in another case, is allowed.
            if (it != holder.end() && it->second != c) {
                EXPECT_THROW(c->SetName(name), EComponentError);
                continue;
            }
            // The old entry goes before the rename, while Name() still gives the old name. If old
            // and new name are equal, the entry is put back below.
            if (!c->Name().empty()) holder.erase(UpperCase(c->Name()));
            // One time in five the name is cleared instead, and the component then gets no entry
            // in holder.
            c->SetName(pick(5) ? name : "");
            if (!c->Name().empty()) holder[upper] = c;
        } else {
            const size_t i = static_cast<size_t>(pick(static_cast<int>(alive.size())));
            TComponent* c = alive[i];
            // Must come before the delete, since the key is built from the component's name.
            if (!c->Name().empty()) holder.erase(UpperCase(c->Name()));
            alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(i));
            delete c;
        }
        // Looked up afresh, as the branches above may have erased or added this entry. A name
        // stored as "Name17" has the key "NAME17" and is searched as "name17".
        const auto it = holder.find(upper);
        ASSERT_EQ(root.FindComponent(LowerCase(name)), it == holder.end() ? nullptr : it->second) << "step " << step;
    }
    for (const auto& [name, c] : holder) EXPECT_EQ(root.FindComponent(name), c) << name;
    EXPECT_EQ(root.ComponentCount(), static_cast<int>(alive.size()));
}

// A component that asked about another hears of removals from its owner's
// list, also when it sits deeper in the owner tree; one that asked about
// nothing is not called.
TEST(Components, RemovalsReachTheComponentsThatTakePartInFreeNotifications) {
    TComponent root(nullptr);
    auto* panel = new TAnimal(&root);
    panel->SetName("Panel");
    auto* watcher = new TAnimal(panel);
    watcher->SetName("Watcher");
    auto* quiet = new TAnimal(&root);
    quiet->SetName("Quiet");
    auto* watched = new TAnimal(&root);
    watched->SetName("Watched");
    watcher->FreeNotification(watched);
    auto* moved = new TAnimal(&root);
    moved->SetName("Moved");
    TComponent elsewhere(nullptr);
    // Moving takes the component out of root's list, which counts as a removal there although the
    // object lives on. The watcher never asked about it and hears of it once, through the panel.
    elsewhere.InsertComponent(moved);
    EXPECT_EQ(watcher->Notes, (std::vector<std::string>{"removed Moved"}));
    delete watched;
    // Told by the one it asked about, and as a removal from the owner's list.
    EXPECT_EQ(watcher->Notes, (std::vector<std::string>{"removed Moved", "removed Watched", "removed Watched"}));
    EXPECT_TRUE(quiet->Notes.empty());
    // The panel passed the news on, as an owner of a component that hears them.
    EXPECT_EQ(panel->Notes, (std::vector<std::string>{"removed Moved", "removed Watched"}));
}
